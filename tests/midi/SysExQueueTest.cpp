// The queue of data-set messages: one a tick at its pace and never faster than the wire,
// kept or dropped when the output will not open, refused when too long, and the idle
// close once it has drained. Both ways out building their messages byte for byte and
// sending nothing without a port or that no unit takes: tests/midi/LiveSenderTest.cpp.

#include "PartFixtures.h"
#include "midi/Sendable.h"

namespace rw {
namespace {

const Bytes kZeros4{0, 0, 0, 0};

TEST_F(SysExQueueTest, ThirtyQueuedMessagesLeaveOnePerTickThenTheOutputCloses) {
    for (uint8_t i = 0; i < 30; ++i) {
        const Bytes data{i};
        queue.QueueDT1(0x0B000000 + i, data, 0, 0, 6);
    }
    EXPECT_EQ(queue.SysExQueueCount(), 30);
    EXPECT_EQ(host.panel2, "Tx");
    clock.AdvanceToMs(1214);
    ASSERT_EQ(out.sent.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(sentAtUs[i], (i + 1) * 15000) << i;
        EXPECT_EQ(out.sent[i].message[10], i);
    }
    EXPECT_EQ(queue.SysExQueueCount(), 0);
    EXPECT_TRUE(out.IsOpen());
    // The 31st tick (465 ms) starts the 750 ms close.
    clock.AdvanceToMs(1215);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(host.panel2, "");
}

TEST_F(SysExQueueTest, AnOutputThatWillNotOpenDropsNewMessagesAndStopsThePump) {
    for (int i = 0; i < 3; ++i) queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    ports.CloseOutput();
    out.refuseOpen = true;
    clock.AdvanceToMs(100);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(queue.SysExQueueCount(), 3); // kept
    queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    EXPECT_EQ(queue.SysExQueueCount(), 3); // dropped
    clock.AdvanceToMs(1000);
    EXPECT_TRUE(out.sent.empty()); // the pump stays stopped
    out.refuseOpen = false;
    queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(2000);
    EXPECT_EQ(out.sent.size(), 4u);
}

TEST_F(SysExQueueTest, AMessageLongerThanAnOutputCarriesIsRefusedAndHoldsUpNothing) {
    const Bytes longest(MaxDataSetData, 0x01);
    const Bytes tooLong(MaxDataSetData + 1, 0x01);
    const Bytes huge(200000, 0x01);
    queue.QueueDT1(0x0B000000, huge, 0, int(huge.size()) - 1, 6);
    queue.QueueDT1(0x0B000000, tooLong, 0, int(tooLong.size()) - 1, 6);
    EXPECT_EQ(queue.SysExQueueCount(), 0);
    queue.QueueDT1(0x0B000000, longest, 0, int(longest.size()) - 1, 6);
    queue.QueueDT1(0x0B000100, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(3000);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), MaxDataSetMessage);
    EXPECT_EQ(sent[1], BuildDataSetMessage(settings.DeviceID, 6, 0x0B000100, kZeros4));
}

// A tick that comes late (the window was busy) is not made up for: the next message still
// waits a whole interval, whether the tick was late by less than one or by more.
TEST_F(SysExQueueTest, APumpTickThatComesLateMakesNoLaterMessageGoSooner) {
    settings.TxRate = 15;
    for (const int64_t lateUs : {7000, 40000}) {
        SCOPED_TRACE(lateUs);
        out.sent.clear();
        sentAtUs.clear();
        for (int i = 0; i < 6; ++i) queue.QueueDT1(0x0B000000 + i, kZeros4, 0, 3, 6);
        clock.AdvanceByMs(29); // the second tick is due in a millisecond
        clock.BusyForUs(1000 + lateUs);
        clock.AdvanceByMs(500);
        ASSERT_EQ(out.sent.size(), 6u);
        ExpectPaced(Sent(), sentAtUs, 15);
    }
}

TEST_F(SysExQueueTest, QueueEmptyMayQueueMoreAtOnce) {
    int patches = 0;
    host.onQueueEmpty = [&] {
        if (++patches < 3) queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    };
    queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(44);
    EXPECT_EQ(host.queueEmpties, 2);
    clock.AdvanceToMs(1000);
    EXPECT_EQ(out.sent.size(), 3u);
    EXPECT_EQ(sentAtUs[2], 45000);
    EXPECT_EQ(host.queueEmpties, 3);
}

// A plug-in can queue a message longer than the output takes whole: it is not queued, the
// host is told its length, and what comes next goes as ever.
TEST_F(SysExQueueTest, AMessageLongerThanTheOutputTakesIsNotQueuedAndTheHostIsTold) {
    out.longest = 100;
    const Bytes fits(88, 0), tooLong(89, 0); // 12 bytes more as a message
    queue.QueueDT1(0x0B000000, tooLong, 0, 88, 6);
    queue.QueueDT1(0x0B000100, fits, 0, 87, 6);
    clock.AdvanceByMs(100);
    EXPECT_EQ(host.tooLong, std::vector<std::size_t>{101});
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0].message.size(), 100u);
}

} // namespace
} // namespace rw
