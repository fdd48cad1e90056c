// The page controls' handlers: every change is stored in the working copy and sent to
// the unit's edit buffer at once; a change of a parameter that decides which others
// apply re-evaluates the page. Also the block switches.

#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/BlockRow.h"
#include "editor/EditForm.h"
#include "editor/ParamBytes.h"
#include "editor/PatchNameCodec.h"
#include "editor/TwipsPlace.h"
#include "midi/MidiTransport.h"
#include "patchdata/LayoutRules.h"
#include "patchdata/ParamAddress.h"
#include "patchdata/cPatch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace rw {

namespace {

// The harmonist page's knobs show their value in one of two forms; either form edits
// the same position.
constexpr int16_t HarmonyNames = -84;
constexpr int16_t ScaleNumbers = -51;
constexpr int16_t HarmonistPage = 511;

// Where the source list says "MIDI", by model.
int MidiSourceIndex(int model) {
    return model == FormatGT3 ? 7 : model == FormatGT5 ? 8 : 6;
}

// The group tag of assign 1 that the handler moves to the assign shown, or -1.
int PerAssignTag(int group, int model) {
    const bool gt3 = model == FormatGT3, gt5 = model == FormatGT5;
    switch (group) {
    case G2a:
        return gt3 ? 254 : gt5 ? 221 : model == FormatGT6 ? 307 : -1;
    case G3a:
        return gt3 ? 259 : gt5 ? 226 : -1;
    case G3b:
        return gt3 ? 261 : gt5 ? 228 : -1;
    default:
        return -1;
    }
}

// The byte of the Assign block's switch for the pedal function or assign shown.
int AssignSwitchPos(int model, int16_t page, int16_t assign) {
    const int16_t exp = model == FormatGT3 ? 29 : 635;
    if (page == exp) return model == FormatGT3 ? 231 : 277;
    if (page == exp + 1) return model == FormatGT3 ? 238 : 289;
    return model == FormatGT3 ? 246 + 16 * assign : 298 + 12 * assign;
}

bool IsMasterPage(int model, int16_t page) {
    return page == (model == FormatGT3 ? 28 : model == FormatGT5 ? 525 : 634);
}

} // namespace

int16_t EditForm::KnobPosition(int index) const {
    const int16_t p = knobs_[std::size_t(index)]->TFormat();
    if (p == HarmonyNames || p == ScaleNumbers) return index == 2 ? 87 : 96;
    return p;
}

void EditForm::SendParam(int pos, int16_t value) {
    if (!midi_) return;
    midi_->SendLive(uint32_t(ParamAddress(int16_t(pos), s_.BaseAddr, s_.PatchFormat)), value,
                    s_.PatchFormat);
}

void EditForm::RKnob1_Change(int16_t index, int32_t value) {
    const int16_t p = KnobPosition(index);
    const int model = s_.PatchFormat;
    auto& d = s_.WorkData;
    if (FourteenBit(model, p) && InRecord(p, 2)) {
        d[std::size_t(p)] = uint8_t(value / 128);
        d[std::size_t(p) + 1] = uint8_t(value & 127);
        SendParam(p, int16_t(value - 0x8000));
    } else if (p >= 800 && s_.AssignNo >= 0 && s_.AssignNo <= 7) {
        // The MIDI controller number of the assign shown: its source's number while the
        // source is MIDI, otherwise the internal pedal's trigger number.
        const int r = AssignStride(model) * s_.AssignNo;
        const bool midiSource = combos_[3]->currentIndex() == MidiSourceIndex(model);
        int pos = -1, byte = 0;
        if (model == FormatGT3)
            pos = midiSource ? 253 + r : 257 + r, byte = int(value) + (midiSource ? 7 : 8);
        else if (model == FormatGT5)
            pos = midiSource ? 220 + r : 224 + r, byte = int(value) + (midiSource ? 8 : 9);
        else if (midiSource)
            pos = 306 + r, byte = int(value) + 6;
        if (pos >= 0) {
            d[std::size_t(pos)] = uint8_t(byte);
            SendParam(pos, int16_t(byte));
        }
    } else if (InRecord(p)) {
        d[std::size_t(p)] = uint8_t(value & 0x7F);
        SendParam(p, int16_t(value));
    }
    if (IsLayoutParam(p, model)) RefreshParamInUse();
}

void EditForm::VSlider1_Change(int16_t index, int16_t value) {
    const int p = TagOf(sliders_[std::size_t(index)]).toInt();
    if (!InRecord(p)) return;
    s_.WorkData[std::size_t(p)] = uint8_t(value);
    if (IsLayoutParam(p, s_.PatchFormat)) RefreshParamInUse();
    UpdateValueSign();
    SendParam(p, value);
}

