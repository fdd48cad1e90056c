// The layout kit and the page builder of the editor window, and the block row's
// selection: the page controls bound to patch positions as the page tables say.

#include "controls/DblVSlider.h"
#include "controls/LabelText.h"
#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/BlockRow.h"
#include "editor/ClickImage.h"
#include "editor/EditForm.h"
#include "editor/EditorPictures.h"
#include "editor/PageBuilder.h"
#include "editor/ParamBytes.h"
#include "editor/RuleLine.h"
#include "editor/TwipsPlace.h"
#include "editor/TypeRow.h"
#include "librarian/ValueSign.h"
#include "midi/MidiTransport.h"
#include "patchdata/LayoutRules.h"
#include "patchdata/ModelData.h"
#include "patchdata/ValueText.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include <cmath>

namespace rw {

namespace {

// The page area the frame is centred in, twips.
constexpr int PageLeft = 390;
// These four numbers describe the box SetupPage centres a page in; they are relative to the same
// parent as fxFrame_, not to the frame itself.
constexpr int PageTop = 840;
constexpr int PageWidth = 7875;
constexpr int PageHeight = 3720;

int NameTable(int model) {
    return model == FormatGT3 ? ParamNamesGT3 : model == FormatGT5 ? ParamNamesGT5 : ParamNamesGT6;
}

// A name split at its first n "!": the title, then n option texts, the last running to
// the end. Missing separators leave the texts after them empty.
std::vector<QString> SplitOptions(const QString& name, int n) {
    // With n = 2, "T!A!B" gives T, A and B, while "T!A" gives T, A and an empty text. A further
    // "!" stays in the last part, so "T!A!B!C" ends with "B!C". The result has n + 1 entries
    // whatever the name holds, so callers may index it without a check.
    std::vector<QString> parts(std::size_t(n) + 1);
    int from = 0;
    for (int k = 0; k <= n; ++k) {
        const int bang = k < n ? name.indexOf('!', from) : -1;
        if (from < 0) break;
        parts[std::size_t(k)] = bang < 0 ? name.mid(from) : name.mid(from, bang - from);
        from = bang < 0 ? -1 : bang + 1;
    }
    return parts;
}

QString DisplayTitle(std::string_view title) {
    // The titles write an ampersand doubled, so "A && B" is shown as "A & B".
    return QString::fromUtf8(title.data(), qsizetype(title.size())).replace("&&", "&");
}

} // namespace

int16_t EditForm::ParamMax(int pos) const {
    // A position outside the model's table yields 0, which leaves the control no range instead of
    // reading past the end.
    const auto max = ModelData().ParamMax(s_.PatchFormat);
    return pos >= 0 && std::size_t(pos) < max.size() ? max[std::size_t(pos)] : int16_t(0);
}

QString EditForm::ParamName(int pos) const {
    // A position without an entry gives an empty name; SplitOptions then returns only empty texts.
    return QString::fromStdString(
        ModelData().Entry(NameTable(s_.PatchFormat), pos).value_or(std::string()));
}

bool EditForm::InUse(int pos) const {
    return ParamInUse(s_.WorkData, pos, s_.PatchFormat);
}

// Page steps must call this before PlaceHLine or PlaceVLine, since both measure fxFrame_, which
// gets its size here.
void EditForm::SetupPage(int16_t width, int16_t height, std::string_view title) {
    fxSelLabel_[0]->setText(DisplayTitle(title));
    const RowChoice row = ChooseTypeRow(s_.PageCode, s_.AssignNo, s_.SubFxOffset);
    SetSubFxStyle(row.family);
    // SelectByWindow hands the choice of type name to ShowSubFxNames. Otherwise the row's own
    // index is selected, and a page with no family has no type row to mark.
    if (row.selected == SelectByWindow)
        ShowSubFxNames();
    else if (row.family != NoFamily)
        subFxChecks_->Selected(row.selected);
    // The picture keeps 30 twips clear at the left, right and bottom and 120 at the top: 120 +
    // (height - 150) ends at height - 30. Below, corners 1 and 2 follow the bottom edge and
    // corners 2 and 3 the right one; corner 0 never moves.
    SetTwipsRect(backImage_, 30, 120, width - 60, height - 150);
    SetTwipsTop(corners_[1], height - 180);
    SetTwipsTop(corners_[2], height - 180);
    SetTwipsLeft(corners_[2], width - 180);
    SetTwipsLeft(corners_[3], width - 180);
    // A page 7275 wide and 3120 high lands at left 300 + 390 = 690 and top 300 + 840 = 1140, plus
    // the shift its type row asks for.
    SetTwipsRect(fxFrame_, (PageWidth - width) / 2 + PageLeft,
                 (PageHeight - height) / 2 + PageTop + row.shift, width, height);
}

void EditForm::PlaceKnob(int16_t index, int16_t left, int16_t top, int16_t colour, int16_t position,
                         int16_t labelWidth) {
    RKnob* k = knobs_[std::size_t(index)];
    QLabel* caption = knobLabels_[std::size_t(index)];
    SetTwipsRect(k, left + 15, top, 765, 1065);
    k->SetTFormat(position);
    // Positions from 800 up are no bytes of the record, so neither the tables nor WorkData may be
    // indexed with them. The value is not set here; RKnob1_Change works out the real byte from the
    // assign shown.
    if (position > 799) {
        k->SetMax(62);
        caption->setText("MIDI CC#");
    } else {
        k->SetMax(ParamMax(position));
        caption->setText(ParamName(position));
        const auto& d = s_.WorkData;
        const std::size_t p = std::size_t(position);
        // A fourteen-bit value lies in two bytes, high seven bits first: 2 and 5 give 2 * 128 + 5
        // = 261, which RKnob1_Change splits back into 2 and 5. A position with no byte after it is
        // read as a single byte.
        k->SetValue(FourteenBit(s_.PatchFormat, position) && p + 1 < d.size()
                        ? d[p] * 128 + d[p + 1]
                        : d[p]);
    }
    k->SetColor(colour);
    k->SetLabelWidth(labelWidth);
    SetTwipsRect(caption, left - 60, top - 270, 915, 240);
    k->SetOff(!InUse(position));
    k->show();
    caption->show();
}

void EditForm::PlaceSlider(int16_t index, int16_t left, int16_t top, int16_t labelWidth,
                           int16_t position) {
    VSlider* v = sliders_[std::size_t(index)];
    QLabel* caption = sliderLabels_[std::size_t(index)];
    SetTwipsRect(v, left, top, 990, 1215);
    v->SetTFormat(position);
    v->SetMax(ParamMax(position));
    caption->setText(ParamName(position));
    v->SetValue(s_.WorkData[std::size_t(position)]);
    v->SetLabelWidth(labelWidth);
    SetTwipsRect(caption, left + 45, top - 270, 915, 240);
    // The position is kept twice: VSlider1_Change reads this tag, while RefreshParamInUse asks
    // TFormat. Both must name the same byte.
    SetTag(v, position);
    v->SetEnabled(InUse(position));
    v->show();
    caption->show();
}

void EditForm::PlaceCheck(int group, int16_t left, int16_t top, int16_t position) {
    cCheckRadio* g = groups_[std::size_t(group)];
    const int n = GroupBoxes(group);
    const uint8_t byte = s_.WorkData[std::size_t(position)];
    if (n == 1) {
        g->Left(left);
        g->Top(top);
        g->SetText({ParamName(position)});
        g->Enabled(true);
        // A lone box counts from the byte less one: 1 becomes index 0, and 0 becomes -1, which
        // names no box.
        g->Selected(int16_t(byte - 1));
    } else {
        std::vector<QString> parts = SplitOptions(ParamName(position), n);
        // SetText wants the options first and the title last, so "T!A!B" is passed on as A, B, T.
        std::vector<QString> texts(parts.begin() + 1, parts.end());
        texts.push_back(parts.front());
        g->SetText(texts);
        g->Left(left);
        g->Top(top);
        // The four-option groups are always enabled, as the single boxes are.
        g->Enabled(n == 4 || InUse(position));
        g->Selected(byte);
    }
    g->Visible(true);
    // CheckGroup_Click and GroupPosition find the byte to edit through this tag, so it must be
    // renewed whenever the group is placed.
    SetTag(groupCaptions_[std::size_t(group)], position);
}

void EditForm::PlaceSectionLabel(int16_t index, int16_t left, int16_t width, int16_t top,
                                 std::string_view text) {
    QLabel* h = headings_[std::size_t(index)];
    const QString t = QString::fromUtf8(text.data(), qsizetype(text.size()));
    h->setText(t);
    const int w = textWidth_(t);
    // Half the spare width goes to the left, rounded down to a multiple of 15 twips, one pixel at
    // 96 dpi. With width 1500 and a text of 560, d is 925, 925 / 30 is 30, and the heading starts
    // 450 after left.
    const int d = int(std::lround(double(width) - w - 15));
    const int hLeft = d / 30 * 15 + left;
    SetTwipsRect(h, hLeft, top - 90, w, 195);
    h->show();
    // The rule is drawn in two pieces that stop 60 twips short of the text; the right piece of
    // heading i is kept at i + 10.
    headingRules_[std::size_t(index)]->SetLine(left, top, hLeft - 60, top);
    headingRules_[std::size_t(index)]->show();
    headingRules_[std::size_t(index + 10)]->SetLine(hLeft + w + 60, top, left + width, top);
    headingRules_[std::size_t(index + 10)]->show();
}

void EditForm::PlaceHLine(int16_t rightInset, int16_t left, int16_t top) {
    // The right end is counted back from the frame's edge: a frame 6000 wide with an inset of 120
    // ends the line at 5850.
    hRule_->SetLine(left, top, TwipsRectOf(fxFrame_).width() - 30 - rightInset, top);
    hRule_->show();
}

void EditForm::PlaceVLine(int16_t index, int16_t x) {
    const int height = TwipsRectOf(fxFrame_).height();
    // A horizontal rule must be placed before the vertical ones that should meet it. isHidden
    // reports the rule's own flag, so it works while BuildEffectPage keeps the frame hidden;
    // isVisible would depend on the parents too.
    const bool ruled = !hRule_->isHidden();
    const int ruleY = hRule_->Line().y1();
    RuleLine* v = vRules_[std::size_t(index)];
    if (index < 2)
        v->SetLine(x, 120, x, ruled ? ruleY : height - 45);
    else
        v->SetLine(x, ruled ? ruleY : 1995, x, height - 45);
    v->show();
}

void EditForm::SetBlockAddress(int32_t offset) {
    // The OR equals a sum only while the offset uses bits that are clear in BaseAddr.
    s_.CurBlockAddr = s_.BaseAddr | offset;
}

// The sign is worked out from the whole working copy, so a changed byte must be stored first, as
// VSlider1_Change does. Knob 4 is then given its own value again to bring its text up to date.
void EditForm::UpdateValueSign() {
    cPatch p;
    p.PatchFormat(s_.PatchFormat);
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, s_.WorkData[std::size_t(i)]);
    ValueSign = ValueSignOf(&p);
    LabelTextContext().valueSign = ValueSign;
    // An Off knob shows no value, whatever the sign.
    if (!knobs_[4]->Off()) knobs_[4]->SetValue(knobs_[4]->Value());
}

