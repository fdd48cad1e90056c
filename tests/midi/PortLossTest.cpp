// The ports as the sends, the receive and the commands of the whole transport meet them: a
// port whose device or MIDI system goes away is noticed by the watch or a failed send,
// told once, what waited dropped, and found again by name, on a fresh connection to the
// system, when a send or receive is next asked for; a port missing at start or that will
// not open is told once for the sends on the way and at every command.

#include "TransportFixture.h"

namespace rw {
namespace {

const std::vector<uint8_t> kZeros4(4, 0);

// A transport of its own between loopback ports.
struct FreshTransport {
    ManualScheduler s;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost h;
    MidiTransport m{s, in, out, h};
};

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

// The unit switched off when the program starts: its chosen ports are said missing once,
// sends on the way say no more, a command says it again, and once the unit is on the
// next send or receive finds its ports by name, wherever the lists hold them now.
TEST_F(TransportTest, AChosenPortMissingAtStartIsFoundByNameOnceItIsThere) {
    in.devices = {{"Other In"}};
    out.devices = {{"Soft Synth", 0}};
    midi.CheckMidiSettings();
    EXPECT_EQ(host.missing, std::vector<std::string>{"in Unit In, out Unit Out"});
    EXPECT_EQ(midi.Settings().MidiOutPortName, "Unit Out");
    EXPECT_NE(midi.Settings().MidiInPortID, NoMidiPort) << "Load stays possible";

    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    midi.SendLive(0x0B000200, 5, 6);
    clock.AdvanceByMs(500);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_TRUE(host.lost.empty()) << "said at start-up already";
    EXPECT_FALSE(midi.OpenMidiIn()); // File > Load
    EXPECT_EQ(host.lost, std::vector<std::string>{"in Unit In"});

    in.devices = {{"Other In"}, {"Unit In"}};
    out.devices = {{"Soft Synth", 0}, {"Other Out"}, {"Unit Out"}};
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceByMs(100);
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0].device, 2);
    EXPECT_EQ(midi.Settings().MidiOutPortID, 2);
    EXPECT_EQ(host.panel2, "Tx");
    ASSERT_TRUE(midi.OpenMidiIn());
    EXPECT_EQ(in.DeviceName(), "Unit In");
    EXPECT_EQ(host.lost.size(), 1u);
    midi.CancelBulkReceive();
}

// The device lists can change between the check at start-up and the opening: on JACK
// the port this program opens joins the other direction's list, ahead of the unit's.
// The editor's output and pedal edit's input open on the stored devices by name; a
// device that went away opens nothing.
TEST(OpeningPorts, FindTheStoredDevicesAgainByName) {
    struct Case {
        const char* what;
        std::vector<LoopbackDevice> inputs, outputs;
        bool opens;
        int16_t wantIn, wantOut;
    };
    const std::vector<Case> cases{
        {"own ports ahead",
         {{"Rigwright-01:Rigwright Out", 0}, {"Unit In"}},
         {{"Rigwright:Rigwright In", 0}, {"Soft Synth", 0}, {"Unit Out"}},
         true,
         1,
         2},
        {"the list as it was", {{"Unit In"}}, {{"Soft Synth", 0}, {"Unit Out"}}, true, 0, 1},
        {"the unit went away", {{"Other In"}}, {{"Soft Synth", 0}}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshTransport p;
        p.in.devices = {{"Unit In"}};
        p.out.devices = {{"Soft Synth", 0}, {"Unit Out"}};
        MidiSettings& st = p.m.Settings();
        p.m.CheckMidiSettings();
        ASSERT_EQ(st.MidiInPortID, 0);
        ASSERT_EQ(st.MidiOutPortID, 1);
        p.in.devices = c.inputs;
        p.out.devices = c.outputs;
        bool on = true;
        p.m.SetGTUpdateMode(on, FormatGT6);
        EXPECT_EQ(on, c.opens);
        bool edit = true;
        const cPatch::Bytes data{};
        p.m.SetGTEditMode(edit, data, FormatGT6);
        EXPECT_EQ(edit, c.opens);
        EXPECT_EQ(p.in.IsOpen() && p.in.DeviceName() == "Unit In", c.opens);
        EXPECT_EQ(p.out.IsOpen() && p.out.DeviceName() == "Unit Out", c.opens);
        EXPECT_EQ(st.MidiInPortID, c.wantIn);
        EXPECT_EQ(st.MidiOutPortID, c.wantOut);
        EXPECT_EQ(st.MidiOutPortName, "Unit Out") << "the setting is kept";
    }
}

// Said once for the sends on the way, and at every command that needs the port.
TEST_F(TransportTest, APortThatWillNotOpenIsSaidAndLeavesTheStatusBarAlone) {
    out.refuseOpen = true;
    in.refuseOpen = true;
    midi.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    midi.QueueDT1(0x0B000100, kZeros4, 0, 3, 6);
    midi.SendLive(0x0B000200, 5, 6);
    clock.AdvanceByMs(500);
    EXPECT_EQ(host.wontOpen, std::vector<std::string>{"out Unit Out"});
    EXPECT_FALSE(midi.OpenMidiOut());
    EXPECT_FALSE(midi.OpenMidiIn());
    EXPECT_EQ(host.wontOpen,
              (std::vector<std::string>{"out Unit Out", "out Unit Out", "in Unit In"}));
    EXPECT_TRUE(host.lost.empty());
    EXPECT_EQ(host.panel1, "");
    EXPECT_EQ(host.panel2, "");
}

} // namespace
} // namespace rw
