// A plug-in run end to end over a JACK server on the dummy driver: its values and
// messages reach a simulated unit through real MIDI ports, and the unit's EXP pedal
// reaches the plug-in while its Setup is under way. And a launch that hangs in a plug-in
// at start-up, run in a child process on the same server, starts afresh and still
// reaches the unit.

#include <poll.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "../librarian/Fixtures.h"
#include "../platform/QtApp.h"
#include "DuringSetup.h"
#include "JackServer.h"
#include "JackUnit.h"
#include "PlugInFolder.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "midi/MidiTransport.h"
#include "patchdata/AddressMap.h"
#include "platform/JackMidiOut.h"
#include "platform/MessageBox.h"
#include "platform/MidiQtScheduler.h"
#include "platform/MidiRtPorts.h"
#include "platform/RegistryStore.h"
#include "plugins/PlugInHost.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

namespace rw {
namespace {

// A GT-6 stand-in on the JACK server and a transport on real JACK ports.
struct JackRig {
    explicit JackRig(MDI& host) : midi(clock, in, out, host) {}
    JackUnit unit{FormatGT6, "unit"};
    MidiQtScheduler clock;
    MidiRtIn in{MidiApi::Jack};
    MidiRtOut out{MidiApi::Jack};
    MidiTransport midi;
};

// The child launch's plug-in folder; its server is the parent's, by the environment.
constexpr char ChildFolder[] = "RIGWRIGHT_TEST_JACK_CHILD_PLUGINS";
// Set by the child's first launch for the one started afresh in its place.
constexpr char ChildAfresh[] = "RIGWRIGHT_TEST_JACK_CHILD_AFRESH";

class JackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServer::Installed()) GTEST_SKIP() << "jackd is not installed";
        if (!qEnvironmentVariableIsSet(ChildFolder)) {
            server = std::make_unique<JackServer>();
            ASSERT_TRUE(server->Running()) << "jackd did not come up";
        }
        test::NeedModelData();
        // The main window's own ports are the program's: its JACK output among them.
        qputenv("RIGWRIGHT_MIDI_API", "jack");
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
        mdi = std::make_unique<MDI>(*store);
        mdi->resize(1400, 1000);
        mdi->show();
        previous = SetMessageHandler([](const Message&) { return MsgAnswer::Ok; });
    }
    void TearDown() override {
        if (!mdi) return;
        mdi->Area()->closeAllSubWindows();
        SetMessageHandler(previous);
        DocumentWindows().Syx = nullptr;
        mdi.reset();
        qunsetenv("RIGWRIGHT_MIDI_API");
        BufferState = BufferIdle;
    }

    // Two GT-6 patches in a librarian window sending on midi, whose output is the first
    // port that leads to a device: unit's. None when that is another port.
    SyxForm* OpenOnUnit(MidiTransport& midi, const JackUnit& unit) {
        midi.Settings().MidiOutPortID = NoMidiPort;
        midi.CheckMidiSettings();
        if (midi.Settings().MidiOutPortName != unit.InputName()) return nullptr;
        InstallSyxForms(mdi->Area(), &midi);
        return OpenSet(test::SetOf(6, {{0, 0}, {0, 1}}));
    }

    // The set file opened in a librarian window of its own.
    SyxForm* OpenSet(const Bytes& set) {
        const QString path = dir.filePath("set.syx");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return nullptr;
        f.write(reinterpret_cast<const char*>(set.data()), qint64(set.size()));
        f.close();
        OpenDocument(path, path, false, DocumentByName, false);
        return qobject_cast<SyxForm*>(SyxForms.Windows().value(0));
    }

    std::unique_ptr<JackServer> server;
    QTemporaryDir dir;
    test::PlugInFolder plugIns;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    MessageHandler previous;
};

