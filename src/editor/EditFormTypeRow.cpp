// The effect type row of the editor window: its families, the ten-slot window of the
// many-type blocks, and a click choosing a type or an assign item.

#include "controls/RKnob.h"
#include "editor/ClickImage.h"
#include "editor/EditForm.h"
#include "editor/TwipsPlace.h"
#include "editor/TypeRow.h"
#include "midi/MidiTransport.h"
#include "patchdata/ModelData.h"
#include "patchdata/ParamAddress.h"

#include <QFrame>

namespace rw {

namespace {

// Any code other than the GT-3's or the GT-5's gets the GT-6 table.
int LabelTable(int model) {
    return model == FormatGT3   ? ModTypeLabelsGT3
           : model == FormatGT5 ? ModTypeLabelsGT5
                                : ModTypeLabelsGT6;
}

} // namespace

// The row is laid out again just when the family changes. A family that TypeFamilyOf does not know
// leaves the boxes, texts and frame width as they were and hides both scroll arrows.
void EditForm::SetSubFxStyle(int16_t family) {
    if (family != s_.SubFxStyle) {
        s_.SubFxStyle = family;
        if (const TypeFamily* f = TypeFamilyOf(family)) {
            subFxChecks_->SetStyle(f->boxes, 720, 0);
            if (!f->captions.empty()) {
                subFxChecks_->SetText({f->captions.begin(), f->captions.end()});
            } else if (family == 9) {
                subFxChecks_->SetTextEx(ModelData().Strings(ModTypeLabelsGT5), 0);
            }
            SetTwipsWidth(subFxFrame_, f->frameWidth);
        }
        const bool assigns = family == AssignFamily;
        for (int i = 0; i < 10; ++i) {
            QLabel* l = subFxLabels_[std::size_t(i)];
            SetTwipsWidth(l, assigns ? 405 : 435);
            if (!assigns) l->setStyleSheet("color: white; background: #808080;");
        }
        const TypeFamily* f = TypeFamilyOf(family);
        leftScroll_->setVisible(f && f->scrolls);
        rightScroll_->setVisible(f && f->scrolls);
    }
    // Stands outside the change test, so a repeated call with the same family still sets the
    // frame's visibility; a negative family hides it.
    subFxFrame_->setVisible(family >= 0);
}

void EditForm::ShowSubFxNames() {
    // The GT-5 texts do not scroll: they stay as SetSubFxStyle left them, and just the selection
    // is refreshed.
    if (s_.PatchFormat != FormatGT5)
        subFxChecks_->SetTextEx(ModelData().Strings(LabelTable(s_.PatchFormat)), s_.SubFxOffset);
    subFxChecks_->Selected(WindowSelection(s_.PageCode, s_.SubFxOffset, s_.PatchFormat));
}

void EditForm::RightScroll_Click() {
    // The window has two places, 0 and ScrolledOffset. Each arrow acts from the opposite place
    // alone, so a repeated click changes nothing.
    if (s_.SubFxOffset != 0) return;
    s_.SubFxOffset = ScrolledOffset(s_.PatchFormat);
    ShowSubFxNames();
}

void EditForm::LeftScroll_Click() {
    if (s_.SubFxOffset != ScrolledOffset(s_.PatchFormat)) return;
    s_.SubFxOffset = 0;
    ShowSubFxNames();
}

void EditForm::SubFxChecks_Click(int16_t index) {
    // With no choice from ChooseType the click goes on to the assign items below.
    if (const auto choice = ChooseType(s_.SubFxStyle, index, s_.SubFxOffset)) {
        s_.PageCode = choice->page;
        s_.WorkData[std::size_t(choice->typePos)] = choice->value;
        if (midi_) {
            midi_->SendLive(uint32_t(ParamAddress(choice->typePos, s_.BaseAddr, choice->model)),
                            int16_t(choice->value), choice->model);
        }
        BuildEffectPage(0);
        return;
    }
    if (s_.SubFxStyle != AssignFamily) return;
    // Three page codes in a row: items 0 and 1 have a page each, and items from 2 on share base +
    // 2. On a GT-6, item 1 opens 636, and item 5 opens 637 with AssignNo 3.
    const int16_t base = s_.PatchFormat == FormatGT3 ? 29 : s_.PatchFormat == FormatGT5 ? 526 : 635;
    if (index <= 1) {
        picture1_->hide();
        if (s_.PageCode != base + index) {
            s_.PageCode = int16_t(base + index);
            BuildEffectPage(2);
        }
        return;
    }
    s_.AssignNo = int16_t(index - 2);
    // The display format steps with the assign: assign 3 gives 800 + 12 * 3 = 836 on a GT-6 and
    // 800 + 16 * 3 = 848 on the others.
    knobs_[0]->SetTFormat(int16_t(800 + (s_.PatchFormat == FormatGT6 ? 12 : 16) * s_.AssignNo));
    // On the assign page already, only the page's values follow the new assign.
    if (s_.PageCode == base + 2) {
        ShowAssign();
        return;
    }
    s_.PageCode = int16_t(base + 2);
    BuildEffectPage(2);
}

} // namespace rw
