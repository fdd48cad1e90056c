/*
 * Runs an editing session from binding a patch to leaving the window. SetSource copies the patch
 * into WorkData and keeps pointers to the patch and its owner; Restore, Save and Cancel then
 * compare WorkData with one of these to decide what to write or send. Save and Cancel both switch
 * pedal edit off first and end in Leave, which also ends the update mode SetSource began.
 */
#include "editor/EditForm.h"

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/BlockRow.h"
#include "editor/ClickImage.h"
#include "editor/EditorModel.h"
#include "editor/PatchNameCodec.h"
#include "editor/PatchOwner.h"
#include "midi/MidiTransport.h"
#include "patchdata/cPatch.h"

#include <QComboBox>
#include <QLineEdit>

namespace rw {

// Unloaded with the main window at program end, after the main window has closed the
// MIDI ports: nothing is left to let go.
EditForm::~EditForm() = default;

void EditForm::SetSource(PatchOwner& theForm, const cPatch& thePatch) {
    // Only the pointers are kept, so the patch and its owner must outlive the session.
    s_.SourcePatch = &thePatch;
    s_.SourceForm = &theForm;
    for (int i = 0; i < PatchDataSize; ++i) s_.WorkData[std::size_t(i)] = thePatch.Data(i);
    // Kept from before the first edit, so that Cancel can put it back.
    s_.SavedStatus = theForm.SaveStatus();
    s_.PatchFormat = thePatch.PatchFormat();
    // The window of the many-type rows starts over with every patch, so an offset left by
    // another model's patch never hides the current type out of the arrows' reach.
    s_.SubFxOffset = 0;
    // Needs PatchFormat, set above, to choose the model's tables.
    ConfigureModel();
    for (int i = 1; i <= 15; ++i)
        fxSelLabel_[std::size_t(i)]->setStyleSheet("color: white; background: #808080;");
    ShowOnOffButtons();
    s_.CurFx = -1;
    OnOff2_Click(0);
    bool on = true;
    if (midi_) midi_->SetGTUpdateMode(on, s_.PatchFormat);
}

void EditForm::ConfigureModel() {
    const EditorModel* m = EditorModelOf(s_.PatchFormat);
    for (RKnob* k : knobs_) k->SetPType(s_.PatchFormat);
    for (VSlider* v : sliders_) v->SetPType(s_.PatchFormat);
    dblSlider1_->SetPType(s_.PatchFormat);
    dblSlider2_->SetPType(s_.PatchFormat);
    // An unknown model leaves the address, block row, name limit and lists as they were.
    if (!m) return;
    s_.BaseAddr = m->baseAddr;
    s_.WideLabels = m->wideLabels;
    const auto blocks = BlockRow(s_.PatchFormat);
    for (std::size_t i = 0; i < onOff2_.size(); ++i) {
        const bool shown = i < blocks.size();
        onOff2_[i]->setVisible(shown);
        // Labels count from 1 and buttons from 0, so button i goes with label i + 1.
        fxSelLabel_[i + 1]->setVisible(shown);
        fxSelLabel_[i + 1]->setText(shown ? blocks[i].caption : "");
        // A GT-5 block has no switch byte, so 0 only marks that it can be switched; its Assign
        // block and the hidden buttons get -1. Other models take the table's position, which is
        // already -1 for Assign.
        s_.FxOnOffPos[i] = shown && s_.PatchFormat != FormatGT5 ? blocks[i].switchPos
                           : shown && i + 1 < blocks.size()     ? int16_t(0)
                                                                : int16_t(-1);
    }
    nameEntry_->setMaxLength(m->nameLimit);
    ConfigureChain(*m);
    dblSlider1_->SetTFormat(m->sourceFormat);
    const auto fill = [](QComboBox* c, const std::vector<const char*>& items) {
        c->clear();
        for (const char* item : items) c->addItem(item);
    };
    // The array counts from 0, so entries 0, 3 and 4 are Combo(1), Combo(4) and Combo(5).
    fill(combos_[0], m->targetBlocks);
    fill(combos_[3], m->sources);
    // A model without triggers keeps the list's earlier items.
    if (!m->triggers.empty()) fill(combos_[4], m->triggers);
}

QString EditForm::PatchName() const {
    const std::u32string name = NameFromBytes(s_.WorkData, s_.PatchFormat);
    return QString::fromStdU32String(name);
}

void EditForm::SetPatchName(const QString& text) {
    // Stored ahead of the NameBusy test, so a call that comes back here through setText still
    // updates the bytes but does not set the text again.
    NameToBytes(text.toStdU32String(), s_.WorkData, s_.PatchFormat);
    if (s_.NameBusy) return;
    s_.NameBusy = true;
    QString shown = text;
    while (shown.endsWith(' ')) shown.chop(1);
    nameEntry_->setText(shown);
    s_.NameBusy = false;
}

void EditForm::Restore_Click() {
    // SetSource sets both source pointers together, so this test covers SourceForm too.
    if (!s_.SourcePatch) return;
    bool changed = false;
    for (int i = 0; i < PatchDataSize; ++i) {
        const uint8_t b = s_.SourcePatch->Data(i);
        if (b != s_.WorkData[std::size_t(i)]) {
            s_.WorkData[std::size_t(i)] = b;
            changed = true;
        }
    }
    // Sent once at most, after the whole working copy is back, and not when nothing had changed.
    if (changed) s_.SourceForm->ReSendData();
    ShowOnOffButtons();
    // Remembered because CurFx is cleared next; with no block current, block 0 is opened.
    const int16_t block = s_.CurFx;
    s_.CurFx = -1;
    OnOff2_Click(block < 0 ? 0 : block);
    BuildEffectPage(-1);
}

void EditForm::Save_Click() {
    SwitchOffPedalEdit();
    if (s_.SourceForm) {
        for (int i = 0; i < PatchDataSize; ++i) {
            const uint8_t b = s_.WorkData[std::size_t(i)];
            // Only differing bytes are written, so leaving without edits writes nothing to the
            // owner's patch.
            if (s_.SourceForm->Data(i) != b) s_.SourceForm->Data(i, b);
        }
    }
    Leave();
}

void EditForm::Cancel_Click() {
    SwitchOffPedalEdit();
    if (s_.SourceForm && s_.SourcePatch) {
        bool differs = false;
        // One difference is enough to resend, so the loop stops at the first.
        for (int i = 0; i < PatchDataSize && !differs; ++i)
            differs = s_.SourcePatch->Data(i) != s_.WorkData[std::size_t(i)];
        if (differs) s_.SourceForm->ReSendData();
        // Set after ReSendData and even when no byte differs, so the status from before the
        // session is the one that remains.
        s_.SourceForm->SaveStatus(s_.SavedStatus);
    }
    Leave();
}

void EditForm::reject() {
    // Escape or a close request from the window system: only Exit and Cancel leave the
    // editor, so no key throws the edits away.
}

void EditForm::Leave() {
    // Save and Cancel both end as Accepted, so the dialog's result does not tell them apart.
    done(QDialog::Accepted);
    bool off = false;
    if (midi_) midi_->SetGTUpdateMode(off, s_.PatchFormat);
}

void EditForm::SwitchOffPedalEdit() {
    // The click is made only while edit mode is on; with it off, leaving must not trigger the
    // button.
    if (midi_ && midi_->GTEditMode()) GTEdit_Click();
}

} // namespace rw