void EditForm::BuildEffectPage(int16_t mode) {
    // What was hovered may be hidden on the new page or stand for another value.
    ClearWheelTargets();
    if (mode != 2) picture1_->hide();
    masterFrame_->hide();
    fxFrame_->hide();
    for (RKnob* k : knobs_) k->hide();
    for (VSlider* v : sliders_) v->hide();
    for (QComboBox* c : combos_) c->hide();
    for (QLabel* l : assLabels_) l->hide();
    dblSlider1_->hide();
    dblSlider2_->hide();
    for (auto* l : knobLabels_) l->hide();
    for (auto* l : sliderLabels_) l->hide();
    for (auto* l : headings_) l->hide();
    for (QLabel* l : groupLabels_) l->hide();
    // Some entries of this array may be null, unlike the other lists here.
    for (RuleLine* r : headingRules_)
        if (r) r->hide();
    for (RuleLine* r : vRules_) r->hide();
    hRule_->hide();
    for (cCheckRadio* g : groups_) g->Visible(false);
    // While this is set NameEntry_Change returns at once, so a name filled in by the page is
    // neither stored back nor sent to the unit.
    s_.Updating = true;
    const auto table = pageTable_ ? pageTable_(s_.PatchFormat) : PageTable(s_.PatchFormat);
    // The assign pages are procedures: the tables hold no rows for them.
    bool shown = true;
    if (const auto page = FindPage(table, s_.PageCode))
        RunPageSteps(*page, *this, s_.WideLabels);
    else
        shown = BuildAssignPage();
    if (!shown) ShowNoPage();
    // This has to follow the page steps, because it skips hidden controls and needs the positions
    // they were just given.
    RefreshParamInUse();
    fxFrame_->setVisible(shown);
    s_.Updating = false;
    // The knob the pedals drove may not be on the new page: the first one shown takes over.
    if (midi_ && midi_->GTEditMode()) PickFirstKnob();
}

