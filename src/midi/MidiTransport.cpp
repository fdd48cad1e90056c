#include "midi/MidiTransport.h"
#include "patchdata/Models.h"

namespace rw {

MidiTransport::MidiTransport(IScheduler& scheduler, IMidiIn& in, IMidiOut& out, IMidiHost& host)
    : ports_(scheduler, in, out, host, settings_, *this),
      queue_(scheduler, out, host, settings_, ports_), live_(scheduler, settings_, ports_, queue_),
      patches_(settings_, ports_, queue_, live_),
      receive_(scheduler, host, settings_, [this] { ReceiveDone(); }),
      pedal_(scheduler, host, settings_, ports_, receive_, patches_) {}

MidiTransport::~MidiTransport() = default;

bool MidiTransport::OpenMidiIn() {
    if (!ports_.OpenInput()) return false;
    receive_.Start();
    return true;
}

void MidiTransport::MoveMidiIn() {
    if (!ports_.Input().IsOpen()) {
        ports_.TryInput();
        return;
    }
    // An input open only for a receive on another device closes with that receive.
    if (receive_.OnAnotherPort() && !pedal_.GTEditMode()) {
        receive_.EndWithWhatCame();
        return;
    }
    if (!ports_.OpenInput()) ports_.CloseInput();
}

void MidiTransport::ProcessMidiInput() {
    MidiMessage m;
    while (ports_.Input().PopMessage(m)) {
        if (m.empty()) continue;
        if (m[0] == 0xF0)
            receive_.ReceiveSysEx(m);
        else if (m[0] == 0xB0 && m.size() >= 3)
            pedal_.ControlChange(m[1], m[2]);
    }
}

void MidiTransport::SendGT3Patch(const cPatch& patch, uint32_t address) {
    patches_.SendPatch(patch, address, FormatGT3);
}

void MidiTransport::SendGT5Patch(const cPatch& patch, uint32_t address) {
    patches_.SendPatch(patch, address, FormatGT5);
}

void MidiTransport::SendGT6Patch(const cPatch& patch, uint32_t address) {
    patches_.SendPatch(patch, address, FormatGT6);
}

void MidiTransport::ReceiveDone() {
    if (!pedal_.GTEditMode()) CloseMidiIn();
}

void MidiTransport::OutputOpened() {
    queue_.OutputOpened();
}

bool MidiTransport::OutputLost(PortLoss why) {
    // Something was under way: a patch or a set cut off, or a knob's value, waiting or
    // taken by the port and not passed on to the device.
    const bool cut = queue_.UnderWay() || live_.Pending();
    queue_.DropForLoss(why);
    live_.Drop();
    return cut;
}

bool MidiTransport::OutputClosedIdle() {
    return queue_.OutputClosedIdle();
}

void MidiTransport::InputLost() {
    // A receive ends with what came, as when the unit falls quiet.
    receive_.EndWithWhatCame();
}

void MidiTransport::InputOpening() {
    // A receive survives reopening the input on its own port; a move to another device
    // ends it with what has come so far, and its dialog with it.
    if (receive_.OnAnotherPort()) receive_.EndWithWhatCame();
}

void MidiTransport::InputClosed() {
    // A closed input ends its receive: nothing can arrive any more, and the shared
    // buffer is not left claimed.
    receive_.Abandon();
}

} // namespace rw
