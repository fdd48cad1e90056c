// The queue, its pacing and the live sender, on the manual clock.

#include "TransportFixture.h"
#include "midi/Sendable.h"
#include "midi/WireTime.h"

#include <functional>

namespace rw {
namespace {

const Bytes kZeros4{0, 0, 0, 0};

// A transport of its own, on a fresh clock and output with the given devices and settings.
struct FreshTransport {
    ManualScheduler s;
    LoopbackMidiOut o;
    MidiTransport m;
    FreshTransport(IMidiIn& in, const LoopbackMidiOut& like, IMidiHost& host,
                   const MidiSettings& settings)
        : m(s, in, o, host) {
        o.devices = like.devices;
        m.Settings() = settings;
    }
};

TEST_F(TransportTest, MessagesAreByteExact) {
    struct Case {
        const char* what;
        std::function<void(MidiTransport&)> send;
        Bytes expected;
    };
    const Bytes withHigh{0x80, 0x05};
    const std::vector<Case> cases{
        {"queued GT-5 switch bytes",
         [&](MidiTransport& m) { m.QueueDT1(0x0B000004, kZeros4, 0, 3, 5); },
         {0xF0, 0x41, 0x00, 0x00, 0x04, 0x12, 0x0B, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x71,
          0xF7}},
        {"queued data byte 80h goes as 00h",
         [&](MidiTransport& m) { m.QueueDT1(0x0C000100, withHigh, 0, 1, 3); },
         {0xF0, 0x41, 0x00, 0x00, 0x1B, 0x12, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x05, 0x6E, 0xF7}},
        {"queued sub-range of the array",
         [&](MidiTransport& m) { m.QueueDT1(0x0B000000, withHigh, 1, 1, 6); },
         {0xF0, 0x41, 0x00, 0x00, 0x46, 0x12, 0x0B, 0x00, 0x00, 0x00, 0x05, 0x70, 0xF7}},
        {"live one-byte value",
         [](MidiTransport& m) { m.SendLive(0x0B000310, 0x45, 6); },
         {0xF0, 0x41, 0x00, 0x00, 0x46, 0x12, 0x0B, 0x00, 0x03, 0x10, 0x45, 0x1D, 0xF7}},
        {"live 14-bit value 1234h passed as v - 8000h",
         [](MidiTransport& m) { m.SendLive(0x0C000200, static_cast<int16_t>(0x1234 - 0x8000), 3); },
         {0xF0, 0x41, 0x00, 0x00, 0x1B, 0x12, 0x0C, 0x00, 0x02, 0x00, 0x24, 0x34, 0x1A, 0xF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        out.sent.clear();
        c.send(midi);
        clock.AdvanceByMs(200);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], c.expected);
    }
}

TEST_F(TransportTest, ThirtyQueuedMessagesLeaveOnePerTickThenTheOutputCloses) {
    for (uint8_t i = 0; i < 30; ++i) {
        const Bytes data{i};
        midi.QueueDT1(0x0B000000 + i, data, 0, 0, 6);
    }
    EXPECT_EQ(midi.SysExQueueCount(), 30);
    EXPECT_EQ(host.panel2, "Tx");
    clock.AdvanceToMs(1214);
    ASSERT_EQ(out.sent.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(sentAtUs[i], (i + 1) * 15000) << i;
        EXPECT_EQ(out.sent[i].message[10], i);
    }
    EXPECT_EQ(midi.SysExQueueCount(), 0);
    EXPECT_TRUE(out.IsOpen());
    // The 31st tick (465 ms) starts the 750 ms close.
    clock.AdvanceToMs(1215);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(host.panel2, "");
}

TEST_F(TransportTest, GTUpdateModeHoldsTheOutputOpen) {
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(40); // sent, and the idle tick at 30 started the close
    bool on = true;
    midi.SetGTUpdateMode(on, 6);
    EXPECT_TRUE(on);
    EXPECT_TRUE(midi.GTUpdateMode());
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(5000);
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(out.sent.size(), 2u);
    bool off = false;
    midi.SetGTUpdateMode(off, 6);
    clock.AdvanceToMs(5749);
    EXPECT_TRUE(out.IsOpen());
    clock.AdvanceToMs(5750);
    EXPECT_FALSE(out.IsOpen());
}

TEST_F(TransportTest, GTUpdateModeIsFalseWhenTheOutputWillNotOpen) {
    out.refuseOpen = true;
    bool on = true;
    midi.SetGTUpdateMode(on, 6);
    EXPECT_FALSE(on);
    EXPECT_FALSE(midi.GTUpdateMode());
}

TEST_F(TransportTest, AnOutputThatWillNotOpenDropsNewMessagesAndStopsThePump) {
    for (int i = 0; i < 3; ++i) midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    midi.CloseMidiOut();
    out.refuseOpen = true;
    clock.AdvanceToMs(100);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(midi.SysExQueueCount(), 3); // kept
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    EXPECT_EQ(midi.SysExQueueCount(), 3); // dropped
    clock.AdvanceToMs(1000);
    EXPECT_TRUE(out.sent.empty()); // the pump stays stopped
    out.refuseOpen = false;
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(2000);
    EXPECT_EQ(out.sent.size(), 4u);
}

TEST_F(TransportTest, WithoutAnOutputPortNothingHappens) {
    midi.Settings().MidiOutPortID = NoMidiPort;
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    midi.SendLive(0x0B000000, 1, 6);
    clock.AdvanceToMs(2000);
    EXPECT_EQ(out.opens, 0);
    EXPECT_EQ(midi.SysExQueueCount(), 0);
    EXPECT_TRUE(out.sent.empty());
}

TEST_F(TransportTest, MalformedRequestsAreRefused) {
    struct Case {
        const char* what;
        uint32_t address;
        int model;
    };
    for (const Case c : {Case{"model 4", 0x0B000000, 4}, Case{"model 0", 0x0B000000, 0},
                         Case{"a1 of 80h", 0x80000000, 6}, Case{"a1 of FFh", 0xFF000000, 3},
                         Case{"a2 of 80h", 0x0B800000, 6}, Case{"a3 of FFh", 0x0B00FF7F, 6},
                         Case{"a4 of 80h", 0x0B000080, 5}}) {
        SCOPED_TRACE(c.what);
        midi.QueueDT1(c.address, kZeros4, 0, 3, c.model);
        midi.SendLive(c.address, 1, static_cast<int16_t>(c.model));
        EXPECT_EQ(midi.SysExQueueCount(), 0);
    }
    midi.QueueDT1(0x0B000000, kZeros4, 2, 4, 6); // past the array's end
    clock.AdvanceToMs(1000);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(out.opens, 0);
}

TEST_F(TransportTest, AMessageLongerThanAnOutputCarriesIsRefusedAndHoldsUpNothing) {
    const Bytes longest(MaxDataSetData, 0x01);
    const Bytes tooLong(MaxDataSetData + 1, 0x01);
    const Bytes huge(200000, 0x01);
    midi.QueueDT1(0x0B000000, huge, 0, int(huge.size()) - 1, 6);
    midi.QueueDT1(0x0B000000, tooLong, 0, int(tooLong.size()) - 1, 6);
    EXPECT_EQ(midi.SysExQueueCount(), 0);
    midi.QueueDT1(0x0B000000, longest, 0, int(longest.size()) - 1, 6);
    midi.QueueDT1(0x0B000100, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(3000);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), MaxDataSetMessage);
    EXPECT_EQ(sent[1], BuildDataSetMessage(midi.Settings().DeviceID, 6, 0x0B000100, kZeros4));
}

// Live calls (time, address, value) and the messages they give (time, address, value).
struct LiveCall {
    int64_t ms;
    uint32_t address;
    int16_t value;
};
struct LiveSend {
    int64_t ms;
    uint8_t a3;
    uint8_t value;
    bool operator==(const LiveSend&) const = default;
};

TEST_F(TransportTest, LiveSenderDebounces) {
    constexpr uint32_t A = 0x0B000100, B = 0x0B000200, C = 0x0B000300;
    struct Case {
        const char* what;
        std::vector<LiveCall> calls;
        std::vector<LiveSend> sends;
    };
    const std::vector<Case> cases{
        {"a drag on one control sends where it rests",
         {{0, A, 10}, {40, A, 11}, {80, A, 12}},
         {{205, 1, 12}}},
        {"another address sends the pending one at once",
         {{0, A, 12}, {50, B, 5}},
         {{50, 1, 12}, {175, 2, 5}}},
        {"a value already sent is not sent again for a new address",
         {{0, A, 12}, {50, B, 5}, {300, C, 7}},
         {{50, 1, 12}, {175, 2, 5}, {425, 3, 7}}},
        {"the same pending value does not restart the delay",
         {{0, A, 12}, {100, A, 12}},
         {{125, 1, 12}}},
        {"the same value after it went out is not sent again",
         {{0, A, 12}, {300, A, 12}, {400, A, 12}, {1000, A, 12}},
         {{125, 1, 12}}},
        {"a resting value offered again and again goes out once",
         {{0, A, 12}, {125, A, 12}, {250, A, 12}, {375, A, 12}, {500, A, 12}, {625, A, 12}},
         {{125, 1, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshTransport t(in, out, host, midi.Settings());
        auto& [s, o, m] = t;
        std::vector<LiveSend> got;
        o.onSend = [&](const MidiMessage& msg) { got.push_back({s.NowMs(), msg[8], msg[10]}); };
        for (const LiveCall& call : c.calls) {
            s.AdvanceToMs(call.ms);
            m.SendLive(call.address, call.value, 6);
        }
        s.AdvanceToMs(2000);
        EXPECT_EQ(got, c.sends);
    }
}

TEST_F(TransportTest, RestoredPatchIsNotOverwrittenByAStaleLiveValue) {
    constexpr uint32_t B = 0x0B000200;
    midi.SendLive(B, 5, 6);
    clock.AdvanceToMs(200); // B = 5 went out
    const Bytes original{9};
    midi.QueueDT1(B, original, 0, 0, 6); // a Restore puts B = 9 back
    clock.AdvanceToMs(400);
    midi.SendLive(0x0B000300, 1, 6); // the next edit is of another control
    clock.AdvanceToMs(1000);
    ASSERT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(out.sent[1].message[10], 9);
    EXPECT_EQ(out.sent[2].message[8], 0x03); // no B = 5 in between
}

// A whole patch sets the unit's values anew: the value last sent live counts as
// unsent afterwards, and one still waiting goes out before the patch.
TEST_F(TransportTest, WholePatchMakesTheLiveValueNewAgain) {
    constexpr uint32_t A = 0x0B000100;
    cPatch gt6;
    gt6.PatchFormat(FormatGT6);
    struct Case {
        const char* what;
        std::function<void(MidiTransport&)> between;
        int liveAfter; // live messages after the patch
    };
    const Case cases[] = {
        {"patch sent", [&](MidiTransport& m) { m.SendGT6Patch(gt6, 0x0B000000); }, 1},
        {"switches restored",
         [&](MidiTransport& m) { m.RestorePedalAssigns(gt6.Patch(), FormatGT6); }, 1},
        {"nothing in between", [](MidiTransport&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshTransport t(in, out, host, midi.Settings());
        auto& [s, o, m] = t;
        m.SendLive(A, 12, 6);
        s.AdvanceToMs(200);
        c.between(m);
        s.AdvanceToMs(3000);
        const std::size_t before = o.sent.size();
        m.SendLive(A, 12, 6);
        s.AdvanceToMs(4000);
        EXPECT_EQ(o.sent.size() - before, std::size_t(c.liveAfter));
    }
}

TEST_F(TransportTest, PendingLiveValueGoesOutBeforeAWholePatch) {
    cPatch gt6;
    gt6.PatchFormat(FormatGT6);
    midi.SendLive(0x0B000100, 12, 6);
    clock.AdvanceToMs(50);
    midi.SendGT6Patch(gt6, 0x0B000000);
    ASSERT_EQ(out.sent.size(), 1u); // at once, ahead of the queued blocks
    EXPECT_EQ(out.sent[0].message[8], 0x01);
    EXPECT_EQ(out.sent[0].message[10], 12);
    clock.AdvanceToMs(3000);
    for (std::size_t k = 1; k < out.sent.size(); ++k)
        EXPECT_NE(out.sent[k].message.size(), 13u) << k; // no live message after the blocks
}

TEST_F(TransportTest, LiveValueKeptWhileTheOutputWillNotOpen) {
    out.refuseOpen = true;
    midi.SendLive(0x0B000100, 3, 6);
    clock.AdvanceToMs(200);
    out.refuseOpen = false;
    midi.SendLive(0x0B000200, 4, 6); // flushes the kept value first
    clock.AdvanceToMs(400);
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0].message[10], 3);
    EXPECT_EQ(out.sent[1].message[10], 4);
}

// Each message leaves no sooner than TxRate after the one before and no sooner than the
// one before has had its wire time.
void ExpectPaced(const std::vector<MidiMessage>& sent, const std::vector<int64_t>& atUs, int rate) {
    for (std::size_t i = 1; i < sent.size(); ++i) {
        const int64_t gap = atUs[i] - atUs[i - 1];
        EXPECT_GE(gap, WireTimeUs(sent[i - 1].size())) << i;
        EXPECT_GE(gap, rate * 1000) << i;
    }
}

// A tick that comes late (the window was busy) is not made up for: the next message still
// waits a whole interval, whether the tick was late by less than one or by more.
TEST_F(TransportTest, APumpTickThatComesLateMakesNoLaterMessageGoSooner) {
    midi.Settings().TxRate = 15;
    for (const int64_t lateUs : {7000, 40000}) {
        SCOPED_TRACE(lateUs);
        out.sent.clear();
        sentAtUs.clear();
        for (int i = 0; i < 6; ++i) midi.QueueDT1(0x0B000000 + i, kZeros4, 0, 3, 6);
        clock.AdvanceByMs(29); // the second tick is due in a millisecond
        clock.BusyForUs(1000 + lateUs);
        clock.AdvanceByMs(500);
        ASSERT_EQ(out.sent.size(), 6u);
        ExpectPaced(Sent(), sentAtUs, 15);
    }
}

TEST_F(TransportTest, PumpNeverOutrunsTheWire) {
    cPatch gt5;
    for (int i = 0; i < PatchDataSize; ++i) gt5.Data(i, static_cast<uint8_t>(i & 0x7F));
    for (int rate : {15, 1}) {
        SCOPED_TRACE(rate);
        out.sent.clear();
        sentAtUs.clear();
        midi.Settings().TxRate = rate;
        // To user slots: patches for the edit buffer would replace each other.
        for (int n = 0; n < 3; ++n) midi.SendGT5Patch(gt5, 0x07000000 + (n << 16));
        clock.AdvanceByMs(3000);
        ASSERT_EQ(out.sent.size(), 18u);
        ExpectPaced(Sent(), sentAtUs, rate);
        // A 128-byte block holds the next one back by its wire time to the microsecond.
        EXPECT_EQ(sentAtUs[2] - sentAtUs[1], 44800);
        if (rate == 1) {
            // At the faster rate every message is longer on the wire than a tick: the
            // queue drains in exactly the wire time of its bytes.
            int64_t wire = 0;
            for (std::size_t i = 0; i + 1 < out.sent.size(); ++i)
                wire += WireTimeUs(out.sent[i].message.size());
            EXPECT_EQ(sentAtUs.back() - sentAtUs.front(), wire);
        }
    }
}

// A real pump timer may tick ahead of its deadline, so that a busy window still takes the
// tick in time; the port is then given each message with its deadline and holds it. The
// deadlines are those of ticks on time: paced, never ahead of the wire.
TEST_F(TransportTest, APumpTickAheadOfItsDeadlineHandsEachMessageOverWithIt) {
    struct HoldingOut : LoopbackMidiOut {
        std::vector<int64_t> dueUs;
        bool SendSysExAt(std::span<const uint8_t> message, int64_t due, int64_t) override {
            dueUs.push_back(due);
            return SendSysEx(message);
        }
    };
    cPatch gt6;
    for (int i = 0; i < PatchDataSize; ++i) gt6.Data(i, static_cast<uint8_t>(i & 0x7F));
    for (int rate : {15, 1}) {
        SCOPED_TRACE(rate);
        out.sent.clear();
        sentAtUs.clear();
        midi.Settings().TxRate = rate;
        const int64_t from = clock.NowUs();
        for (uint32_t n = 0; n < 2; ++n) midi.SendGT6Patch(gt6, 0x06000000 + (n << 16));
        clock.AdvanceByMs(3000);
        ASSERT_EQ(out.sent.size(), 46u); // two user slots: neither replaces the other
        std::vector<int64_t> onTime;
        for (const int64_t at : sentAtUs) onTime.push_back(at - from);

        ManualScheduler s;
        s.TickAheadUs(PumpTickLeadUs);
        HoldingOut o;
        o.devices = out.devices;
        MidiTransport m(s, in, o, host);
        m.Settings() = midi.Settings();
        std::vector<int64_t> tickUs;
        o.onSend = [&](const MidiMessage&) { tickUs.push_back(s.NowUs()); };
        for (uint32_t n = 0; n < 2; ++n) m.SendGT6Patch(gt6, 0x06000000 + (n << 16));
        s.AdvanceToMs(3000);
        ASSERT_EQ(o.sent.size(), 46u);
        EXPECT_EQ(o.dueUs, onTime);
        for (std::size_t i = 0; i < tickUs.size(); ++i) {
            EXPECT_LE(tickUs[i], o.dueUs[i]) << i;
            EXPECT_GE(tickUs[i], o.dueUs[i] - PumpTickLeadUs) << i;
        }
    }
}

TEST_F(TransportTest, PumpWaitsForALiveMessageOnTheWire) {
    for (int i = 0; i < 2; ++i) midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(14);
    midi.SendLive(0x0B000100, 1, 6);
    midi.FlushLive(); // 13 bytes on the wire until 18.16 ms
    clock.AdvanceToMs(100);
    ASSERT_EQ(sentAtUs.size(), 3u);
    EXPECT_EQ(sentAtUs[1], 18160);
    EXPECT_EQ(sentAtUs[2], 33160); // back on 15 ms deadlines from there
}

TEST_F(TransportTest, QueueEmptyMayQueueMoreAtOnce) {
    int patches = 0;
    host.onQueueEmpty = [&] {
        if (++patches < 3) midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    };
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(44);
    EXPECT_EQ(host.queueEmpties, 2);
    clock.AdvanceToMs(1000);
    EXPECT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(sentAtUs[2], 45000);
    EXPECT_EQ(host.queueEmpties, 3);
}

// A plug-in can queue a message longer than the output takes whole: it is not queued, the
// host is told its length, and what comes next goes as ever.
TEST_F(TransportTest, AMessageLongerThanTheOutputTakesIsNotQueuedAndTheHostIsTold) {
    out.longest = 100;
    const Bytes fits(88, 0), tooLong(89, 0); // 12 bytes more as a message
    midi.QueueDT1(0x0B000000, tooLong, 0, 88, 6);
    midi.QueueDT1(0x0B000100, fits, 0, 87, 6);
    clock.AdvanceByMs(100);
    EXPECT_EQ(host.tooLong, std::vector<std::size_t>{101});
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0].message.size(), 100u);
}

} // namespace
} // namespace rw
