// A port whose device or MIDI system goes away: noticed by the watch or a failed send,
// told once, what waited dropped; found again by name, on a fresh connection to the
// system, when a send or receive is next asked for or the lists are shown.

#include "TransportFixture.h"

namespace rw {
namespace {

const std::vector<uint8_t> kZeros4(4, 0);

struct Loss {
    const char* what;
    std::function<void(LoopbackPort&, const std::string&device)> goAway, comeBack;
    std::string told; // how the host is told of it, before the port's name
};

// The device unplugged and plugged in again (ahead of the others now), and the MIDI
// system stopped and started again (the port's list of before stays until it reconnects).
const std::vector<Loss>& Losses() {
    static const std::vector<Loss> losses{
        {"the device",
         [](LoopbackPort& p, const std::string& device) {
             std::erase_if(p.devices, [&](const LoopbackDevice& d) { return d.name == device; });
         },
         [](LoopbackPort& p, const std::string& device) {
             p.devices.insert(p.devices.begin(), {device});
         },
         ""},
        {"the MIDI system", [](LoopbackPort& p, const std::string&) { p.StopSystem(); },
         [](LoopbackPort& p, const std::string&) { p.StartSystem(); }, "stopped "},
    };
    return losses;
}

TEST_F(TransportTest, AnOutputThatGoesAwayIsToldOnceAndFoundAgainByNameWhenItIsBack) {
    for (const Loss& loss : Losses()) {
        SCOPED_TRACE(loss.what);
        out.sent.clear();
        host.lost.clear();
        for (int i = 0; i < 30; ++i) midi.QueueDT1(0x0B000000 + i, kZeros4, 0, 3, 6);
        clock.AdvanceByMs(100);
        ASSERT_TRUE(out.IsOpen());
        const std::size_t before = out.sent.size();
        const int reconnects = out.reconnects;
        loss.goAway(out, "Unit Out");
        clock.AdvanceByMs(PortWatchMs + 20);
        EXPECT_EQ(host.lost, std::vector<std::string>{loss.told + "out Unit Out"});
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(host.panel2, "");
        EXPECT_EQ(midi.SysExQueueCount(), 0) << "what waited is dropped";
        EXPECT_EQ(midi.SentTotal(), midi.QueuedTotal());
        const std::size_t atLoss = out.sent.size();
        EXPECT_LE(atLoss - before, std::size_t(PortWatchMs / 15 + 2));

        // Asked again while it is away: nothing goes, and nothing more is said.
        midi.QueueDT1(0x0B000100, kZeros4, 0, 3, 6);
        midi.SendLive(0x0B000200, 5, 6);
        clock.AdvanceByMs(1000);
        EXPECT_EQ(out.sent.size(), atLoss);
        EXPECT_EQ(host.lost.size(), 1u);

        // Back: the next message opens it on a fresh connection, where the list has it now.
        loss.comeBack(out, "Unit Out");
        midi.QueueDT1(0x0B000300, kZeros4, 0, 3, 6);
        clock.AdvanceByMs(100);
        ASSERT_EQ(out.sent.size(), atLoss + 1);
        EXPECT_EQ(out.sent.back().message[8], 0x03);
        EXPECT_EQ(out.DeviceName(), "Unit Out");
        EXPECT_EQ(midi.Settings().MidiOutPortID, out.DeviceIndex());
        EXPECT_GT(out.reconnects, reconnects);
        EXPECT_EQ(host.panel2, "Tx");
        EXPECT_EQ(host.lost.size(), 1u);

        // Another loss after it worked again is told again.
        loss.goAway(out, "Unit Out");
        clock.AdvanceByMs(PortWatchMs + 20);
        EXPECT_EQ(host.lost.size(), 2u);
        loss.comeBack(out, "Unit Out");
        clock.AdvanceByMs(1000);
    }
}

TEST_F(TransportTest, AFailedSendIsTriedAgainUnlessThePortWentAwayThenItEndsAtOnce) {
    for (int i = 0; i < 3; ++i) midi.QueueDT1(0x0B000000 + i, kZeros4, 0, 3, 6);
    out.refuseSend = true;
    clock.AdvanceByMs(100);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(midi.SysExQueueCount(), 3);
    out.refuseSend = false;
    clock.AdvanceByMs(100);
    ASSERT_EQ(out.sent.size(), 3u) << "each message exactly once";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(out.sent[i].message[9], i);
    EXPECT_TRUE(host.lost.empty());

    // Gone under a send: told at that send, not at the next watch.
    for (int i = 0; i < 3; ++i) midi.QueueDT1(0x0B000000 + i, kZeros4, 0, 3, 6);
    clock.AdvanceByMs(16);
    ASSERT_EQ(out.sent.size(), 4u);
    out.StopSystem();
    clock.AdvanceByMs(16);
    EXPECT_EQ(host.lost, std::vector<std::string>{"stopped out Unit Out"});
    EXPECT_EQ(midi.SysExQueueCount(), 0);
    EXPECT_FALSE(out.IsOpen());
}

TEST_F(TransportTest, AnInputThatGoesAwayEndsItsReceiveWithWhatCame) {
    for (const Loss& loss : Losses()) {
        SCOPED_TRACE(loss.what);
        host.lost.clear();
        host.documents.clear();
        ASSERT_TRUE(midi.OpenMidiIn());
        const MidiMessage dump{0xF0, 0x41, 0x00, 0x00, 0x46, 0x12, 0x01, 0x02, 0x7D, 0xF7};
        Deliver(dump);
        loss.goAway(in, "Unit In");
        clock.AdvanceByMs(PortWatchMs + 20);
        EXPECT_EQ(host.lost, std::vector<std::string>{loss.told + "in Unit In"});
        ASSERT_EQ(host.documents.size(), 1u);
        EXPECT_EQ(host.documents[0], dump);
        EXPECT_FALSE(in.IsOpen());
        EXPECT_FALSE(midi.BulkReceiving());
        EXPECT_EQ(host.panel1, "");
        EXPECT_FALSE(host.ownedByMidi);

        // A receive asked for while it is away says so again: not there, or, while the
        // system is stopped and lists its devices of before, not opened.
        EXPECT_FALSE(midi.OpenMidiIn());
        EXPECT_EQ(host.lost.size() + host.wontOpen.size(), 2u);
        loss.comeBack(in, "Unit In");
        ASSERT_TRUE(midi.OpenMidiIn());
        EXPECT_EQ(in.DeviceName(), "Unit In");
        midi.CancelBulkReceive();
    }
}

TEST_F(TransportTest, ShowingTheListsConnectsAfreshWhereTheSystemWentAway) {
    midi.CheckMidiSettings();
    out.StopSystem();
    out.StartSystem();
    // The restarted system lists the unit first now.
    out.devices = {{"Unit Out"}, {"Soft Synth", 0}};
    midi.RenewMidiPorts();
    EXPECT_EQ(out.reconnects, 1);
    EXPECT_EQ(in.reconnects, 0) << "a port whose system stayed keeps its connection";
    EXPECT_EQ(midi.Settings().MidiOutPortID, 0);
    EXPECT_EQ(midi.Settings().MidiOutPortName, "Unit Out");
    EXPECT_TRUE(host.lost.empty()) << "nothing was under way";
    EXPECT_TRUE(midi.OpenMidiOut());
}

} // namespace
} // namespace rw
