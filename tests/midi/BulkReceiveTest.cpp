// The bulk receive: the quiet-tick end, auto-detect off, the size bound, and ending with
// its input closing or moving.

#include "PartFixtures.h"

namespace rw {
namespace {

TEST_F(BulkReceiveTest, BurstsWithShortGapsOpenOneDocumentAtTheTenthQuietTick) {
    EXPECT_EQ(host.panel1, "Rx");
    EXPECT_TRUE(host.ownedByMidi);
    for (int burst = 0; burst < 4; ++burst) {
        for (int i = 0; i < 5; ++i) Send(30 + i, static_cast<uint8_t>(burst));
        clock.AdvanceByMs(1000); // seven quiet ticks between bursts
    }
    // Data last seen by the tick at 3125 ms: the tenth quiet tick is 4375 ms.
    clock.AdvanceToMs(4374);
    EXPECT_TRUE(host.documents.empty());
    EXPECT_EQ(host.bulkStatus.back(), all_.size());
    clock.AdvanceToMs(4375);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_EQ(host.dialogCloses, 1);
    EXPECT_EQ(host.panel1, "");
    EXPECT_FALSE(in.IsOpen());
    EXPECT_FALSE(receive.BulkReceiving());
}

TEST_F(BulkReceiveTest, APauseOfTenTicksEndsTheDumpEarly) {
    Send(100);
    clock.AdvanceToMs(1400);
    EXPECT_EQ(host.documents.size(), 1u);
    EXPECT_FALSE(in.Deliver(SysEx(50))); // the input is closed
}

TEST_F(BulkReceiveTest, WithAutoDetectOffOnlyOKEnds) {
    settings.BulkRxMode = false;
    Send(100);
    clock.AdvanceToMs(5000);
    Send(40);
    clock.AdvanceToMs(10000);
    EXPECT_TRUE(host.documents.empty());
    EXPECT_EQ(host.bulkStatus, (std::vector<uint32_t>{100, 140}));
    receive.FinishBulkReceive();
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_EQ(host.dialogCloses, 0); // the dialog closes itself
}

TEST_F(BulkReceiveTest, OKWithNothingReceivedAndCancelOpenNothing) {
    receive.FinishBulkReceive();
    EXPECT_TRUE(host.documents.empty());
    EXPECT_FALSE(host.ownedByMidi);
    ASSERT_TRUE(receive.Open());
    Send(100);
    receive.CancelBulkReceive();
    EXPECT_TRUE(host.documents.empty());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_FALSE(in.IsOpen());
}

TEST_F(BulkReceiveTest, RealTimeBytesInsideAMessageAreNotKept) {
    // A clock or active sensing between the bytes of a message belongs to no message.
    Deliver({0xF0, 0x41, 0xF8, 0x10, 0xFE, 0x00, 0xF8, 0xF7});
    Deliver({0xF8}); // alone, as the port may also hand it over
    Send(20);
    clock.AdvanceToMs(3000);
    ASSERT_EQ(host.documents.size(), 1u);
    all_.insert(all_.begin(), {0xF0, 0x41, 0x10, 0x00, 0xF7});
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_EQ(host.bulkStatus.front(), all_.size());
}

TEST_F(BulkReceiveTest, MoreThanTheOldFixedBufferArrivesWhole) {
    for (int i = 0; i < 300; ++i) Send(500, static_cast<uint8_t>(i & 0x7F)); // 150 000 bytes
    clock.AdvanceToMs(3000);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_EQ(host.overflows, 0);
}

TEST_F(BulkReceiveTest, PastTheBoundTheReceiveEndsWithAWarning) {
    const std::size_t chunk = 1u << 16;
    for (std::size_t n = 0; n < BulkRxLimit / chunk; ++n) Send(chunk);
    EXPECT_EQ(host.overflows, 0);
    Deliver(SysEx(20)); // one byte too many: ends the receive, this message is not in it
    EXPECT_EQ(host.overflows, 1);
    // Told in the order it happened: the receive was cut, then what came opens.
    EXPECT_EQ(host.told, (std::vector<std::string>{"overflow", "document"}));
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0].size(), BulkRxLimit);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_FALSE(in.IsOpen());
}

TEST_F(BulkReceiveTest, TheInputClosingOrMovingEndsTheReceiveAndItsDialog) {
    // Closed under it: nothing more can arrive, the buffer is given back.
    Send(100);
    ports.CloseInput();
    EXPECT_FALSE(receive.BulkReceiving());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_EQ(host.dialogCloses, 1);
    EXPECT_TRUE(host.documents.empty());
    // Moved to another device: what came so far is kept.
    ASSERT_TRUE(receive.Open());
    all_.clear();
    Send(70);
    settings.MidiInPortID = 1; // as the MIDI dialog stores it: index and name
    settings.MidiInPortName = "Other In";
    receive.MoveInput();
    EXPECT_EQ(host.dialogCloses, 2);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_FALSE(in.IsOpen());
    // A new load on the new device starts from nothing.
    ASSERT_TRUE(receive.Open());
    EXPECT_EQ(receive.BulkRxCount(), 0u);
    EXPECT_EQ(in.DeviceIndex(), 1);
}

} // namespace
} // namespace rw
