#pragma once
// A transport on a manual clock between loopback ports and a recording host: one input
// and two outputs (the first a software port, the second a device), both chosen.

#include <gtest/gtest.h>

#include "ManualScheduler.h"
#include "RecordingHost.h"
#include "midi/MidiTransport.h"
#include "platform/MidiLoopback.h"

namespace rw {

class TransportTest : public ::testing::Test {
  protected:
    TransportTest() {
        in.devices = {{"Unit In"}, {"Other In"}};
        out.devices = {{"Soft Synth", 0}, {"Unit Out"}};
        midi.Settings().MidiInPortID = 0;
        midi.Settings().MidiInPortName = "Unit In";
        midi.Settings().MidiOutPortID = 1;
        midi.Settings().MidiOutPortName = "Unit Out";
        out.onSend = [this](const MidiMessage&) { sentAtUs.push_back(clock.NowUs()); };
    }

    // Messages sent so far; sentAtUs holds the time each left.
    std::vector<MidiMessage> Sent() const {
        std::vector<MidiMessage> r;
        for (const auto& s : out.sent) r.push_back(s.message);
        return r;
    }
    void Deliver(MidiMessage m) {
        in.Deliver(std::move(m));
        midi.ProcessMidiInput();
    }

    ManualScheduler clock;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost host;
    MidiTransport midi{clock, in, out, host};
    std::vector<int64_t> sentAtUs;
};

} // namespace rw