TEST_F(JackTest, APlugInRunReachesTheUnitAndTheUnitsPedalReachesThePlugIn) {
    JackRig rig(*mdi);
    JackUnit& unit = rig.unit;
    MidiRtIn& in = rig.in;
    MidiTransport& midi = rig.midi;
    QObject::connect(&in, &MidiRtIn::Message, [&] { midi.ProcessMidiInput(); });
    auto& st = midi.Settings();
    st.MidiOutPortID = NoMidiPort; // the first port that leads to a device: the unit's
    st.MidiInPortID = 0;
    st.MidiInPortName = unit.OutputName();
    midi.CheckMidiSettings();
    ASSERT_EQ(st.MidiOutPortName, unit.InputName());
    ASSERT_EQ(st.MidiInPortName, unit.OutputName());
    InstallSyxForms(mdi->Area(), &midi);

    SyxForm* form = OpenSet(test::SetOf(6, {{0, 0}}));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, 0));
    const auto accepted = [&] { return unit.With([](SimulatedUnit& u) { return u.Accepted(); }); };
    ASSERT_TRUE(RunUntil([&] { return accepted() == 23; }, 10000))
        << "the selected patch: " << accepted() << " "
        << unit.With([](SimulatedUnit& u) { return u.Rejected(); });

    const QString tool = plugIns.Add("patch_tool", "tool.so");
    PlugInHost host(*mdi, midi);
    host.LoadPlugIns(plugIns.Path());
    test::TakeLog(tool);
    test::SetActions(tool, {"send 0x0B000120 -31768 6", "sendex 0x0B000200 0102037f40 6",
                            "gtedit on 6", "signal"});
    test::DuringSetup pedal(tool, [&] {
        // What the unit sends before the program's input is connected goes nowhere.
        EXPECT_TRUE(RunUntil([&] { return unit.OutputHeard(); }, 30000));
        unit.Send(SimulatedUnit::ControlChange(7, 42));
        QStringList log;
        const auto got = [&] {
            log += test::TakeLog(tool);
            return log.contains("EditValue 42");
        };
        EXPECT_TRUE(RunUntil(got, 10000))
            << "the EXP pedal during Setup: " << log.join(", ").toStdString();
    });
    host.mnuAddIn_Click(1);

    // The live value, the message, and pedal edit's switches (two and ten) all arrive.
    ASSERT_TRUE(RunUntil([&] { return accepted() == 23 + 2 + 11; }, 10000)) << accepted();
    unit.With([](SimulatedUnit& u) {
        EXPECT_EQ(u.Rejected(), 0);
        EXPECT_EQ(u.At(0x0B000120), 0x07);
        EXPECT_EQ(u.At(0x0B000121), 0x68);
        const std::vector<int> message{u.At(0x0B000200), u.At(0x0B000201), u.At(0x0B000202),
                                       u.At(0x0B000203), u.At(0x0B000204)};
        EXPECT_EQ(message, (std::vector<int>{0x01, 0x02, 0x03, 0x7F, 0x40}));
        return 0;
    });
    bool off = false;
    midi.SetGTEditMode(off, std::vector<uint8_t>(PatchDataSize, 0), FormatGT6);
}

