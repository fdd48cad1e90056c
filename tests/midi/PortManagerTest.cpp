// Choosing the ports from the stored settings, opening and closing them, connecting
// afresh, and what the ports tell the parts that use them.

#include "PartFixtures.h"

namespace rw {
namespace {

// Ports of their own, for checking the stored ports against devices.
struct PortCheck {
    ManualScheduler s;
    LoopbackMidiIn in;
    LoopbackMidiOut out;
    RecordingHost h;
    MidiSettings st;
    PortManager m{s, in, out, h, st};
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
        auto& [s, in, out, h, st, m] = p;
        in.devices = {{"A"}, {"B"}};
        out.devices = {{"Synth", 0}, {"Port"}};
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
        p.m.CheckMidiSettings();
        EXPECT_EQ(p.st.MidiInPortID, c.wantIn);
        EXPECT_EQ(p.st.MidiInPortName, c.wantInName);
        EXPECT_EQ(p.st.MidiOutPortID, 1);
    }
}

TEST(CheckMidiSettings, NoDevicesLeaveBothPortsNone) {
    PortCheck p;
    auto& [s, in, out, h, st, m] = p;
    out.devices = {{"Synth", 0}};
    m.CheckMidiSettings();
    EXPECT_EQ(st.MidiInPortID, NoMidiPort);
    EXPECT_EQ(st.MidiOutPortID, NoMidiPort);
    EXPECT_EQ(h.missing, std::vector<std::string>{"none"}) << "said once, at start-up";
    EXPECT_FALSE(m.OpenInput());
    EXPECT_FALSE(m.OpenOutput(true));
    EXPECT_EQ(h.missing.size(), 1u);
}

TEST_F(PortManagerTest, AnOpenPortStaysOpenWhenTheListMovesUnderIt) {
    ASSERT_TRUE(ports.OpenOutput(true));
    out.devices.insert(out.devices.begin(), {"Rigwright:Rigwright In", 0});
    ASSERT_TRUE(ports.OpenOutput(true));
    EXPECT_EQ(out.opens, 1);
    EXPECT_EQ(out.closes, 0);
}

TEST_F(PortManagerTest, OpeningTheSameDeviceAgainKeepsItOpenAnotherIsClosedFirst) {
    ASSERT_TRUE(ports.OpenOutput(true));
    ASSERT_TRUE(ports.OpenOutput(true));
    EXPECT_EQ(out.opens, 1);
    EXPECT_EQ(out.closes, 0);
    settings.MidiOutPortID = 0;
    ASSERT_TRUE(ports.OpenOutput(true));
    EXPECT_EQ(out.closes, 1);
    EXPECT_EQ(out.opens, 2);
}

TEST_F(PortManagerTest, ClosingWithoutAPortClearsThePanels) {
    ASSERT_TRUE(ports.OpenOutput(true));
    ASSERT_TRUE(ports.OpenInput());
    settings.MidiOutPortID = NoMidiPort;
    settings.MidiInPortID = NoMidiPort;
    ports.CloseOutput();
    ports.CloseInput();
    EXPECT_EQ(host.panel1, "");
    EXPECT_EQ(host.panel2, "");
    EXPECT_TRUE(out.IsOpen()); // the port itself is left alone
}

TEST_F(PortManagerTest, ShowingTheListsConnectsAfreshWhereTheSystemWentAway) {
    ports.CheckMidiSettings();
    out.StopSystem();
    out.StartSystem();
    // The restarted system lists the unit first now.
    out.devices = {{"Unit Out"}, {"Soft Synth", 0}};
    ports.RenewMidiPorts();
    EXPECT_EQ(out.reconnects, 1);
    EXPECT_EQ(in.reconnects, 0) << "a port whose system stayed keeps its connection";
    EXPECT_EQ(settings.MidiOutPortID, 0);
    EXPECT_EQ(settings.MidiOutPortName, "Unit Out");
    EXPECT_TRUE(host.lost.empty()) << "nothing was under way";
    EXPECT_TRUE(ports.OpenOutput(true));
}

// Records what the ports tell a user, in order; says that something was under way, or
// held and not passed on, where the test says so.
struct RecordingUser : IOutputUser, IInputUser {
    std::vector<std::string> told;
    bool underWay = false;
    bool held = false;
    void OutputOpened() override { told.push_back("out opened"); }
    bool OutputLost(PortLoss why) override {
        told.push_back(why == PortLoss::Connection ? "out cut"
                       : why == PortLoss::System   ? "out stopped"
                                                   : "out gone");
        return underWay;
    }
    bool OutputClosedIdle() override {
        told.push_back("out closed idle");
        return held;
    }
    void Received(const MidiMessage& m) override {
        told.push_back("message of " + std::to_string(m.size()));
    }
    void InputLost() override { told.push_back("in lost"); }
    void InputOpening() override { told.push_back("in opening"); }
    void InputClosed() override { told.push_back("in closed"); }
};

// A loss is put to every user of the output, and told only where one of them had
// something under way; the port connects afresh at once where its device is there.
TEST_F(PortManagerTest, AnOutputLossIsPutToItsUsersAndToldWhereItCutSomethingOff) {
    const auto dropDevice = [](LoopbackMidiOut& o) { o.devices.pop_back(); };
    const struct {
        const char* what;
        std::function<void(LoopbackMidiOut&)> goAway;
        bool underWay;
        std::vector<std::string> told;
        std::vector<std::string> lost;
        bool openAgain;
    } cases[] = {
        {"a cut with nothing under way",
         [](LoopbackMidiOut& o) { o.CutConnection(); },
         false,
         {"out opened", "out cut", "out opened"},
         {},
         true},
        {"a cut under way",
         [](LoopbackMidiOut& o) { o.CutConnection(); },
         true,
         {"out opened", "out cut", "out opened"},
         {"cut out Unit Out"},
         true},
        {"the device gone under way",
         dropDevice,
         true,
         {"out opened", "out gone"},
         {"out Unit Out"},
         false},
        {"the MIDI system stopped under way",
         [](LoopbackMidiOut& o) { o.StopSystem(); },
         true,
         {"out opened", "out stopped"},
         {"stopped out Unit Out"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PortCheck p;
        auto& [s, in, out, h, st, m] = p;
        out.devices = {{"Soft Synth", 0}, {"Unit Out"}};
        st.MidiOutPortID = 1;
        st.MidiOutPortName = "Unit Out";
        RecordingUser first, second;
        first.underWay = c.underWay;
        m.AddOutputUser(first);
        m.AddOutputUser(second);
        ASSERT_TRUE(m.OpenOutput(false));
        ASSERT_TRUE(m.OpenOutput(false)); // open already: not opened afresh
        c.goAway(out);
        s.AdvanceByMs(PortWatchMs + 20);
        EXPECT_EQ(first.told, c.told);
        EXPECT_EQ(second.told, c.told);
        EXPECT_EQ(h.lost, c.lost);
        EXPECT_EQ(out.IsOpen(), c.openAgain);
        EXPECT_EQ(h.panel2, c.openAgain ? "Tx" : "");
    }
}

// The output closes after its idle time; one that held what it had not passed on went
// nowhere with it, which is told as a stall, and it connects afresh before it next opens.
TEST_F(PortManagerTest, AnIdleCloseAsksTheUsersWhetherWhatTheOutputHeldWentNowhere) {
    RecordingUser user;
    ports.AddOutputUser(user);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        user.told.clear();
        user.held = held;
        const int reconnects = out.reconnects;
        ASSERT_TRUE(ports.OpenOutput(false));
        ports.StartIdleClose();
        clock.AdvanceByMs(OutputIdleMs - 1);
        EXPECT_TRUE(out.IsOpen());
        clock.AdvanceByMs(1);
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(host.panel2, "");
        EXPECT_EQ(user.told, (std::vector<std::string>{"out opened", "out closed idle"}));
        EXPECT_EQ(host.lost,
                  held ? std::vector<std::string>{"stalled Unit Out"} : std::vector<std::string>{});
        ASSERT_TRUE(ports.OpenOutput(false));
        EXPECT_EQ(out.reconnects, reconnects + (held ? 1 : 0));
        ports.CloseOutput();
    }
}

// Every message that comes is handed to each user of the input, in order (an empty one to
// none); the users are told as it is about to open, closes and goes away.
TEST_F(PortManagerTest, TheInputsUsersAreHandedWhatComesAndToldWhatBecomesOfIt) {
    RecordingUser first, second;
    ports.AddInputUser(first);
    ports.AddInputUser(second);
    ASSERT_TRUE(ports.OpenInput());
    Deliver({0xF0, 0x41, 0xF7});
    Deliver({});
    Deliver({0xB0, 80});
    ports.CloseInput();
    EXPECT_FALSE(in.IsOpen());
    ASSERT_TRUE(ports.OpenInput());
    in.devices.erase(in.devices.begin());
    clock.AdvanceByMs(PortWatchMs + 20);
    const std::vector<std::string> told{"in opening", "message of 3", "message of 2",
                                        "in closed",  "in opening",   "in lost"};
    EXPECT_EQ(first.told, told);
    EXPECT_EQ(second.told, told);
    EXPECT_EQ(host.lost, std::vector<std::string>{"in Unit In"});
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(host.panel1, "");
}

} // namespace
} // namespace rw