int EditForm::GroupPosition(int group) const {
    const int t = TagOf(groupCaptions_[std::size_t(group)]).toInt();
    return t == PerAssignTag(group, s_.PatchFormat) && s_.AssignNo >= 0
               ? t + AssignStride(s_.PatchFormat) * s_.AssignNo
               : t;
}

void EditForm::CheckGroup_Click(int group, int16_t index) {
    const int t = TagOf(groupCaptions_[std::size_t(group)]).toInt();
    const int q = GroupPosition(group);
    if (!InRecord(q)) return;
    s_.WorkData[std::size_t(q)] = uint8_t(index);
    SendParam(q, index);
    if (IsLayoutParam(t, s_.PatchFormat)) RefreshParamInUse();
}

void EditForm::NameEntry_Change() {
    // The name set through PatchName, or shown by the master page, is the working copy's
    // own: nothing to store back or send.
    if (s_.NameBusy || s_.Updating) return;
    TypedNameToBytes(nameEntry_->text().toStdU32String(), s_.WorkData, s_.PatchFormat);
    const NameField f = PatchNameField(s_.PatchFormat);
    if (!midi_ || f.length <= 1) return;
    midi_->QueueDT1(uint32_t(ParamAddress(int16_t(f.start), s_.BaseAddr, s_.PatchFormat)),
                    s_.WorkData, f.start, f.start + f.length - 1, s_.PatchFormat);
}

void EditForm::RefreshParamInUse() {
    // Every knob is looked at: some pages place no knob 0 but others after it.
    for (int i = 0; i < int(knobs_.size()); ++i) {
        RKnob* k = knobs_[std::size_t(i)];
        if (!k->isHidden()) k->SetOff(!InUse(KnobPosition(i)));
    }
    for (VSlider* v : sliders_)
        if (!v->isHidden()) v->SetEnabled(InUse(v->TFormat()));
    for (int g : {G1a, G1b, G2a, G2b, G3a, G3b, G5a, G5b}) {
        QLabel* tag = groupCaptions_[std::size_t(g)];
        if (!tag->isHidden()) groups_[std::size_t(g)]->Enabled(InUse(GroupPosition(g)));
    }
    if (s_.PatchFormat == FormatGT5 && s_.PageCode == HarmonistPage) {
        const std::pair<int, int> forms[] = {{2, 86}, {8, 95}};
        for (const auto& [knob, mode] : forms) {
            RKnob* k = knobs_[std::size_t(knob)];
            k->SetTFormat(s_.WorkData[std::size_t(mode)] ? ScaleNumbers : HarmonyNames);
            if (!k->Off()) k->SetValue(k->Value());
        }
    }
}

void EditForm::ToggleFxOnOff() {
    const int model = s_.PatchFormat;
    const auto blocks = BlockRow(model);
    if (s_.CurFx < 0 || std::size_t(s_.CurFx) >= blocks.size()) return;
    const bool assignBlock = std::size_t(s_.CurFx) + 1 == blocks.size();
    auto& d = s_.WorkData;
    int first = 0;
    int pos = -1;
    if (model == FormatGT5) {
        if (!assignBlock) {
            d[std::size_t(3 - s_.CurFx / 4)] ^= uint8_t(1 << (s_.CurFx & 3));
        } else {
            first = 4;
            if (s_.PageCode == 526)
                d[7] ^= 1;
            else if (s_.PageCode == 527)
                d[7] ^= 2;
            else
                d[std::size_t(5 - s_.AssignNo / 4)] ^= uint8_t(1 << (s_.AssignNo & 3));
        }
    } else {
        pos = assignBlock ? AssignSwitchPos(model, s_.PageCode, s_.AssignNo)
                          : s_.FxOnOffPos[std::size_t(s_.CurFx)];
        if (pos < 0) return;
        // A switch byte holds 0 or 1; anything else counts as on and goes off.
        d[std::size_t(pos)] = d[std::size_t(pos)] ? 0 : 1;
    }
    if (IsMasterPage(model, s_.PageCode)) ShowChain();
    ShowOnOffButtons();
    if (assignBlock) ShowAssignStates();
    if (!midi_) return;
    if (model == FormatGT5)
        midi_->QueueDT1(uint32_t(s_.BaseAddr + first), d, first, first + 4, model);
    else
        midi_->SendLive(uint32_t(ParamAddress(int16_t(pos), s_.BaseAddr, int16_t(model))),
                        int16_t(d[std::size_t(pos)]), int16_t(model));
}

} // namespace rw