TEST_F(JackTest, WhatTheUnitCantTakeIsRefusedAndTheNextClickStillReachesIt) {
    JackRig rig(*mdi);
    JackUnit& unit = rig.unit;
    MidiTransport& midi = rig.midi;
    SyxForm* form = OpenOnUnit(midi, unit);
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, 0));
    const auto accepted = [&] { return unit.With([](SimulatedUnit& u) { return u.Accepted(); }); };
    ASSERT_TRUE(RunUntil([&] { return accepted() == 23; }, 10000)) << accepted();
    const cPatch::Bytes first = form->OnePatch(1)->Patch();
    const uint8_t sys1 = form->SysData(1);

    const QString tool = plugIns.Add("patch_tool", "tool.so");
    PlugInHost host(*mdi, midi);
    host.LoadPlugIns(plugIns.Path());
    test::SetActions(tool, {"data 20 255", "data 20 300", "setsys 1 0xF7", "send 0x0B00FF7F 5 6",
                            "send 0x0B000120 200 6", "sendex 0x0B008080 01 6",
                            "sendex 0x0B000120 80f7f0ff01 6", "sendsize 0x0B000200 200000 6",
                            "send 0x0B000130 0x11 6"});
    test::TakeLog(tool);
    host.mnuAddIn_Click(1);
    const QStringList log = test::TakeLog(tool);
    EXPECT_EQ(
        log.mid(6, 9),
        (QStringList{"data 20 255: refused", "data 20 300: refused", "setsys 1 0xF7: refused",
                     "send 0x0B00FF7F 5 6: refused", "send 0x0B000120 200 6: refused",
                     "sendex 0x0B008080 01 6: refused", "sendex 0x0B000120 80f7f0ff01 6: refused",
                     "sendsize: refused", "send 0x0B000130 0x11 6: ok"}));
    EXPECT_EQ(form->OnePatch(1)->Patch(), first) << "nothing of it in the set";
    EXPECT_EQ(form->SysData(1), sys1);
    EXPECT_FALSE(form->SaveStatus()) << "nothing to save to the file";

    // The value that can go goes; then the next patch clicked reaches the unit whole.
    ASSERT_TRUE(RunUntil([&] { return accepted() == 24; }, 10000)) << accepted();
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.At(0x0B000130); }), 0x11);
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, 1));
    ASSERT_TRUE(RunUntil([&] { return accepted() == 24 + 23; }, 10000)) << accepted();
    const cPatch::Bytes second = form->OnePatch(2)->Patch();
    unit.With([&](SimulatedUnit& u) {
        EXPECT_EQ(u.Rejected(), 0) << "nothing malformed arrived";
        EXPECT_EQ(u.At(0x0B007F7F), -1) << "no address cut down to another";
        EXPECT_EQ(u.PatchAt(EditBuffer(FormatGT6)), second);
        return 0;
    });
}

// A plug-in that floods the unit as a hostile one may, 100 000 values and 2 000 messages
// of 2 036 bytes (28 minutes at the wire), on the program's own ports: a click a second
// after its run has its patch whole in the unit within two seconds.
TEST_F(JackTest, AClickASecondAfterAFloodingPlugInsRunReachesTheUnitWithinTwoSeconds) {
    JackUnit unit{FormatGT6, "unit"};
    MidiTransport& midi = mdi->Midi();
    SyxForm* form = OpenOnUnit(midi, unit);
    ASSERT_NE(form, nullptr);
    const auto plays = [&](int patch) {
        const auto sent = form->OnePatch(patch)->Patch();
        return unit.With([&](SimulatedUnit& u) { return u.PatchAt(EditBuffer(FormatGT6)); }) ==
               sent;
    };
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, 0));
    ASSERT_TRUE(RunUntil([&] { return plays(1); }, 10000));

    const QString tool = plugIns.Add("patch_tool", "tool.so");
    PlugInHost host(*mdi, midi);
    host.LoadPlugIns(plugIns.Path());
    // The values first, and the long messages first.
    const QString values = "sendmany 0x0B000000 100000 6";
    const QString messages = "sendexmany 0x0B000200 2000 2036 6";
    int patch = 1;
    for (const QStringList& actions :
         {QStringList{values, messages}, QStringList{messages, values}}) {
        SCOPED_TRACE(actions.join(", ").toStdString());
        test::SetActions(tool, actions);
        test::TakeLog(tool);
        QElapsedTimer run;
        run.start();
        host.mnuAddIn_Click(1);
        const qint64 runMs = run.elapsed();
        const QStringList log = test::TakeLog(tool).filter("taken");
        RunUntil([] { return false; }, 1000);

        patch = 3 - patch;
        QElapsedTimer click;
        click.start();
        QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, patch - 1));
        const bool reached = RunUntil([&] { return plays(patch); }, 10000);
        const qint64 clickMs = click.elapsed();
        EXPECT_TRUE(reached) << log.join(", ").toStdString();
        EXPECT_LE(clickMs, 2000) << log.join(", ").toStdString();
        std::printf("flood run %lld ms (%s); the click's patch whole in the unit %lld ms after "
                    "it\n",
                    static_cast<long long>(runMs), qPrintable(log.join(", ")),
                    static_cast<long long>(clickMs));
        RecordProperty("click_after_flood_ms_" + std::to_string(patch), int(clickMs));
    }
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
}

