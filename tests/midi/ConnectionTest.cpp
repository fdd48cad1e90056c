// The output's connection to the unit's port cut by another program while the port stays:
// told as a cut (not as a port gone) when something was on its way, whether it waited in
// the queue or in the port, and made again at once; what the port passes on, not what it
// takes, is what reached the unit; and what a port held when it closed idle, its MIDI
// system taking nothing, is told as a stall.

#include "TransportFixture.h"

#include "SimulatedUnit.h"
#include "midi/WireTime.h"
#include "patchdata/AddressMap.h"

namespace rw {
namespace {

cPatch PatchOf(uint8_t seed) {
    cPatch p;
    p.PatchFormat(FormatGT6);
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>((i * 7 + seed) & 0x7F));
    return p;
}

class ConnectionTest : public TransportTest {
  protected:
    ConnectionTest() {
        out.onSend = [this](const MidiMessage& m) { unit.Receive(m); };
    }
    bool PlaysPatch(uint8_t seed) {
        return unit.PatchAt(EditBuffer(FormatGT6)) == PatchOf(seed).Patch();
    }

    SimulatedUnit unit{FormatGT6};
};

TEST_F(ConnectionTest, ACutIsToldAsACutWhereSomethingWasOnItsWayAndMadeAgainAtOnce) {
    const struct {
        const char* what;
        std::function<void(MidiTransport&, LoopbackMidiOut&, ManualScheduler&)> underWay;
        bool told, behind;
    } cases[] = {
        {"a patch part way out of the queue",
         [](MidiTransport& m, LoopbackMidiOut&, ManualScheduler& c) {
             m.SendGT6Patch(PatchOf(2), EditBuffer(FormatGT6));
             c.AdvanceByMs(100);
         },
         true, true},
        {"a patch all taken by the port, which has passed on only some of it",
         [](MidiTransport& m, LoopbackMidiOut& o, ManualScheduler& c) {
             o.holdSends = true;
             m.SendGT6Patch(PatchOf(2), EditBuffer(FormatGT6));
             c.AdvanceByMs(1000);
             o.PassOn(10);
         },
         true, true},
        {"a knob's value taken by the port and not passed on",
         [](MidiTransport& m, LoopbackMidiOut& o, ManualScheduler& c) {
             o.holdSends = true;
             m.SendLive(0x0B000120, 5, FormatGT6);
             c.AdvanceByMs(200);
         },
         true, false},
        {"nothing: the patch went whole, the output is still open",
         [](MidiTransport& m, LoopbackMidiOut&, ManualScheduler& c) {
             m.SendGT6Patch(PatchOf(2), EditBuffer(FormatGT6));
             c.AdvanceByMs(23 * 15 + 100);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.lost.clear();
        midi.SendGT6Patch(PatchOf(1), EditBuffer(FormatGT6));
        clock.AdvanceByMs(2000);
        ASSERT_TRUE(PlaysPatch(1));
        c.underWay(midi, out, clock);
        ASSERT_TRUE(out.IsOpen());
        const int opens = out.opens, accepted = unit.Accepted();
        out.CutConnection();
        clock.AdvanceByMs(PortWatchMs + 20);
        EXPECT_EQ(host.lost, c.told ? std::vector<std::string>{"cut out Unit Out"}
                                    : std::vector<std::string>{});
        EXPECT_EQ(host.behind, c.behind);
        EXPECT_EQ(unit.Accepted(), accepted) << "nothing went over the cut connection";
        EXPECT_EQ(midi.SysExQueueCount(), 0);
        // The device is there: connected again at once, on a fresh connection.
        EXPECT_TRUE(out.IsOpen());
        EXPECT_EQ(out.opens, opens + 1);
        EXPECT_EQ(host.panel2, "Tx");

        out.holdSends = false;
        midi.SendGT6Patch(PatchOf(3), EditBuffer(FormatGT6));
        clock.AdvanceByMs(1000);
        EXPECT_TRUE(PlaysPatch(3));
        EXPECT_FALSE(host.behind);
        EXPECT_EQ(host.lost.size(), c.told ? 1u : 0u);
        clock.AdvanceByMs(2000); // the output closes idle
    }
}

TEST_F(ConnectionTest, ACutThatIsNotMadeAgainStaysToldUntilASendMakesIt) {
    midi.SendGT6Patch(PatchOf(1), EditBuffer(FormatGT6));
    clock.AdvanceByMs(100);
    const std::size_t opened = host.opened.size();
    out.CutConnection();
    out.refuseOpen = true;
    clock.AdvanceByMs(PortWatchMs + 20);
    EXPECT_EQ(host.lost, std::vector<std::string>{"cut out Unit Out"});
    EXPECT_FALSE(out.IsOpen());
    EXPECT_TRUE(host.wontOpen.empty()) << "told once, as what happened";
    EXPECT_EQ(host.opened.size(), opened) << "the window's sign stays";
    midi.SendGT6Patch(PatchOf(2), EditBuffer(FormatGT6));
    clock.AdvanceByMs(1000);
    EXPECT_FALSE(PlaysPatch(2));
    EXPECT_EQ(host.lost.size(), 1u);

    out.refuseOpen = false;
    midi.SendGT6Patch(PatchOf(3), EditBuffer(FormatGT6));
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(PlaysPatch(3));
    EXPECT_EQ(host.opened.size(), opened + 1) << "the sign goes as it opens";
    EXPECT_EQ(host.lost.size(), 1u);
}

TEST_F(ConnectionTest, ACutWhereTheDeviceWentTooIsToldAsTheDeviceGoneAndLookedFor) {
    midi.SendGT6Patch(PatchOf(1), EditBuffer(FormatGT6));
    clock.AdvanceByMs(100);
    out.CutConnection();
    const auto devices = out.devices;
    out.devices.pop_back();
    clock.AdvanceByMs(PortWatchMs + 20);
    EXPECT_EQ(host.lost, std::vector<std::string>{"out Unit Out"});
    EXPECT_FALSE(out.IsOpen());
    out.devices = devices;
    midi.SendGT6Patch(PatchOf(2), EditBuffer(FormatGT6));
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(PlaysPatch(2));
}

// DeliveredTotal moves with what the port passes on, never past what a cut dropped; the
// next message that reaches the unit moves it past them.
TEST_F(ConnectionTest, WhatReachedTheUnitIsWhatThePortPassedOn) {
    const std::vector<uint8_t> data(4, 0);
    out.holdSends = true;
    for (int i = 0; i < 5; ++i) midi.QueueDT1(0x0B000000 + i, data, 0, 3, FormatGT6);
    clock.AdvanceByMs(500);
    EXPECT_EQ(midi.SentTotal(), 5u);
    EXPECT_EQ(midi.DeliveredTotal(), 0u);
    out.PassOn(2);
    EXPECT_EQ(midi.DeliveredTotal(), 2u);
    out.CutConnection();
    clock.AdvanceByMs(PortWatchMs + 20);
    EXPECT_EQ(midi.DeliveredTotal(), 2u);
    EXPECT_EQ(unit.Accepted(), 2);

    midi.QueueDT1(0x0B000010, data, 0, 3, FormatGT6);
    clock.AdvanceByMs(100);
    EXPECT_EQ(midi.DeliveredTotal(), 2u) << "on its way";
    out.PassOn();
    EXPECT_EQ(midi.DeliveredTotal(), 6u);
}

// The port closes once idle; one whose MIDI system takes nothing (held up) drops what it
// held, and the patch that was in it did not reach the unit.
TEST_F(ConnectionTest, WhatAPortHeldWhenItClosedIdleIsToldAsAStall) {
    out.holdSends = true;
    midi.SendGT6Patch(PatchOf(1), EditBuffer(FormatGT6));
    clock.AdvanceByMs(23 * 15 + 50);
    ASSERT_EQ(midi.SysExQueueCount(), 0);
    out.PassOn(5);
    out.refuseSend = true;
    const int reconnects = out.reconnects;
    clock.AdvanceByMs(1000);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(host.lost, std::vector<std::string>{"stalled Unit Out"});
    EXPECT_TRUE(host.behind);
    EXPECT_EQ(unit.Accepted(), 5);

    out.refuseSend = false;
    out.holdSends = false;
    midi.SendGT6Patch(PatchOf(2), EditBuffer(FormatGT6));
    clock.AdvanceByMs(1000);
    EXPECT_GT(out.reconnects, reconnects) << "connected afresh";
    EXPECT_TRUE(PlaysPatch(2));
    EXPECT_FALSE(host.behind);

    // Closed idle with all it held passed on: nothing to tell.
    out.holdSends = true;
    midi.SendGT6Patch(PatchOf(3), EditBuffer(FormatGT6));
    clock.AdvanceByMs(1500);
    EXPECT_FALSE(out.IsOpen());
    EXPECT_TRUE(PlaysPatch(3)) << "the close passed it on";
    EXPECT_EQ(host.lost.size(), 1u);
}

// What waits counts at its pace or its wire time, whichever is longer, and what the port
// has taken until it has left the wire.
TEST_F(ConnectionTest, WaitingIsWhatTheQueueAndTheWireStillTake) {
    const std::vector<uint8_t> small(4, 0), large(2036, 1);
    EXPECT_EQ(midi.WaitingUs(), 0);
    for (int i = 0; i < 10; ++i) midi.QueueDT1(0x0B000000 + i, small, 0, 3, FormatGT6);
    midi.QueueDT1(0x0B000100, large, 0, 2035, FormatGT6);
    const int64_t all = 10 * 15000 + WireTimeUs(2048);
    EXPECT_EQ(midi.WaitingUs(), all);
    clock.AdvanceByMs(100);
    EXPECT_LE(midi.WaitingUs(), all - 100000 + 15000);
    EXPECT_GE(midi.WaitingUs(), all - 100000 - 15000);
    clock.AdvanceByMs(2000);
    EXPECT_EQ(midi.WaitingUs(), 0);
    midi.SendLive(0x0B000120, 5, FormatGT6);
    midi.SendLive(0x0B000121, 5, FormatGT6); // the first goes at once
    EXPECT_EQ(midi.WaitingUs(), WireTimeUs(13));
}

} // namespace
} // namespace rw
