// The program's ports: without a MIDI system they are empty and the program runs on; over
// a JACK server on the dummy driver whole patches reach a simulated unit, a bulk dump
// from it is received whole, and MIDI works again after the unit's ports or the server
// went away and came back.

#include "platform/MidiRtPorts.h"
#include "JackServer.h"
#include "JackUnit.h"
#include "QtApp.h"
#include "RecordingHost.h"
#include "midi/MidiTransport.h"
#include "patchdata/AddressMap.h"
#include "platform/MidiQtScheduler.h"
#include "platform/ProgramMidiPorts.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace rw {
namespace {

// The program's side: its ports and Qt timers around the transport.
struct Program {
    explicit Program(MidiApi api) : ports(api), in(ports.In()), out(ports.Out()) {
        QObject::connect(&ports.Arrivals(), &MidiRtIn::Message,
                         [this] { midi.ProcessMidiInput(); });
    }
    MidiQtScheduler clock;
    ProgramMidiPorts ports;
    IMidiIn& in;
    IMidiOut& out;
    RecordingHost host;
    MidiTransport midi{clock, in, out, host};
};

TEST(MidiRtPorts, WithoutAnAlsaSequencerThereAreNoDevicesAndNothingFails) {
    if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has a sequencer";
    TestApp();
    Program p(MidiApi::Alsa);
    EXPECT_EQ(p.in.DeviceCount(), 0);
    EXPECT_EQ(p.out.DeviceCount(), 0);
    p.out.Open();
    EXPECT_FALSE(p.out.IsOpen());
    EXPECT_FALSE(p.out.SendSysEx(MidiMessage{0xF0, 0xF7}));
    p.midi.Settings().MidiInPortID = 0;
    p.midi.Settings().MidiOutPortID = 0;
    p.midi.CheckMidiSettings();
    EXPECT_EQ(p.midi.Settings().MidiInPortID, NoMidiPort);
    EXPECT_EQ(p.midi.Settings().MidiOutPortID, NoMidiPort);
    EXPECT_FALSE(p.midi.OpenMidiIn());
}

class JackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServer::Installed()) GTEST_SKIP() << "jackd is not installed";
        server_ = std::make_unique<JackServer>();
        ASSERT_TRUE(server_->Running()) << "jackd did not come up";
        TestApp();
    }
    std::unique_ptr<JackServer> server_;
};

int Accepted(JackUnit& unit) {
    return unit.With([](SimulatedUnit& u) { return u.Accepted(); });
}

cPatch PatchOf(int model) {
    cPatch p;
    p.PatchFormat(static_cast<int16_t>(model));
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>((i * 5 + model) & 0x7F));
    return p;
}

TEST_F(JackTest, AWholePatchOfEachModelArrivesInTheEditBuffer) {
    for (int model : {FormatGT3, FormatGT5, FormatGT6}) {
        SCOPED_TRACE(model);
        JackUnit unit(model, "unit" + std::to_string(model));
        Program p(MidiApi::Jack);
        auto& st = p.midi.Settings();
        st.MidiOutPortID = NoMidiPort; // the first port that leads to a device: the unit's
        p.midi.CheckMidiSettings();
        ASSERT_NE(st.MidiOutPortID, NoMidiPort);
        EXPECT_EQ(st.MidiOutPortName, unit.InputName());
        const cPatch patch = PatchOf(model);
        const uint32_t base = EditBuffer(model);
        if (model == FormatGT3) p.midi.SendGT3Patch(patch, base);
        if (model == FormatGT5) p.midi.SendGT5Patch(patch, base);
        if (model == FormatGT6) p.midi.SendGT6Patch(patch, base);
        const int blocks = model == FormatGT5 ? 6 : 23;
        ASSERT_TRUE(RunUntil(
            [&] { return unit.With([](SimulatedUnit& u) { return u.Accepted(); }) == blocks; },
            5000));
        unit.With([&](SimulatedUnit& u) {
            EXPECT_EQ(u.Rejected(), 0);
            const auto held = u.PatchAt(base);
            const auto sent = patch.Patch();
            EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + PatchBytes(model), held.begin()));
            return 0;
        });
        EXPECT_TRUE(RunUntil([&] { return !p.out.IsOpen(); }, 3000)); // closed after 750 ms
    }
}

