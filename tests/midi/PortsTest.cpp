// Choosing the ports from the stored settings, and opening and closing them.

#include "TransportFixture.h"

namespace rw {
namespace {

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
    };
    const std::vector<Case> cases{
        {"index 1 with device A's name finds device 0", 1, "A", 1, "Port", 0, "A", 1, "Port"},
        {"a name no device has becomes none", 0, "Gone", 1, "Gone", NoMidiPort, "", NoMidiPort, ""},
        {"no output stored takes the first device port", 0, "A", NoMidiPort, "", 0, "A", 1, "Port"},
        {"an index equal to the count is none: device 0 is taken", 2, "B", 2, "x", 0, "A", 1,
         "Port"},
        {"the name search covers software outputs too", 0, "A", 1, "Synth", 0, "A", 0, "Synth"},
        {"a confirmed port stays", 1, "B", 0, "Synth", 1, "B", 0, "Synth"},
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
        if (c.wantOut != NoMidiPort) {
            EXPECT_EQ(out.DeviceIndex(), c.wantOut);
        }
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
    EXPECT_FALSE(m.OpenMidiIn());
    EXPECT_FALSE(m.OpenMidiOut());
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

TEST_F(TransportTest, APortThatWillNotOpenLeavesTheStatusBarAlone) {
    out.refuseOpen = true;
    in.refuseOpen = true;
    EXPECT_FALSE(midi.OpenMidiOut());
    EXPECT_FALSE(midi.OpenMidiIn());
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
