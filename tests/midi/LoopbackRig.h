#pragma once
// A manual clock, loopback ports and a recording host for the MIDI tests: one input and
// two outputs (the first a software port, the second a device), with the unit's ports
// chosen in the settings a fixture gives.

#include <gtest/gtest.h>

#include "ManualScheduler.h"
#include "RecordingHost.h"
#include "midi/MidiSettings.h"
#include "platform/MidiLoopback.h"

namespace rw {

class LoopbackRig : public ::testing::Test {
  protected:
    LoopbackRig() {
        in.devices = {{"Unit In"}, {"Other In"}};
        out.devices = {{"Soft Synth", 0}, {"Unit Out"}};
        out.onSend = [this](const MidiMessage&) { sentAtUs.push_back(clock.NowUs()); };
    }
    static void ChooseUnitPorts(MidiSettings& s) {
        s.MidiInPortID = 0;
        s.MidiInPortName = "Unit In";
        s.MidiOutPortID = 1;
        s.MidiOutPortName = "Unit Out";
    }

    // Messages sent so far; sentAtUs holds the time each left.
    std::vector<MidiMessage> Sent() const {
        std::vector<MidiMessage> r;
        for (const auto& s : out.sent) r.push_back(s.message);
        return r;
    }

    ManualScheduler clock;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost host;
    std::vector<int64_t> sentAtUs;
};

} // namespace rw