TEST_F(JackTest, ABulkDumpFromTheUnitIsReceivedWhole) {
    JackUnit unit(FormatGT6, "unit");
    std::vector<uint8_t> expected;
    unit.With([&](SimulatedUnit& u) {
        for (int bank = 0; bank < UserBanks(FormatGT6); ++bank) {
            for (int num = 0; num < PatchesPerBank(FormatGT6); ++num) {
                cPatch patch = PatchOf(FormatGT6);
                patch.Data(0, static_cast<uint8_t>(bank));
                patch.Data(1, static_cast<uint8_t>(num));
                u.StorePatch(UserPatchBase(FormatGT6, bank, num), patch);
            }
        }
        const std::vector<uint8_t> system(100, 0x21);
        for (uint32_t k = 0; k < 8; ++k) u.StoreArea(0x02000000 + k * 0x100, system);
        for (const auto& t : u.BulkDump())
            expected.insert(expected.end(), t.message.begin(), t.message.end());
        return 0;
    });
    Program p(MidiApi::Jack);
    auto& st = p.midi.Settings();
    st.MidiInPortID = 0;
    st.MidiInPortName = unit.OutputName();
    p.midi.CheckMidiSettings();
    ASSERT_EQ(st.MidiInPortName, unit.OutputName());
    ASSERT_TRUE(p.midi.OpenMidiIn());
    ASSERT_TRUE(RunUntil([&] { return unit.OutputHeard(); }, 30000));
    std::thread sender([&] { unit.SendDump(20000, 2000, 20); });
    const bool done = RunUntil([&] { return !p.host.documents.empty(); }, 30000);
    sender.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(p.host.documents[0].size(), expected.size());
    EXPECT_EQ(p.host.documents[0], expected);
    EXPECT_FALSE(p.in.IsOpen());
}

TEST_F(JackTest, PedalControlChangesFromTheUnitDriveTheTarget) {
    JackUnit unit(FormatGT6, "unit");
    Program p(MidiApi::Jack);
    RecordingPedalTarget target;
    p.host.target = &target;
    auto& st = p.midi.Settings();
    st.MidiInPortID = 0;
    st.MidiInPortName = unit.OutputName();
    p.midi.CheckMidiSettings();
    bool on = true;
    p.midi.SetGTEditMode(on, std::vector<uint8_t>(PatchDataSize, 0), FormatGT6);
    ASSERT_TRUE(on);
    // What the unit sends before the program's input is connected goes nowhere.
    ASSERT_TRUE(RunUntil([&] { return unit.OutputHeard(); }, 30000));
    unit.Send(SimulatedUnit::ControlChange(7, 42));
    ASSERT_TRUE(RunUntil([&] { return !target.calls.empty(); }, 30000));
    unit.Send(SimulatedUnit::ControlChange(80, 127));
    unit.Send(SimulatedUnit::ControlChange(80, 0));
    ASSERT_TRUE(RunUntil([&] { return target.calls.size() == 2; }, 30000));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"value 42", "forwards"}));
}

// A plug-in may queue a message longer than the JACK output takes in one go: it is refused
// at once, said with its length, and does not hold up what comes after it.
TEST_F(JackTest, AMessageLongerThanTheJackOutputTakesIsRefusedAndWhatFollowsGoes) {
    JackUnit unit(FormatGT6, "unit");
    Program p(MidiApi::Jack);
    p.midi.Settings().MidiOutPortID = NoMidiPort;
    p.midi.CheckMidiSettings();
    ASSERT_EQ(p.midi.Settings().MidiOutPortName, unit.InputName());
    const std::vector<uint8_t> data(4100, 0);
    p.midi.QueueDT1(0x0B000000, data, 0, 4099, FormatGT6);
    p.midi.QueueDT1(0x0B000100, data, 0, 3, FormatGT6);
    ASSERT_TRUE(RunUntil([&] { return !unit.Received().empty(); }, 3000));
    EXPECT_EQ(unit.Received().front().size(), 16u);
    EXPECT_EQ(p.host.tooLong, std::vector<std::size_t>{4112});
    EXPECT_TRUE(p.host.lost.empty());
    EXPECT_LT(p.out.LongestMessage(), 4112u);
    EXPECT_FALSE(p.out.SendSysEx(std::vector<uint8_t>(4112, 0)));
}

