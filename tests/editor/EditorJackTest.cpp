// The editor's sends end to end: real RtMidi ports over a JACK server on the dummy
// driver, a simulated unit on the other end. A type chosen in the type row reaches the
// unit's edit buffer; Cancel puts the stored patch back there; an assign target chosen in
// the lists reaches it with its range; a knob turned in the editor of the program's own
// main window reaches it, and Exit and a save keep it in the set; the unit's pedals drive
// pedal edit.

#include "../controls/WidgetTesting.h"
#include "../patchdata/SyxTestSupport.h"
#include "../platform/QtApp.h"
#include "EditorFixture.h"
#include "JackServer.h"
#include "JackUnit.h"
#include "controls/RKnob.h"
#include "controls/SkinButton.h"
#include "editor/ClickImage.h"
#include "editor/SyxFormOwner.h"
#include "librarian/DetailsPanel.h"
#include "librarian/EditorHook.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "patchdata/AddressMap.h"
#include "patchdata/ParamAddress.h"
#include "patchdata/SyxReader.h"
#include "platform/MessageBox.h"
#include "platform/MidiQtScheduler.h"
#include "platform/MidiRtPorts.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/SyxForms.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>

namespace rw::test {
namespace {

class JackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!JackServer::Installed()) GTEST_SKIP() << "jackd is not installed";
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->Running()) << "jackd did not come up";
        ASSERT_TRUE(LoadFixture());
    }
    std::unique_ptr<JackServer> server;
};

TEST_F(JackTest, ATypeChoiceReachesTheUnitAndCancelPutsTheStoredPatchBack) {
    JackUnit unit(FormatGT3, "editorunit");
    MidiQtScheduler clock;
    MidiRtIn in(MidiApi::Jack);
    MidiRtOut out(MidiApi::Jack);
    RecordingHost host;
    MidiTransport midi(clock, in, out, host);
    midi.Settings().MidiOutPortID = NoMidiPort; // the first port that leads to the unit
    midi.CheckMidiSettings();
    ASSERT_EQ(midi.Settings().MidiOutPortName, unit.InputName());

    FakeOwner owner;
    owner.midi = &midi;
    owner.patch.PatchFormat(FormatGT3);
    owner.patch.Data(5, 33);
    EditForm editor(&midi);
    editor.SetSource(owner, owner.patch);
    editor.show();
    const uint32_t typeByte = EditBuffer(FormatGT3) + 1;
    const auto at = [&](uint32_t a) {
        return unit.With([a](SimulatedUnit& u) { return u.At(a); });
    };

    emit editor.SubFxImage(3)->Clicked();
    ASSERT_TRUE(RunUntil([&] { return at(typeByte) == 3; }, 3000));

    editor.Cancel_Click();
    EXPECT_TRUE(
        RunUntil([&] { return at(typeByte) == 0 && at(EditBuffer(FormatGT3) + 5) == 33; }, 5000));
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
    EXPECT_TRUE(owner.writes.empty());
}

TEST_F(JackTest, AnAssignTargetChosenInTheListsReachesTheUnitWithItsRange) {
    JackUnit unit(FormatGT3, "assignunit");
    MidiQtScheduler clock;
    MidiRtIn in(MidiApi::Jack);
    MidiRtOut out(MidiApi::Jack);
    RecordingHost host;
    MidiTransport midi(clock, in, out, host);
    midi.Settings().MidiOutPortID = NoMidiPort;
    midi.CheckMidiSettings();
    ASSERT_EQ(midi.Settings().MidiOutPortName, unit.InputName());

    FakeOwner owner;
    owner.midi = &midi;
    owner.patch.PatchFormat(FormatGT3);
    owner.patch.Data(248, 5); // assign 1's target: 5
    EditForm editor(&midi);
    editor.SetSource(owner, owner.patch);
    editor.show();
    editor.State().AssignNo = 0;
    editor.State().PageCode = 31;
    editor.BuildEffectPage(-1);
    const auto at = [&](int pos) {
        const uint32_t a = uint32_t(ParamAddress(int16_t(pos), 0x0C000000, FormatGT3));
        return unit.With([a](SimulatedUnit& u) { return u.At(a); });
    };

    // The user picks the next parameter of the same effect.
    QComboBox* params = editor.Combo(3);
    ASSERT_GT(params->count(), 1);
    const int pick = params->currentIndex() == 0 ? 1 : 0;
    params->setCurrentIndex(pick);
    emit params->activated(pick);
    const int t = params->itemData(pick).toInt();
    const auto& w = editor.State().WorkData;
    ASSERT_TRUE(RunUntil(
        [&] {
            return at(247) == t / 128 && at(248) == t % 128 && at(251) == w[251] &&
                   at(252) == w[252];
        },
        3000));
    EXPECT_EQ(w[247] * 128 + w[248], t);
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
    editor.Cancel_Click();
}

