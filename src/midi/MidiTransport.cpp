/*
 * Builds the transport's parts on one another and sends whole patches of three unit models through
 * one shared path, which differs only by the format constant passed along.
 */
#include "midi/MidiTransport.h"
#include "patchdata/Models.h"

namespace rw {

// Members are built in the header's order, whatever this list says: settings_ and each part must
// be declared before those that refer to them.
MidiTransport::MidiTransport(IScheduler& scheduler, IMidiIn& in, IMidiOut& out, IMidiHost& host)
    : ports_(scheduler, in, out, host, settings_), queue_(scheduler, out, host, settings_, ports_),
      live_(scheduler, settings_, ports_, queue_), patches_(settings_, ports_, queue_, live_),
      receive_(scheduler, host, settings_, ports_),
      pedal_(scheduler, host, settings_, ports_, receive_, patches_) {}

MidiTransport::~MidiTransport() = default;

void MidiTransport::SendGT3Patch(const cPatch& patch, uint32_t address) {
    patches_.SendPatch(patch, address, FormatGT3);
}

void MidiTransport::SendGT5Patch(const cPatch& patch, uint32_t address) {
    patches_.SendPatch(patch, address, FormatGT5);
}

void MidiTransport::SendGT6Patch(const cPatch& patch, uint32_t address) {
    patches_.SendPatch(patch, address, FormatGT6);
}

} // namespace rw
