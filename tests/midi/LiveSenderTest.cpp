// The live sender: debounced, past the queue but on its wire, and kept while the output
// will not open; and both ways out building their messages byte for byte and sending
// nothing without a port or that no unit takes.

#include "PartFixtures.h"

#include <functional>

namespace rw {
namespace {

const Bytes kZeros4{0, 0, 0, 0};

// Both ways out build their messages byte for byte.
TEST_F(LiveSenderTest, MessagesAreByteExact) {
    struct Case {
        const char* what;
        std::function<void()> send;
        Bytes expected;
    };
    const Bytes withHigh{0x80, 0x05};
    const std::vector<Case> cases{
        {"queued GT-5 switch bytes",
         [&] { queue.QueueDT1(0x0B000004, kZeros4, 0, 3, 5); },
         {0xF0, 0x41, 0x00, 0x00, 0x04, 0x12, 0x0B, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x71,
          0xF7}},
        {"queued data byte 80h goes as 00h",
         [&] { queue.QueueDT1(0x0C000100, withHigh, 0, 1, 3); },
         {0xF0, 0x41, 0x00, 0x00, 0x1B, 0x12, 0x0C, 0x00, 0x01, 0x00, 0x00, 0x05, 0x6E, 0xF7}},
        {"queued sub-range of the array",
         [&] { queue.QueueDT1(0x0B000000, withHigh, 1, 1, 6); },
         {0xF0, 0x41, 0x00, 0x00, 0x46, 0x12, 0x0B, 0x00, 0x00, 0x00, 0x05, 0x70, 0xF7}},
        {"live one-byte value",
         [&] { live.SendLive(0x0B000310, 0x45, 6); },
         {0xF0, 0x41, 0x00, 0x00, 0x46, 0x12, 0x0B, 0x00, 0x03, 0x10, 0x45, 0x1D, 0xF7}},
        {"live 14-bit value 1234h passed as v - 8000h",
         [&] { live.SendLive(0x0C000200, static_cast<int16_t>(0x1234 - 0x8000), 3); },
         {0xF0, 0x41, 0x00, 0x00, 0x1B, 0x12, 0x0C, 0x00, 0x02, 0x00, 0x24, 0x34, 0x1A, 0xF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        out.sent.clear();
        c.send();
        clock.AdvanceByMs(200);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], c.expected);
    }
}

// Neither way out sends without an output port, or what no unit takes.
TEST_F(LiveSenderTest, WithoutAnOutputPortNothingHappens) {
    settings.MidiOutPortID = NoMidiPort;
    queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    live.SendLive(0x0B000000, 1, 6);
    clock.AdvanceToMs(2000);
    EXPECT_EQ(out.opens, 0);
    EXPECT_EQ(queue.SysExQueueCount(), 0);
    EXPECT_TRUE(out.sent.empty());
}

TEST_F(LiveSenderTest, MalformedRequestsAreRefused) {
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
        queue.QueueDT1(c.address, kZeros4, 0, 3, c.model);
        live.SendLive(c.address, 1, static_cast<int16_t>(c.model));
        EXPECT_EQ(queue.SysExQueueCount(), 0);
    }
    queue.QueueDT1(0x0B000000, kZeros4, 2, 4, 6); // past the array's end
    clock.AdvanceToMs(1000);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(out.opens, 0);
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

TEST_F(LiveSenderTest, LiveSenderDebounces) {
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
        FreshSender t(in, out, host, settings);
        auto& [s, o, parts] = t;
        LiveSender& m = parts.live;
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

TEST_F(LiveSenderTest, RestoredPatchIsNotOverwrittenByAStaleLiveValue) {
    constexpr uint32_t B = 0x0B000200;
    live.SendLive(B, 5, 6);
    clock.AdvanceToMs(200); // B = 5 went out
    const Bytes original{9};
    queue.QueueDT1(B, original, 0, 0, 6); // a Restore puts B = 9 back
    clock.AdvanceToMs(400);
    live.SendLive(0x0B000300, 1, 6); // the next edit is of another control
    clock.AdvanceToMs(1000);
    ASSERT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(out.sent[1].message[10], 9);
    EXPECT_EQ(out.sent[2].message[8], 0x03); // no B = 5 in between
}

TEST_F(LiveSenderTest, LiveValueKeptWhileTheOutputWillNotOpen) {
    out.refuseOpen = true;
    live.SendLive(0x0B000100, 3, 6);
    clock.AdvanceToMs(200);
    out.refuseOpen = false;
    live.SendLive(0x0B000200, 4, 6); // flushes the kept value first
    clock.AdvanceToMs(400);
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0].message[10], 3);
    EXPECT_EQ(out.sent[1].message[10], 4);
}

TEST_F(LiveSenderTest, PumpWaitsForALiveMessageOnTheWire) {
    for (int i = 0; i < 2; ++i) queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(14);
    live.SendLive(0x0B000100, 1, 6);
    live.FlushLive(); // 13 bytes on the wire until 18.16 ms
    clock.AdvanceToMs(100);
    ASSERT_EQ(sentAtUs.size(), 3u);
    EXPECT_EQ(sentAtUs[1], 18160);
    EXPECT_EQ(sentAtUs[2], 33160); // back on 15 ms deadlines from there
}

} // namespace
} // namespace rw
