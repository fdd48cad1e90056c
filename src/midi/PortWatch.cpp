// A port whose device, connection or MIDI system goes away: noticed by the watch, by a
// failed send or before a send, told once with what happened, and connected afresh before
// the port next opens (the output at once, for a unit switched off and straight on again,
// or for a connection cut while the device stayed); a port told missing is looked for
// while the other one is open, so that the window stops naming it once it is back; and how
// a port's troubles are told.

#include "midi/MidiTransport.h"

#include <algorithm>

namespace rw {

void MidiTransport::WatchPorts() {
    if (out_.IsOpen() && out_.Gone()) OutputLost();
    if (in_.IsOpen() && in_.Gone()) InputLost();
    if (!out_.IsOpen() && !in_.IsOpen()) {
        portWatchTimer_->Stop();
        return;
    }
    // While the MIDI system answers for one port, the other's device may be back.
    LookForMissingPorts();
}

void MidiTransport::TakeOutputLoss() {
    if (out_.IsOpen() && out_.Gone()) OutputLost();
}

void MidiTransport::OutputLost() {
    const bool stalled = out_.Stalled();
    const PortLoss why = stalled ? PortLoss::System : out_.WhyGone();
    // Something was under way: a patch or a set cut off, or a knob's value, waiting or
    // taken by the port and not passed on to the device.
    const bool cut = Undelivered() || !queue_.empty() || livePending_;
    // The unit may not have had the last patch for its edit buffer whole: what the port
    // held is dropped with it, and a unit switched off forgets it; one whose connection
    // was cut keeps what reached it.
    const auto forEditBuffer = [](const auto& m) { return m.editPatch != 0; };
    if ((why != PortLoss::Connection && sendingEditPatch_ != 0) ||
        std::any_of(queue_.begin(), queue_.end(), forEditBuffer) ||
        std::any_of(onItsWay_.begin(), onItsWay_.end(), forEditBuffer))
        SetEditBufferBehind(true);
    // What waits was meant for a unit that is no longer there: once it is back it gets
    // what is asked for then, not the rest of a patch or a set cut off half way.
    queue_.clear();
    queuedUs_ = 0;
    sentTotal_ = queuedTotal_;
    sysExTimer_->Stop();
    endOutTimer_->Stop();
    midiLiveTimer_->Stop();
    livePending_ = false;
    liveMode_ = 0;
    out_.Close();
    reconnectOut_ = true;
    host_.StatusPanel(2, "");
    if (stalled) {
        Say(true, Trouble::Stalled, false);
        return;
    }
    if (cut) Say(true, Trouble::Lost, false, why);
    // A unit switched off and straight on again is there once more, under the same port
    // name, and a device whose connection was cut is still there: the port connects to it
    // afresh now, so that the next click reaches it. One not there is said, and looked
    // for at the next send.
    if (OpenOutputPort(false)) endOutTimer_->Start();
}

void MidiTransport::CloseIdleOutput() {
    // A loss under what the port holds is told as what it is (the port connects afresh
    // and closes idle later), not as messages dropped at the close.
    if (out_.IsOpen() && out_.Gone()) {
        OutputLost();
        return;
    }
    CloseMidiOut();
    // The port closes once it has passed on what it held, unless its MIDI system takes
    // nothing: then what it held is dropped, and a send that waited on it did not finish.
    if (!Undelivered()) return;
    if (std::any_of(onItsWay_.begin(), onItsWay_.end(),
                    [](const OnItsWay& m) { return m.editPatch != 0; }))
        SetEditBufferBehind(true);
    reconnectOut_ = true;
    Say(true, Trouble::Stalled, false);
}

void MidiTransport::InputLost() {
    const PortLoss why = in_.WhyGone();
    // A receive ends with what came, as when the unit falls quiet.
    if (bulk_) EndBulkReceive(true, true);
    endInTimer_->Stop();
    in_.Close();
    reconnectIn_ = true;
    host_.StatusPanel(1, "");
    Say(false, Trouble::Lost, false, why);
}

PortLoss MidiTransport::WhyMissing(const IMidiPort& port) {
    // A closed port counts as gone only when its MIDI system is.
    return port.Gone() ? port.WhyGone() : PortLoss::Device;
}

void MidiTransport::SetEditBufferBehind(bool behind) {
    if (behind == editBufferBehind_) return;
    editBufferBehind_ = behind;
    host_.EditBufferBehind(behind);
}

void MidiTransport::Say(bool output, Trouble trouble, bool again, PortLoss why) {
    bool& said = output ? outTroubleSaid_ : inTroubleSaid_;
    if (said && !again) return;
    said = true;
    // A device whose connection was cut is there: nothing to look for, the next send
    // connects to it.
    (output ? outMissing_ : inMissing_) = trouble == Trouble::Lost && why != PortLoss::Connection;
    const std::string& name = output ? settings_.MidiOutPortName : settings_.MidiInPortName;
    switch (trouble) {
    case Trouble::Lost:
        host_.MidiPortLost(output, name, why);
        break;
    case Trouble::Stalled:
        host_.MidiOutputStalled(name);
        break;
    case Trouble::WontOpen:
        host_.MidiPortWontOpen(output, name);
        break;
    }
}

} // namespace rw
