// Choosing the ports from the stored settings, and opening and closing them.

#include "TransportFixture.h"

namespace rw {
namespace {

const std::vector<uint8_t> kZeros4(4, 0);

// A transport between loopback ports, for checking the stored ports against devices.
struct PortCheck {
    ManualScheduler s;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost h;
    MidiTransport m{s, in, out, h};
};

TEST(CheckMidiSettings, RepairsStoredPorts) {
    struct Case {
        const char* what;
        int16_t inId;
        std::string inName;
        int16_t outId;
        std::string outName;
        int16_t wantIn;
        std::string wantInName;
        int16_t wantOut;
        std::string wantOutName;
        std::vector<std::string> missing; // what start-up says is not there
    };
    const std::vector<Case> cases{
        {"index 1 with device A's name finds device 0", 1, "A", 1, "Port", 0, "A", 1, "Port", {}},
        // The unit is switched off: its ports stay chosen, to be found when it is on.
        {"a name no device has is kept",
         0,
         "Gone",
         1,
         "Gone",
         0,
         "Gone",
         1,
         "Gone",
         {"in Gone, out Gone"}},
        {"no output stored takes the first device port",
         0,
         "A",
         NoMidiPort,
         "",
         0,
         "A",
         1,
         "Port",
         {}},
        {"an index past the list is found by its name", 2, "B", 2, "x", 1, "B", 2, "x", {"out x"}},
        {"an index past the list without a name takes the first device",
         2,
         "",
         2,
         "",
         0,
         "A",
         1,
         "Port",
         {}},
        {"the name search covers software outputs too", 0, "A", 1, "Synth", 0, "A", 0, "Synth", {}},
        {"a confirmed port stays", 1, "B", 0, "Synth", 1, "B", 0, "Synth", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortCheck p;
        auto& [s, in, out, h, m] = p;
        in.devices = {{"A"}, {"B"}};
        out.devices = {{"Synth", 0}, {"Port"}};
        auto& st = m.Settings();
        st.MidiInPortID = c.inId;
        st.MidiInPortName = c.inName;
        st.MidiOutPortID = c.outId;
        st.MidiOutPortName = c.outName;
        m.CheckMidiSettings();
        EXPECT_EQ(st.MidiInPortID, c.wantIn);
        EXPECT_EQ(st.MidiInPortName, c.wantInName);
        EXPECT_EQ(st.MidiOutPortID, c.wantOut);
        EXPECT_EQ(st.MidiOutPortName, c.wantOutName);
        if (c.missing.empty()) {
            EXPECT_EQ(out.DeviceIndex(), c.wantOut);
        }
        EXPECT_EQ(h.missing, c.missing);
        EXPECT_FALSE(in.IsOpen() || out.IsOpen()); // the check opens nothing
    }
}

// A first run takes, for the input as for the output, the first port that leads to a
// device: the sequencer's software through port usually comes first.
TEST(CheckMidiSettings, FirstRunInputSkipsSoftwarePorts) {
    struct Case {
        const char* what;
        std::vector<LoopbackDevice> inputs;
        int16_t wantIn;
        std::string wantInName;
    };
    const std::vector<Case> cases{
        {"through port first", {{"Midi Through", 0}, {"Unit In"}}, 1, "Unit In"},
        {"device port first", {{"Unit In"}, {"Midi Through", 0}}, 0, "Unit In"},
        {"only software ports", {{"Midi Through", 0}}, NoMidiPort, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PortCheck p;
        p.in.devices = c.inputs;
        p.out.devices = {{"Midi Through", 0}, {"Unit Out"}};
        MidiTransport& m = p.m;
        m.CheckMidiSettings();
        EXPECT_EQ(m.Settings().MidiInPortID, c.wantIn);
        EXPECT_EQ(m.Settings().MidiInPortName, c.wantInName);
        EXPECT_EQ(m.Settings().MidiOutPortID, 1);
    }
}

TEST(CheckMidiSettings, NoDevicesLeaveBothPortsNone) {
    ManualScheduler s;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost h;
    out.devices = {{"Synth", 0}};
    MidiTransport m(s, in, out, h);
    m.CheckMidiSettings();
    EXPECT_EQ(m.Settings().MidiInPortID, NoMidiPort);
    EXPECT_EQ(m.Settings().MidiOutPortID, NoMidiPort);
    EXPECT_EQ(h.missing, std::vector<std::string>{"none"}) << "said once, at start-up";
    EXPECT_FALSE(m.OpenMidiIn());
    EXPECT_FALSE(m.OpenMidiOut());
    EXPECT_EQ(h.missing.size(), 1u);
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
        PortCheck p;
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

TEST_F(TransportTest, AnOpenPortStaysOpenWhenTheListMovesUnderIt) {
    ASSERT_TRUE(midi.OpenMidiOut());
    out.devices.insert(out.devices.begin(), {"Rigwright:Rigwright In", 0});
    ASSERT_TRUE(midi.OpenMidiOut());
    EXPECT_EQ(out.opens, 1);
    EXPECT_EQ(out.closes, 0);
}

TEST_F(TransportTest, OpeningTheSameDeviceAgainKeepsItOpenAnotherIsClosedFirst) {
    ASSERT_TRUE(midi.OpenMidiOut());
    ASSERT_TRUE(midi.OpenMidiOut());
    EXPECT_EQ(out.opens, 1);
    EXPECT_EQ(out.closes, 0);
    midi.Settings().MidiOutPortID = 0;
    ASSERT_TRUE(midi.OpenMidiOut());
    EXPECT_EQ(out.closes, 1);
    EXPECT_EQ(out.opens, 2);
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

TEST_F(TransportTest, ClosingWithoutAPortClearsThePanels) {
    ASSERT_TRUE(midi.OpenMidiOut());
    ASSERT_TRUE(midi.OpenMidiIn());
    midi.Settings().MidiOutPortID = NoMidiPort;
    midi.Settings().MidiInPortID = NoMidiPort;
    midi.CloseMidiOut();
    midi.CloseMidiIn();
    EXPECT_EQ(host.panel1, "");
    EXPECT_EQ(host.panel2, "");
    EXPECT_TRUE(out.IsOpen()); // the port itself is left alone
}

} // namespace
} // namespace rw
