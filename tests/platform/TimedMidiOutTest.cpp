// The port that holds messages until they are due: order kept, nothing sent before its
// time or before the wire is free of the message before, nothing lost on close.

#include "platform/TimedMidiOut.h"
#include "midi/WireTime.h"
#include "platform/MidiLoopback.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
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
    out.SendSysExAt(Message(1, 100), due, 0);
    out.SendSysExAt(Message(2, 20), due, 0);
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
        out.SendSysExAt(Message(1, 13), SteadyUs() + 10000, 0);
        out.SetDeviceIndex(1);
        out.Open(); // the held message still goes to the first device
        out.SendSysExAt(Message(2, 13), SteadyUs() + 10000, 0);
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
    std::atomic<int> drops{0};
    void DropUnsent() override { ++drops; }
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
    while (port.taken == 0 && SteadyUs() - start < 30000000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out.Close();
    ASSERT_EQ(port.sent.size(), 1u);
    EXPECT_EQ(port.refusals, -1); // refused twice, then taken

    out.Open();
    port.gone = true;
    for (uint8_t i = 0; i < 3; ++i) out.SendSysExAt(Message(i, 13), SteadyUs() + 5000, 0);
    out.Close(); // returns: nothing is waited for on a port that has gone
    EXPECT_EQ(port.sent.size(), 1u);
    EXPECT_FALSE(out.SendSysEx(Message(9, 13))) << "a closed port holds nothing";
}

} // namespace
} // namespace rw

