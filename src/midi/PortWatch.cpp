// A port whose device, connection or MIDI system goes away: noticed by the watch, by a
// failed send or before a send, told once with what happened, and connected afresh before
// the port next opens (the output at once, for a unit switched off and straight on again,
// or for a connection cut while the device stayed); a port told missing is looked for
// while the other one is open, so that the window stops naming it once it is back; and how
// a port's troubles are told.

#include "midi/PortManager.h"

namespace rw {

void PortManager::WatchPorts() {
    if (out_.IsOpen() && out_.Gone()) OutputLost();
    if (in_.IsOpen() && in_.Gone()) InputLost();
    if (!out_.IsOpen() && !in_.IsOpen()) {
        watchTimer_->Stop();
        return;
    }
    // While the MIDI system answers for one port, the other's device may be back.
    LookForMissingPorts();
}

void PortManager::TakeOutputLoss() {
    if (out_.IsOpen() && out_.Gone()) OutputLost();
}

void PortManager::OutputLost() {
    const bool stalled = out_.Stalled();
    const PortLoss why = stalled ? PortLoss::System : out_.WhyGone();
    // What waits to go out is dropped with the port; told below where it cut something off.
    bool cut = false;
    for (IOutputUser* user : outputUsers_) cut = user->OutputLost(why) || cut;
    StopIdleClose();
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
    if (OpenOutput(false)) StartIdleClose();
}

void PortManager::CloseIdleOutput() {
    // A loss under what the port holds is told as what it is (the port connects afresh
    // and closes idle later), not as messages dropped at the close.
    if (out_.IsOpen() && out_.Gone()) {
        OutputLost();
        return;
    }
    CloseOutput();
    // The port closes once it has passed on what it held, unless its MIDI system takes
    // nothing: then what it held is dropped, and a send that waited on it did not finish.
    bool dropped = false;
    for (IOutputUser* user : outputUsers_) dropped = user->OutputClosedIdle() || dropped;
    if (!dropped) return;
    reconnectOut_ = true;
    Say(true, Trouble::Stalled, false);
}

void PortManager::InputLost() {
    const PortLoss why = in_.WhyGone();
    for (IInputUser* user : inputUsers_) user->InputLost();
    in_.Close();
    reconnectIn_ = true;
    host_.StatusPanel(1, "");
    Say(false, Trouble::Lost, false, why);
}

PortLoss PortManager::WhyMissing(const IMidiPort& port) {
    // A closed port counts as gone only when its MIDI system is.
    return port.Gone() ? port.WhyGone() : PortLoss::Device;
}

void PortManager::Say(bool output, Trouble trouble, bool again, PortLoss why) {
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