// The program as started: its main window on JACK ports, librarian windows opening in
// it, the one editor made hidden over it. Asked whether to save every patch of a set, the
// user says Yes; every other question is answered No.
class ProgramOnJack {
  public:
    ProgramOnJack() {
        qputenv("RIGWRIGHT_MIDI_API", "jack");
        store_ = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store_);
        mdi->resize(1400, 1000);
        mdi->show();
        InstallSyxForms();
        editor = &MakeEditForm(*mdi, [](const QString&) {});
        previous_ = SetMessageHandler([this](const Message& m) {
            asked.push_back(m.text);
            return m.text.startsWith("File contains several patches") ? MsgAnswer::Yes
                                                                      : MsgAnswer::No;
        });
    }
    ~ProgramOnJack() {
        mdi->Area()->closeAllSubWindows(); // an unsaved set asks first: No
        SetMessageHandler(previous_);
        SetPatchEditorOpener(nullptr);
        DocumentWindows().Syx = nullptr;
        mdi.reset();
        qunsetenv("RIGWRIGHT_MIDI_API");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Both ports as a first run takes them: the first that lead to a device, the unit's.
    bool Connect(JackUnit& unit) {
        MidiSettings& st = mdi->Midi().Settings();
        st.MidiInPortID = st.MidiOutPortID = NoMidiPort;
        mdi->Midi().CheckMidiSettings();
        return st.MidiOutPortName == unit.InputName() && st.MidiInPortName == unit.OutputName();
    }
    SyxForm* Open(const QString& name, const Bytes& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return nullptr;
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        f.close();
        OpenDocument(path, path, false, DocumentByName, false);
        const QList<QWidget*> sets = SyxForms.Windows();
        return sets.isEmpty() ? nullptr : qobject_cast<SyxForm*>(sets.back());
    }

    QTemporaryDir dir;
    std::unique_ptr<MDI> mdi;
    EditForm* editor = nullptr; // the main window's child
    QStringList asked;

  private:
    std::unique_ptr<RegistryStore> store_;
    MessageHandler previous_;
};

// The second patch of the set, at (0, 1): FX1 on as the compressor, sustain (byte 3) 20,
// attack (byte 4) 30; the editor opens on its compressor page.
PatchPtr CompressorPatch() {
    PatchPtr p = SamplePatch(FormatGT6, 0, 1, 1);
    p->Data(0, 1);
    p->Data(2, 0);
    p->Data(3, 20);
    p->Data(4, 30);
    return p;
}
constexpr uint32_t SustainAddress = 0x0B000003;
constexpr uint32_t AttackAddress = 0x0B000004;

// Whether the editor is up on the compressor page with its knobs live.
bool OnTheCompressorPage(const EditForm& editor) {
    return editor.isVisible() && editor.FxSelLabel(0)->text() == "CS/LM: Compressor" &&
           !editor.RKnob1(0)->isHidden() && !editor.RKnob1(0)->Off() &&
           !editor.RKnob1(1)->isHidden() && !editor.RKnob1(1)->Off();
}

