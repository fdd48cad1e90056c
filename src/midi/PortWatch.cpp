// A port whose device or MIDI system goes away: noticed by the watch, by a failed send or
// before a send, told once, and connected afresh before the port next opens (the output at
// once, for a unit switched off and straight on again); a port told missing is looked for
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
    // Something was under way: a patch or a set cut off, or a knob's value.
    const bool cut = !queue_.empty() || livePending_;
    // The unit may not have had the last patch for its edit buffer whole: what the port
    // held is dropped with it, and a unit switched off forgets it.
    if (sendingEditPatch_ != 0 ||
        std::any_of(queue_.begin(), queue_.end(), [](const Queued& q) { return q.editPatch != 0; }))
        SetEditBufferBehind(true);
    // What waits was meant for a unit that is no longer there: once it is back it gets
    // what is asked for then, not the rest of a patch or a set cut off half way.
    queue_.clear();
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
    if (cut) Say(true, Trouble::Missing, false);
    // A unit switched off and straight on again is there once more, under the same port
    // name: the port connects to it afresh now, so that the next click reaches it. One
    // not there is said, and looked for at the next send.
    if (OpenOutputPort(false)) endOutTimer_->Start();
}

void MidiTransport::InputLost() {
    // A receive ends with what came, as when the unit falls quiet.
    if (bulk_) EndBulkReceive(true, true);
    endInTimer_->Stop();
    in_.Close();
    reconnectIn_ = true;
    host_.StatusPanel(1, "");
    Say(false, Trouble::Missing, false);
}

void MidiTransport::SetEditBufferBehind(bool behind) {
    if (behind == editBufferBehind_) return;
    editBufferBehind_ = behind;
    host_.EditBufferBehind(behind);
}

void MidiTransport::Say(bool output, Trouble trouble, bool again) {
    bool& said = output ? outTroubleSaid_ : inTroubleSaid_;
    if (said && !again) return;
    said = true;
    (output ? outMissing_ : inMissing_) = trouble == Trouble::Missing;
    const std::string& name = output ? settings_.MidiOutPortName : settings_.MidiInPortName;
    switch (trouble) {
    case Trouble::Missing:
        host_.MidiPortLost(output, name);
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