// The child: its ports open on the parent's unit, a JACK output of the program's own
// among them, it hangs in a plug-in's start-up question and is started afresh; the launch
// in its place clicks the first patch and ends, its clients closed, once the parent
// closes its input.
TEST_F(JackTest, DISABLED_ChildLaunchOnTheServer) {
    // The parent's unit, not one of its own.
    MidiQtScheduler clock;
    MidiRtIn in{MidiApi::Jack};
    MidiRtOut out{MidiApi::Jack};
    MidiTransport midi(clock, in, out, *mdi);
    auto& st = midi.Settings();
    st.MidiOutPortID = NoMidiPort;
    st.MidiInPortID = 0;
    st.MidiInPortName = "unit-out:out";
    midi.CheckMidiSettings();
    ASSERT_EQ(st.MidiOutPortName, "unit-in:in");
    const QString folder = qEnvironmentVariable(ChildFolder);
    if (!qEnvironmentVariableIsSet(ChildAfresh)) {
        JackMidiOut own;
        own.SetDeviceIndex(0); // connects, and so lists the server's ports
        for (int i = 0; i < own.DeviceCount() && !own.IsOpen(); ++i) {
            own.SetDeviceIndex(i);
            if (own.DeviceName() == "unit-in:in") own.Open();
        }
        ASSERT_TRUE(own.IsOpen());
        qputenv(ChildAfresh, "1");
        PlugInHost host(*mdi, midi);
        host.LoadPlugIns(folder, std::chrono::milliseconds(300));
        FAIL() << "the hung plug-in came back";
    }
    PlugInHost host(*mdi, midi);
    host.LoadPlugIns(folder);
    InstallSyxForms(mdi->Area(), &midi);
    SyxForm* form = OpenSet(test::SetOf(6, {{0, 0}}));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, 0));
    std::printf("clicked\n");
    std::fflush(stdout);
    RunUntil(
        [] {
            pollfd in{0, POLLIN, 0};
            return poll(&in, 1, 0) == 1;
        },
        60000);
}

// The old launch's JACK clients leave the server before the new one connects: on a
// server that waits for every client's cycle, one that vanished holds up the rest, and
// the new launch's connection waits for ever.
TEST_F(JackTest, AfterARestartForAHungPlugInAClickReachesTheUnit) {
    JackUnit unit{FormatGT6, "unit"};
    plugIns.Add("hangs", "slow.so");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ChildFolder, plugIns.Path());
    env.remove(ChildAfresh);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=JackTest.DISABLED_ChildLaunchOnTheServer"});
    ASSERT_TRUE(child.waitForStarted(30000));
    const auto accepted = [&] { return unit.With([](SimulatedUnit& u) { return u.Accepted(); }); };
    const bool reached = RunUntil([&] { return accepted() == 23; }, 30000);
    child.closeWriteChannel();
    // A child stuck on the server is ended by its process id, the one this test started.
    if (!child.waitForFinished(30000)) child.kill();
    child.waitForFinished(30000);
    const QByteArray output = child.readAll();
    EXPECT_TRUE(reached) << "the patch after the restart: " << accepted() << "\n"
                         << output.toStdString();
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
}

} // namespace
} // namespace rw