TEST_F(JackTest, AfterTheUnitsPortsOrTheServerWentAwayAndCameBackTheNextPatchArrives) {
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "the server stopped" : "the unit's ports went away");
        auto unit = std::make_unique<JackUnit>(FormatGT6, "unit");
        Program p(MidiApi::Jack);
        auto& st = p.midi.Settings();
        st.MidiOutPortID = NoMidiPort;
        p.midi.CheckMidiSettings();
        ASSERT_EQ(st.MidiOutPortName, unit->InputName());
        const uint32_t edit = EditBuffer(FormatGT6);
        cPatch patch = PatchOf(FormatGT6);
        p.midi.SendGT6Patch(patch, edit);
        ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) >= 5; }, 5000));

        // Gone while the patch is going out: told once, the rest dropped. (The unit's own
        // ports go first: the test's client cannot close them once the server is gone.)
        unit.reset();
        if (server) server_.reset();
        ASSERT_TRUE(RunUntil([&] { return !p.host.lost.empty(); }, 3000));
        // The server stops just after the unit's ports went: told as either.
        ASSERT_EQ(p.host.lost.size(), 1u);
        if (!server || p.host.lost.front() != "stopped out unit-in:in") {
            EXPECT_EQ(p.host.lost.front(), "out unit-in:in");
        }
        EXPECT_EQ(p.midi.SysExQueueCount(), 0);
        EXPECT_FALSE(p.out.IsOpen());
        p.midi.SendGT6Patch(patch, edit); // nothing to send it to: nothing more is said
        EXPECT_EQ(p.host.lost.size(), 1u);

        if (server) {
            server_ = std::make_unique<JackServer>();
            ASSERT_TRUE(server_->Running());
            // A click before the unit is back: the program's clients of the stopped server
            // go here, before the test's own unit makes clients of this process anew.
            p.midi.SendGT6Patch(patch, edit);
            EXPECT_EQ(p.host.lost.size(), 1u);
        }
        unit = std::make_unique<JackUnit>(FormatGT6, "unit");
        patch.Data(20, 0x55);
        p.midi.SendGT6Patch(patch, edit);
        ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) == 23; }, 5000));
        unit->With([&](SimulatedUnit& u) {
            EXPECT_EQ(u.Rejected(), 0);
            EXPECT_EQ(u.PatchAt(edit), patch.Patch());
            return 0;
        });
        EXPECT_EQ(p.host.lost.size(), 1u);
    }
}

// The unit switched off and straight on again while the output is open: its new port has
// the old one's name but is connected to nothing. The output sees that at once, and the
// next patch finds the port afresh and arrives whole, each of ten times, also when the
// unit came back just before it.
TEST_F(JackTest, AQuickSwitchOffAndOnIsSeenAtOnceAndTheNextPatchArrivesWhole) {
    auto unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    Program p(MidiApi::Jack);
    auto& st = p.midi.Settings();
    st.MidiOutPortID = NoMidiPort;
    p.midi.CheckMidiSettings();
    ASSERT_EQ(st.MidiOutPortName, unit->InputName());
    const uint32_t edit = EditBuffer(FormatGT6);
    cPatch patch = PatchOf(FormatGT6);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        patch.Data(20, static_cast<uint8_t>(round));
        p.midi.SendGT6Patch(patch, edit);
        ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) == 23; }, 30000)) << Accepted(*unit);
        ASSERT_TRUE(p.out.IsOpen()) << "within its idle time";
        const std::size_t opens = p.host.opened.size();
        unit.reset();
        unit = std::make_unique<JackUnit>(FormatGT6, "unit");
        // Gone, unless the port watch has found it so already and connected afresh.
        EXPECT_TRUE(RunUntil([&] { return p.out.Gone() || p.host.opened.size() > opens; }, 30000));
        patch.Data(21, static_cast<uint8_t>(round));
        p.midi.SendGT6Patch(patch, edit);
        ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) == 23; }, 30000)) << Accepted(*unit);
        unit->With([&](SimulatedUnit& u) {
            EXPECT_EQ(u.Rejected(), 0);
            EXPECT_EQ(u.PatchAt(edit), patch.Patch());
            return 0;
        });
        EXPECT_FALSE(p.host.behind);
        unit.reset();
        unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    }
}

} // namespace
} // namespace rw