void EditForm::ShowNoPage() {
    // Nothing of the page before stays: neither its title nor its type row.
    fxSelLabel_[0]->clear();
    SetSubFxStyle(NoFamily);
}

void EditForm::ShowOnOffButtons() {
    const auto blocks = BlockRow(s_.PatchFormat);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const bool on = BlockIsOn(s_.PatchFormat, int(i), s_.WorkData);
        // The state is kept as -1 for on and 0 for off, so test it against zero, not against 1.
        s_.FxOn[i] = on ? -1 : 0;
        ClickImage* b = onOff2_[i];
        b->setPixmap(EditorPixmap(on ? EditorPicture::BlockOn : EditorPicture::BlockOff, b->size(),
                                  b->devicePixelRatioF()));
    }
}

void EditForm::OnOff2_Click(int16_t index) {
    // A click on the block already selected switches it on or off; a click on another one only
    // selects it and builds its page.
    if (index == s_.CurFx) {
        ToggleFxOnOff();
        return;
    }
    // CurFx is negative while no block is selected. Label 0 is the page title, so block i has
    // label i + 1.
    if (s_.CurFx >= 0)
        fxSelLabel_[std::size_t(s_.CurFx + 1)]->setStyleSheet("color: white; background: #808080;");
    s_.CurFx = index;
    fxSelLabel_[std::size_t(index + 1)]->setStyleSheet("color: black; background: #c0c0ff;");
    // The page depends on the block's current data as well as its index, so it is looked up anew
    // at each selection.
    s_.PageCode = BlockPage(s_.PatchFormat, index, s_.WorkData);
    BuildEffectPage(-1);
}

} // namespace rw
