// The bulk receive: the quiet-tick end, auto-detect off, the size bound, the receive
// surviving pedal edit and reopened inputs, and ending with its input.

#include "TransportFixture.h"

namespace rw {
namespace {

MidiMessage SysEx(std::size_t length, uint8_t fill = 0x11) {
    MidiMessage m(length, fill);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

class BulkReceiveTest : public TransportTest {
  protected:
    void SetUp() override { ASSERT_TRUE(midi.OpenMidiIn()); }
    std::vector<uint8_t> all_;
    void Send(std::size_t length, uint8_t fill = 0x11) {
        const MidiMessage m = SysEx(length, fill);
        all_.insert(all_.end(), m.begin(), m.end());
        Deliver(m);
    }
};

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
    EXPECT_FALSE(midi.BulkReceiving());
}

TEST_F(BulkReceiveTest, APauseOfTenTicksEndsTheDumpEarly) {
    Send(100);
    clock.AdvanceToMs(1400);
    EXPECT_EQ(host.documents.size(), 1u);
    EXPECT_FALSE(in.Deliver(SysEx(50))); // the input is closed
}

TEST_F(BulkReceiveTest, WithAutoDetectOffOnlyOKEnds) {
    midi.Settings().BulkRxMode = false;
    Send(100);
    clock.AdvanceToMs(5000);
    Send(40);
    clock.AdvanceToMs(10000);
    EXPECT_TRUE(host.documents.empty());
    EXPECT_EQ(host.bulkStatus, (std::vector<uint32_t>{100, 140}));
    midi.FinishBulkReceive();
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_EQ(host.dialogCloses, 0); // the dialog closes itself
}

TEST_F(BulkReceiveTest, OKWithNothingReceivedAndCancelOpenNothing) {
    midi.FinishBulkReceive();
    EXPECT_TRUE(host.documents.empty());
    EXPECT_FALSE(host.ownedByMidi);
    ASSERT_TRUE(midi.OpenMidiIn());
    Send(100);
    midi.CancelBulkReceive();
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

TEST_F(BulkReceiveTest, SurvivesPedalEditAndReopeningTheInput) {
    Send(100);
    clock.AdvanceToMs(300);
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    midi.SetGTEditMode(on, patch, 6);
    ASSERT_TRUE(on);
    Send(60);
    midi.MoveMidiIn();              // the Connections dialog's OK on the same port
    ASSERT_TRUE(midi.OpenMidiIn()); // and File > Load while the receive runs
    Send(40);
    EXPECT_EQ(midi.BulkRxCount(), 200u);
    clock.AdvanceToMs(3000); // the watch still ends the dump; pedal edit keeps the input
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_TRUE(in.IsOpen());
    Deliver(SysEx(30)); // after the dump was taken nothing more is kept
    bool off = false;
    midi.SetGTEditMode(off, patch, 6);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_EQ(host.documents.size(), 1u);
}

TEST_F(BulkReceiveTest, PedalEditOffDuringAReceiveLeavesItRunning) {
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    midi.SetGTEditMode(on, patch, 6);
    Send(100);
    bool off = false;
    midi.SetGTEditMode(off, patch, 6);
    EXPECT_TRUE(in.IsOpen());
    EXPECT_TRUE(host.ownedByMidi);
    clock.AdvanceToMs(3000);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_FALSE(in.IsOpen());
}

TEST_F(BulkReceiveTest, TheInputClosingOrMovingEndsTheReceiveAndItsDialog) {
    // Closed under it: nothing more can arrive, the buffer is given back.
    Send(100);
    midi.CloseMidiIn();
    EXPECT_FALSE(midi.BulkReceiving());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_EQ(host.dialogCloses, 1);
    EXPECT_TRUE(host.documents.empty());
    // Moved to another device: what came so far is kept.
    ASSERT_TRUE(midi.OpenMidiIn());
    all_.clear();
    Send(70);
    midi.Settings().MidiInPortID = 1; // as the MIDI dialog stores it: index and name
    midi.Settings().MidiInPortName = "Other In";
    midi.MoveMidiIn();
    EXPECT_EQ(host.dialogCloses, 2);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_FALSE(in.IsOpen());
    // A new load on the new device starts from nothing.
    ASSERT_TRUE(midi.OpenMidiIn());
    EXPECT_EQ(midi.BulkRxCount(), 0u);
    EXPECT_EQ(in.DeviceIndex(), 1);
}

TEST_F(TransportTest, InputThatWillNotOpenTouchesNothing) {
    in.refuseOpen = true;
    EXPECT_FALSE(midi.OpenMidiIn());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_FALSE(midi.BulkReceiving());
    EXPECT_EQ(host.panel1, "");
    bool on = true;
    midi.SetGTEditMode(on, Bytes(PatchDataSize, 0), 6);
    EXPECT_FALSE(on);
    EXPECT_FALSE(midi.GTEditMode());
    EXPECT_TRUE(out.sent.empty()); // no switch-off went out
}

TEST_F(TransportTest, PedalEditNeverTakesAnotherOwnersBuffer) {
    host.bufferBusyElsewhere = true; // a download holds it
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    midi.SetGTEditMode(on, patch, 6);
    ASSERT_TRUE(on);
    Deliver(SysEx(100));
    EXPECT_FALSE(midi.BulkReceiving());
    EXPECT_FALSE(host.ownedByMidi);
    bool off = false;
    host.ownedByMidi = true; // the release below must not be for MIDI's sake
    midi.SetGTEditMode(off, patch, 6);
    EXPECT_TRUE(host.ownedByMidi);
    EXPECT_TRUE(host.documents.empty());
}

TEST_F(TransportTest, PedalEditAloneHoldsNoBuffer) {
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    midi.SetGTEditMode(on, patch, 3);
    EXPECT_FALSE(host.ownedByMidi); // the buffer follows a receive, and none runs
    Deliver(SysEx(100));
    clock.AdvanceToMs(3000);
    EXPECT_TRUE(host.documents.empty());
    bool off = false;
    midi.SetGTEditMode(off, patch, 3);
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_FALSE(in.IsOpen());
}

} // namespace
} // namespace rw
