// A plug-in run end to end over a JACK server on the dummy driver: its values and
// messages reach a simulated unit through real MIDI ports, and the unit's EXP pedal
// reaches the plug-in while its Setup is under way.

#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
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

class JackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServer::Installed()) GTEST_SKIP() << "jackd is not installed";
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->Running()) << "jackd did not come up";
        test::NeedModelData();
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
        BufferState = BufferIdle;
    }

    std::unique_ptr<JackServer> server;
    QTemporaryDir dir;
    test::PlugInFolder plugIns;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    MessageHandler previous;
};

TEST_F(JackTest, APlugInRunReachesTheUnitAndTheUnitsPedalReachesThePlugIn) {
    JackUnit unit(FormatGT6, "unit");
    MidiQtScheduler clock;
    MidiRtIn in(MidiApi::Jack);
    MidiRtOut out(MidiApi::Jack);
    MidiTransport midi(clock, in, out, *mdi);
    QObject::connect(&in, &MidiRtIn::Message, [&] { midi.ProcessMidiInput(); });
    auto& st = midi.Settings();
    st.MidiOutPortID = NoMidiPort; // the first port that leads to a device: the unit's
    st.MidiInPortID = 0;
    st.MidiInPortName = unit.OutputName();
    midi.CheckMidiSettings();
    ASSERT_EQ(st.MidiOutPortName, unit.InputName());
    ASSERT_EQ(st.MidiInPortName, unit.OutputName());
    InstallSyxForms(mdi->Area(), &midi);

    const QString path = dir.filePath("set.syx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const Bytes set = test::SetOf(6, {{0, 0}});
    f.write(reinterpret_cast<const char*>(set.data()), qint64(set.size()));
    f.close();
    OpenDocument(path, path, false, DocumentByName, false);
    auto* form = qobject_cast<SyxForm*>(SyxForms.Windows().value(0));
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

} // namespace
} // namespace rw
