// Pedal edit, where the unit's CTL pedal picks the blinking knob and its EXP pedal sets
// it, and the mouse wheel over the page's knobs and sliders.

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/EditForm.h"
#include "midi/MidiTransport.h"
#include "platform/MessageBox.h"

#include <QLabel>
#include <QTimer>

namespace rw {

namespace {

constexpr int LastKnob = 12;
// One past the last knob, so the test against LastKnob keeps it from being used as an index.
constexpr int NoKnob = 13;

// Pedal edit without a port would leave the button looking dead: say which port is missing.
void TellNoPort(const QString& what) {
    ShowMessage({"Pedal edit needs " + what +
                     ", and none could be opened.\r\n"
                     "Choose the unit's ports in Tools > Connections.",
                 MsgIcon::Exclamation, MsgButtons::Ok, 0});
}

} // namespace

bool EditForm::AnyKnobShown() const {
    for (RKnob* k : knobs_)
        if (!k->isHidden()) return true;
    return false;
}

void EditForm::PickFirstKnob() {
    // The old knob gets its colour back before another is chosen, or it could stay in its blink
    // colour. If the page shows no knob, EditKnob stays NoKnob and the timer stays stopped.
    ledTimer_->stop();
    if (s_.EditKnob <= LastKnob) knobs_[std::size_t(s_.EditKnob)]->RestoreColour();
    s_.EditKnob = NoKnob;
    for (int i = 0; i <= LastKnob; ++i) {
        if (knobs_[std::size_t(i)]->isHidden()) continue;
        s_.EditKnob = int16_t(i);
        knobs_[std::size_t(i)]->ToggleColour();
        ledTimer_->start();
        return;
    }
}

void EditForm::GTEdit_Click() {
    if (!midi_) return;
    if (!midi_->GTUpdateMode()) {
        TellNoPort("the unit on a MIDI output port");
        return;
    }
    const bool wanted = !midi_->GTEditMode();
    bool on = wanted;
    // SetGTEditMode may change "on" to the state really reached. Wanting the mode and finding it
    // still off means the input port failed, and the button then takes the off path below.
    midi_->SetGTEditMode(on, s_.WorkData, s_.PatchFormat);
    if (wanted && !on) TellNoPort("the unit's pedals on a MIDI input port");
    if (on) {
        PickFirstKnob();
    } else {
        ledTimer_->stop();
        if (s_.EditKnob <= LastKnob) knobs_[std::size_t(s_.EditKnob)]->RestoreColour();
    }
    led_->setVisible(on);
}

void EditForm::LEDTimer_Timer() {
    if (s_.EditKnob <= LastKnob) knobs_[std::size_t(s_.EditKnob)]->ToggleColour();
}

void EditForm::StepEditKnob(int step) {
    // Without a visible knob the loop below would never end.
    if (!AnyKnobShown()) return;
    if (s_.EditKnob <= LastKnob) knobs_[std::size_t(s_.EditKnob)]->RestoreColour();
    int k = s_.EditKnob;
    do {
        // The step wraps at both ends: 12 goes forward to 0 and 0 back to 12. NoKnob also works as
        // a start, giving 0 forwards and 12 backwards. A lone visible knob is simply found again.
        if (step > 0)
            k = k >= LastKnob ? 0 : k + 1;
        else
            k = k <= 0 ? LastKnob : k - 1;
    } while (knobs_[std::size_t(k)]->isHidden());
    s_.EditKnob = int16_t(k);
    // Restarting the timer gives the new knob a full interval in its first blink colour.
    ledTimer_->stop();
    knobs_[std::size_t(k)]->ToggleColour();
    ledTimer_->start();
}

void EditForm::EditForwards() {
    StepEditKnob(1);
}

void EditForm::EditBackwards() {
    StepEditKnob(-1);
}

void EditForm::EditValue(uint8_t value) {
    if (!AnyKnobShown() || s_.EditKnob > LastKnob) return;
    RKnob* k = knobs_[std::size_t(s_.EditKnob)];
    if (k->isHidden() || k->Off()) return;
    // The pedal's 0 to 127 is scaled to the knob's range, rounding down: with Max 100, 64 gives
    // 6400 / 127 = 50, and 127 gives exactly 100.
    const int32_t v = int32_t(k->Max()) * value / 127;
    if (v != k->Value()) k->SetValue(v);
    // The value is stored and sent even when the knob already stands there.
    RKnob1_Change(s_.EditKnob, v);
}

void EditForm::Scroll(int32_t amount) {
    // At most one control moves, with the knob asked first; with no target set the wheel does
    // nothing.
    if (wheelKnob_)
        wheelKnob_->Scroll(amount);
    else if (wheelSlider_)
        wheelSlider_->Scroll(amount);
    else if (wheelDblSlider_)
        wheelDblSlider_->Scroll(amount);
}

void EditForm::ClearWheelTargets() {
    wheelKnob_ = nullptr;
    wheelSlider_ = nullptr;
    wheelDblSlider_ = nullptr;
}

} // namespace rw
