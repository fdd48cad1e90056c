// The port that holds messages until they are due: order kept, nothing sent before its
// time or before the wire is free of the message before, nothing lost on close.

#include "platform/TimedMidiOut.h"
#include "midi/WireTime.h"
#include "platform/MidiLoopback.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace rw {
namespace {

int64_t SteadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

MidiMessage Message(uint8_t mark, std::size_t size) {
    MidiMessage m(size, 0);
    m.front() = 0xF0;
    m[1] = mark;
    m.back() = 0xF7;
    return m;
}

struct Recorded {
    LoopbackMidiOut port;
    std::vector<int64_t> atUs; // written on the sender thread, read once it has drained
    Recorded() {
        port.devices = {{"Unit Out"}};
        port.onSend = [this](const MidiMessage&) { atUs.push_back(SteadyUs()); };
    }
};

TEST(TimedMidiOut, SendsInOrderAtTheDueTimeNeverBeforeTheWireIsFreeAndDrainsOnClose) {
    Recorded r;
    TimedMidiOut out(r.port);
    out.Open();
    ASSERT_TRUE(out.IsOpen());
    const int64_t due = SteadyUs() + 20000;
    // Two due together, then one at once: each waits for the wire of the one before.
    out.SendSysExAt(Message(1, 100), due);
    out.SendSysExAt(Message(2, 20), due);
    out.SendSysEx(Message(3, 13));
    out.Close(); // returns once all three have gone, then closes
    EXPECT_FALSE(out.IsOpen());
    ASSERT_EQ(r.port.sent.size(), 3u);
    for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(r.port.sent[i].message[1], i + 1);
    EXPECT_GE(r.atUs[0], due);
    EXPECT_GE(r.atUs[1] - r.atUs[0], WireTimeUs(100));
    EXPECT_GE(r.atUs[2] - r.atUs[1], WireTimeUs(20));
}

TEST(TimedMidiOut, WhatIsHeldGoesOutBeforeItEndsOrOpensAnotherDevice) {
    Recorded r;
    r.port.devices.push_back({"Other Out"});
    {
        TimedMidiOut out(r.port);
        out.Open();
        out.SendSysExAt(Message(1, 13), SteadyUs() + 10000);
        out.SetDeviceIndex(1);
        out.Open(); // the held message still goes to the first device
        out.SendSysExAt(Message(2, 13), SteadyUs() + 10000);
    }
    ASSERT_EQ(r.port.sent.size(), 2u);
    EXPECT_EQ(r.port.sent[0].device, 0);
    EXPECT_EQ(r.port.sent[1].device, 1);
}

// A port that refuses a number of sends, and can be made to have gone.
struct Flaky : LoopbackMidiOut {
    std::atomic<int> refusals{0};
    std::atomic<bool> gone{false};
    std::atomic<int> taken{0};
    bool SendSysEx(std::span<const uint8_t> message) override {
        if (gone || refusals-- > 0) return false;
        ++taken;
        return LoopbackMidiOut::SendSysEx(message);
    }
    bool Gone() const override { return gone; }
};

TEST(TimedMidiOut, ARefusedSendIsTriedAgainUntilItGoesAndAGonePortDropsWhatIsHeld) {
    Flaky port;
    port.devices = {{"Unit Out"}};
    TimedMidiOut out(port);
    out.Open();
    port.refusals = 2;
    out.SendSysEx(Message(1, 13));
    const int64_t start = SteadyUs();
    while (port.taken == 0 && SteadyUs() - start < 2000000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out.Close();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.refusals, -1); // refused twice, then taken

    out.Open();
    port.gone = true;
    for (uint8_t i = 0; i < 3; ++i) out.SendSysExAt(Message(i, 13), SteadyUs() + 5000);
    out.Close(); // returns: nothing is waited for on a port that has gone
    EXPECT_EQ(port.sent.size(), 1u);
    EXPECT_FALSE(out.SendSysEx(Message(9, 13))) << "a closed port holds nothing";
}

} // namespace
} // namespace rw
