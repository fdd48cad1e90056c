/*
 * Turns control changes from the unit's pedals into steps and values for the pedal target, and
 * switches the modes that hold the input or output open. Received only notes a value and starts a
 * timer; the timer ticks call the target. Whether a mode is on is kept by the port manager, not
 * here.
 */
#include "midi/PedalEdit.h"

namespace rw {
namespace {

// Above 127, the highest MIDI data byte, so no EXP value can be taken for a step.
constexpr uint8_t PedalStepForwards = 255;
constexpr uint8_t CtlPressed = 127;

} // namespace

PedalEdit::PedalEdit(IScheduler& scheduler, IMidiHost& host, const MidiSettings& settings,
                     PortManager& ports, BulkReceive& receive, PatchTransmission& patches)
    : host_(host), settings_(settings), ports_(ports), receive_(receive), patches_(patches) {
    ctlTimer_ = scheduler.CreateTimer(CtlLongPressMs, [this] { LongCtlPress(); });
    deliveryTimer_ = scheduler.CreateTimer(PedalDeliveryMs, [this] { DeliverPedalValue(); });
    ports_.AddInputUser(*this);
}

void PedalEdit::Received(const MidiMessage& m) {
    // With CTLCC 80, B0 50 7F is a press of the CTL pedal and B0 50 00 its release.
    if (m[0] != 0xB0 || m.size() < 3) return;
    if (!GTEditMode() || host_.PedalTarget() == nullptr) return;
    const uint8_t controller = m[1], value = m[2];
    if (controller == settings_.PDLCC) {
        pedalEditValue_ = value;
        deliveryTimer_->Start();
    } else if (controller == settings_.CTLCC) {
        if (value == CtlPressed) {
            ctlTimer_->Start();
        } else if (ctlArmed_) {
            ctlTimer_->Stop();
            pedalEditValue_ = PedalStepForwards;
            deliveryTimer_->Start();
        }
        // A release after a long press finds this false and steps nothing, but arms the next
        // press.
        ctlArmed_ = true;
    }
}

void PedalEdit::DeliverPedalValue() {
    // Stopped by its own tick, so one start gives one delivery.
    deliveryTimer_->Stop();
    IPedalTarget* target = host_.PedalTarget();
    if (target == nullptr) return;
    if (pedalEditValue_ == PedalStepForwards)
        target->EditForwards();
    else
        target->EditValue(pedalEditValue_);
}

void PedalEdit::LongCtlPress() {
    ctlTimer_->Stop();
    ctlArmed_ = false;
    if (IPedalTarget* target = host_.PedalTarget()) target->EditBackwards();
}

void PedalEdit::SetGTEditMode(bool& on, std::span<const uint8_t> patchData, int model) {
    // The shared buffer follows the receive session alone: pedal edit collects nothing,
    // and a bulk receive under way keeps its data, its buffer and its watch.
    if (on) {
        on = ports_.OpenInput();
        if (on) {
            patches_.SwitchOffPedalAssigns(model);
            ctlArmed_ = true;
        }
    } else {
        // The pedal functions come back whether or not a bulk receive still needs the input.
        patches_.RestorePedalAssigns(patchData, model);
        if (!receive_.BulkReceiving()) ports_.CloseInput();
    }
    // A failed open has set on to false by now, so the mode stays off.
    ports_.HoldInput(on);
}

void PedalEdit::SetGTUpdateMode(bool& on, int /*model*/) {
    if (on) {
        on = ports_.OpenOutput(false);
        // Held open means no close pending from an earlier drain either.
        if (on) ports_.StopIdleClose();
        ports_.HoldOutput(on);
    } else {
        // The output is left to the idle close instead of being closed here.
        ports_.StartIdleClose();
        ports_.HoldOutput(false);
    }
}

} // namespace rw