TEST_F(JackTest, AKnobTurnedWithTheMouseReachesTheUnitAndExitAndSaveKeepItInTheSet) {
    JackUnit unit(FormatGT6, "knobunit");
    ProgramOnJack program;
    MidiTransport& midi = program.mdi->Midi();
    ASSERT_TRUE(program.Connect(unit));
    const PatchPtr edited = CompressorPatch();
    const PatchPtr other = SamplePatch(FormatGT6, 0, 0, 7);
    SyxForm* form = program.Open(
        "set.syx", Join({PatchStream(*other, FormatGT6), PatchStream(*edited, FormatGT6)}));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->SaveStatus());
    const uint32_t sustain = SustainAddress;
    ASSERT_EQ(uint32_t(ParamAddress(3, 0x0B000000, FormatGT6)), sustain);
    const auto at = [&](uint32_t a) {
        return unit.With([a](SimulatedUnit& u) { return u.At(a); });
    };

    // Selecting the patch puts it into the unit's edit buffer.
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, 1));
    ASSERT_TRUE(RunUntil([&] { return at(sustain) == 20; }, 5000));

    EditForm& editor = *program.editor;
    int32_t turned = -1;
    bool reachedLive = false, setUntouched = false;
    QTimer::singleShot(0, &editor, [&] {
        RKnob* knob = editor.RKnob1(0);
        if (!OnTheCompressorPage(editor)) {
            ADD_FAILURE() << "the editor did not open on the compressor page";
            editor.Cancel_Click();
            return;
        }
        // Pressed left of the top, dragged to the top, let go.
        test::Send(knob, {test::Mouse::Press, Qt::LeftButton, 75, 420});
        test::Send(knob, {test::Mouse::Move, Qt::LeftButton, 375, 60});
        test::Send(knob, {test::Mouse::Release, Qt::LeftButton, 375, 60});
        turned = knob->Value();
        reachedLive = turned != 20 && RunUntil([&] { return at(sustain) == turned; }, 3000);
        setUntouched = form->Set().Current()->Data(3) == 20 && !form->SaveStatus();
        QTest::mouseClick(editor.ExitButton(), Qt::LeftButton);
    });
    QTest::mouseClick(form, Qt::RightButton, Qt::NoModifier, form->CellCentre(0, 1));
    ASSERT_GE(turned, 0);
    EXPECT_TRUE(reachedLive) << "the turn did not reach the edit buffer while editing";
    EXPECT_TRUE(setUntouched) << "the set changed before Exit";
    EXPECT_FALSE(editor.isVisible());

    // Exit: the set holds the new byte, and only that one, and shows the patch modified.
    const cPatch& now = *form->Set().Current();
    for (int i = 0; i < PatchDataSize; ++i)
        EXPECT_EQ(now.Data(i), i == 3 ? uint8_t(turned) : edited->Data(i)) << i;
    EXPECT_TRUE(form->Set().SlotModified(0, 1));
    EXPECT_FALSE(form->Set().SlotModified(0, 0));
    EXPECT_TRUE(form->Details()->SaveFlagShown());
    // The librarian window sends its modified patch again; the unit keeps the new value.
    EXPECT_TRUE(
        RunUntil([&] { return midi.SysExQueueCount() == 0 && at(sustain) == turned; }, 5000));
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);

    // Saved and read back: the new byte is in the file, the other patch as it was.
    ASSERT_TRUE(form->SaveFile(false));
    EXPECT_EQ(program.asked.size(), 1) << program.asked.join(" / ").toStdString();
    EXPECT_FALSE(form->Details()->SaveFlagShown());
    QFile f(program.dir.filePath("set.syx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    std::vector<PatchPtr> patches;
    SysDataImage sys = EmptySysData();
    SysInfo info;
    ParseSysExBuffer(Bytes(raw.begin(), raw.end()), patches, sys, info);
    ASSERT_EQ(patches.size(), 2u);
    for (const PatchPtr& p : patches) {
        const cPatch& want = p->Num() == 1 ? now : *other;
        EXPECT_EQ(p->Bank(), 0);
        for (int i = 0; i < PatchDataSize; ++i)
            EXPECT_EQ(p->Data(i), want.Data(i)) << "patch " << p->Num() << " byte " << i;
    }
}

// Pedal edit with the unit's own pedals: its input is the unit's output, found when the
// program started and opened only once the editor's output has joined JACK's port list.
// GT Edit clicked, the EXP pedal sets the blinking knob, a CTL tap moves the blink on, the
// EXP pedal sets that knob; each value reaches the edit buffer. Exit ends pedal edit.
TEST_F(JackTest, PedalEditTakesTheUnitsPedalsAndSendsWhatTheyChoose) {
    // A client that came and went before the unit leaves its places in the server's port
    // table free: the editor's output port takes one, ahead of the unit's ports in the
    // lists, as on a server that has run for a while.
    auto gone = std::make_unique<JackUnit>(FormatGT6, "goneunit");
    JackUnit unit(FormatGT6, "pedalunit");
    gone.reset();
    ProgramOnJack program;
    MidiTransport& midi = program.mdi->Midi();
    ASSERT_TRUE(program.Connect(unit));
    ASSERT_EQ(midi.Settings().MidiInPortName, unit.OutputName());
    SyxForm* form =
        program.Open("pedals.syx", Join({PatchStream(*SamplePatch(FormatGT6, 0, 0, 7), FormatGT6),
                                         PatchStream(*CompressorPatch(), FormatGT6)}));
    ASSERT_NE(form, nullptr);
    const auto at = [&](uint32_t a) {
        return unit.With([a](SimulatedUnit& u) { return u.At(a); });
    };
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, form->CellCentre(0, 1));
    ASSERT_TRUE(
        RunUntil([&] { return at(SustainAddress) == 20 && at(AttackAddress) == 30; }, 5000));

    EditForm& editor = *program.editor;
    int16_t sustainMax = -1;
    bool expSetSustain = false, ctlMovedOn = false, expSetAttack = false;
    QTimer::singleShot(0, &editor, [&] {
        if (!OnTheCompressorPage(editor)) {
            ADD_FAILURE() << "the editor did not open on the compressor page";
            editor.Cancel_Click();
            return;
        }
        QTest::mouseClick(editor.GTEditButton(), Qt::LeftButton);
        RKnob* sustain = editor.RKnob1(0);
        RKnob* attack = editor.RKnob1(1);
        sustainMax = sustain->Max();
        if (!midi.GTEditMode() || editor.State().EditKnob != 0) {
            ADD_FAILURE() << "pedal edit did not start on the first knob";
            editor.Cancel_Click();
            return;
        }
        // What the unit sends before the program's input is connected goes nowhere.
        if (!RunUntil([&] { return unit.OutputHeard(); }, 30000)) {
            ADD_FAILURE() << "the program's input did not connect to the unit";
            editor.Cancel_Click();
            return;
        }
        unit.Send(SimulatedUnit::ControlChange(7, 127)); // EXP to the toe
        expSetSustain = RunUntil(
            [&] { return sustain->Value() == sustainMax && at(SustainAddress) == sustainMax; },
            30000);
        unit.Send(SimulatedUnit::ControlChange(80, 127)); // CTL pressed and let go
        unit.Send(SimulatedUnit::ControlChange(80, 0));
        ctlMovedOn = RunUntil([&] { return editor.State().EditKnob == 1; }, 30000);
        unit.Send(SimulatedUnit::ControlChange(7, 0)); // EXP to the heel
        expSetAttack =
            RunUntil([&] { return attack->Value() == 0 && at(AttackAddress) == 0; }, 30000);
        QTest::mouseClick(editor.ExitButton(), Qt::LeftButton);
    });
    QTest::mouseClick(form, Qt::RightButton, Qt::NoModifier, form->CellCentre(0, 1));
    EXPECT_TRUE(expSetSustain) << "EXP did not set the sustain knob and send it";
    EXPECT_TRUE(ctlMovedOn) << "a CTL tap did not move the blink to the next knob";
    EXPECT_TRUE(expSetAttack) << "EXP did not set the attack knob and send it";
    EXPECT_FALSE(midi.GTEditMode());
    EXPECT_EQ(form->Set().Current()->Data(3), sustainMax);
    EXPECT_EQ(form->Set().Current()->Data(4), 0);
    EXPECT_TRUE(RunUntil([&] { return midi.SysExQueueCount() == 0; }, 5000));
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
}

} // namespace
} // namespace rw::test