namespace rw {
namespace {

// A port of a MIDI system that stopped answering: its calls, or its sends, do not return
// until it is let go.
struct Stopped : LoopbackMidiOut {
    std::atomic<bool> blockOpen{false}, blockSend{false};
    std::atomic<bool> released{false};
    void Wait() const {
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Open() override {
        if (blockOpen) Wait();
        LoopbackMidiOut::Open();
    }
    bool SendSysEx(std::span<const uint8_t> message) override {
        if (blockSend) Wait();
        return LoopbackMidiOut::SendSysEx(message);
    }
};

// Runs f on a thread of its own; whether it returned within waitMs. One that did not is
// left to return when it can.
template <class F> bool ReturnsWithin(F f, int waitMs) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([f, done] {
        f();
        *done = true;
    }).detach();
    const int64_t until = SteadyUs() + 1000 * int64_t{waitMs};
    while (!*done && SteadyUs() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return *done;
}

TEST(TimedMidiOut, APortThatStoppedAnsweringHoldsUpNeitherTheCallerNorTheEnd) {
    for (const bool inASend : {false, true}) {
        SCOPED_TRACE(inASend ? "stuck in a send" : "stuck in a call");
        // Left to the thread that may be stuck in it, as the program leaves its ports.
        auto* port = new Stopped;
        port->devices = {{"Unit Out"}};
        auto* out = new TimedMidiOut(*port);
        if (inASend) {
            out->Open();
            port->blockSend = true;
            out->SendSysEx(Message(1, 13));
        } else {
            port->blockOpen = true;
        }
        EXPECT_TRUE(ReturnsWithin([&] { out->Open(); }, 2 * TimedMidiOut::CallWaitMs));
        EXPECT_TRUE(out->Gone());
        // From then on every call returns at once.
        EXPECT_TRUE(ReturnsWithin(
            [&] {
                for (int i = 0; i < 10; ++i) out->DeviceCount();
                out->Close();
            },
            TimedMidiOut::CallWaitMs / 2));
        EXPECT_FALSE(out->IsOpen());
        EXPECT_FALSE(out->SendSysEx(Message(2, 13)));
        const bool stuck = out->Stuck();
        EXPECT_TRUE(ReturnsWithin([&] { delete out; }, TimedMidiOut::CallWaitMs));
        port->released = true; // the system answers again: the thread left behind ends
        if (!stuck) delete port;
    }
}

// Once the system answers again the port connects afresh and sends.
TEST(TimedMidiOut, AfterAStuckCallThePortCountsAsGoneUntilItHasConnectedAfresh) {
    Stopped port;
    port.devices = {{"Unit Out"}};
    TimedMidiOut out(port);
    port.blockOpen = true;
    out.Open();
    port.blockOpen = false;
    port.released = true;
    while (out.Stuck()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(out.Gone());
    // The open came back after the caller was told it failed: the port is not open to
    // it, so the next send finds the port afresh rather than failing on it.
    EXPECT_FALSE(out.IsOpen());
    out.Reconnect();
    EXPECT_FALSE(out.Gone());
    out.Open();
    ASSERT_TRUE(out.IsOpen());
    EXPECT_TRUE(out.SendSysEx(Message(1, 13)));
    out.Close();
    EXPECT_EQ(port.sent.size(), 1u);
}

// A port held up (it refuses what it holds) takes no more from the caller, which keeps the
// rest; once it takes again, what it held goes at its pace, not all at once.
TEST(TimedMidiOut, APortHeldUpTakesNoMoreAndWhatItHeldGoesAtItsPaceAfterwards) {
    Flaky port;
    port.devices = {{"Unit Out"}};
    std::vector<int64_t> atUs; // written on the sender thread, read once it has drained
    port.onSend = [&](const MidiMessage&) { atUs.push_back(SteadyUs()); };
    TimedMidiOut out(port);
    out.Open();
    port.refusals = 1 << 30;
    constexpr int64_t Pace = 15000; // the short messages' wire time is 4160 us
    const int64_t due = SteadyUs() + 20000;
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_TRUE(out.SendSysExAt(Message(i, 13), due + i * Pace, Pace));
    // Held up from the first refusal on: the second comes once the first has been taken
    // as one.
    const int64_t waitFrom = SteadyUs();
    while (port.refusals > (1 << 30) - 2 && SteadyUs() - waitFrom < 30000000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(out.SendSysExAt(Message(3, 13), SteadyUs(), Pace));
    port.refusals = 0;
    const int64_t start = SteadyUs();
    while (port.taken < 3 && SteadyUs() - start < 30000000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(out.SendSysExAt(Message(3, 13), SteadyUs(), Pace));
    out.Close();
    ASSERT_GE(atUs.size(), 3u);
    // Timed inside the port's call, a few microseconds after each send began.
    for (std::size_t i = 1; i < 3; ++i) EXPECT_GE(atUs[i] - atUs[i - 1], Pace - 100) << i;
    EXPECT_EQ(port.sent.size(), 4u);
}

// A port that takes nothing for StallMs (its system runs no more) ends what is held and
// counts as stalled, and so gone, until it has connected afresh.
TEST(TimedMidiOut, APortThatRefusesEverySendStalls) {
    Flaky port;
    port.devices = {{"Unit Out"}};
    TimedMidiOut out(port);
    out.Open();
    port.refusals = 1 << 30;
    for (uint8_t i = 0; i < 3; ++i)
        EXPECT_TRUE(out.SendSysExAt(Message(i, 13), SteadyUs() + 20000, 0));
    const int64_t start = SteadyUs();
    while (!out.Stalled() && SteadyUs() - start < 4 * 1000 * int64_t{TimedMidiOut::StallMs})
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(out.Stalled());
    EXPECT_EQ(port.drops, 1) << "what the port had taken is dropped too";
    EXPECT_GE(SteadyUs() - start, 1000 * int64_t{TimedMidiOut::StallMs});
    EXPECT_TRUE(out.Gone());
    EXPECT_FALSE(out.SendSysEx(Message(9, 13)));
    out.Close();
    port.refusals = 0;
    out.Reconnect();
    EXPECT_FALSE(out.Stalled());
    out.Open();
    EXPECT_TRUE(out.SendSysEx(Message(4, 13)));
    out.Close();
    ASSERT_EQ(port.sent.size(), 1u) << "what was held when it stalled is dropped";
    EXPECT_EQ(port.sent[0].message[1], 4);
}

} // namespace
} // namespace rw
