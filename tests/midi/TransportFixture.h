#pragma once
// The whole transport on a manual clock between loopback ports and a recording host, for
// what spans its parts: one input and two outputs (the first a software port, the second
// a device), both chosen.

#include "LoopbackRig.h"
#include "midi/MidiTransport.h"

namespace rw {

class TransportTest : public LoopbackRig {
  protected:
    TransportTest() { ChooseUnitPorts(midi.Settings()); }

    void Deliver(MidiMessage m) {
        in.Deliver(std::move(m));
        midi.ProcessMidiInput();
    }

    MidiTransport midi{clock, in, out, host};
};

} // namespace rw
