// The whole program over JACK when the unit's ports or the JACK server go away and come
// back, or the server stops answering, and when the user steps through patches faster
// than they can go out: the unit plays the patch the user is on, the window answers
// throughout, and MIDI works again without a new start.

#include "JackProgram.h"
#include "controls/SkinButton.h"
#include "mididialogs/ConnectForm.h"
#include "patchdata/AddressMap.h"

#include <QListWidget>
#include <QMessageBox>
#include <QTest>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace rw {
namespace {

void Click(SyxForm* set, int row, int col) {
    QTest::mouseClick(set, Qt::LeftButton, Qt::NoModifier, set->CellCentre(row, col));
}

// The boxes that tell the output's port gone, or its MIDI system.
int LostBoxes(const std::vector<QString>& boxes) {
    return int(std::count_if(boxes.begin(), boxes.end(), [](const QString& t) {
        return t.contains("not there any more") || t.contains("MIDI system is not running");
    }));
}

int BoxesWith(const std::vector<QString>& boxes, const char* text) {
    return int(std::count_if(boxes.begin(), boxes.end(),
                             [text](const QString& t) { return t.contains(text); }));
}

// From a thread of its own, asks the window every 50 ms to run a call, and keeps the
// longest it took to answer, or has kept the one asked last waiting.
class Pinger {
  public:
    explicit Pinger(QObject* window) : thread_([this, window] { Run(window); }) {}
    ~Pinger() {
        stop_ = true;
        thread_.join();
    }
    std::chrono::milliseconds Longest() const {
        const int64_t asked = askedMs_;
        return std::chrono::milliseconds(
            std::max(longestMs_.load(), asked == 0 ? int64_t{0} : NowMs() - asked));
    }

  private:
    static int64_t NowMs() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void Run(QObject* window) {
        while (!stop_) {
            auto answered = std::make_shared<std::atomic<bool>>(false);
            const int64_t asked = NowMs();
            askedMs_ = asked;
            QMetaObject::invokeMethod(
                window, [answered] { *answered = true; }, Qt::QueuedConnection);
            while (!*answered && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!*answered) return;
            askedMs_ = 0;
            longestMs_ = std::max(longestMs_.load(), NowMs() - asked);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> askedMs_{0}; // the call asked and not answered yet; 0 for none
    std::atomic<int64_t> longestMs_{0};
    std::thread thread_;
};

QStringList Names(QListWidget* list) {
    QStringList r;
    for (int i = 0; i < list->count(); ++i) r << list->item(i)->text();
    return r;
}

TEST_F(JackTest, AfterTheUnitsPortsOrTheServerWentAwayTheNextClickReachesTheUnit) {
    auto unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    BulkSendForm* dialog = ReadyToSend(*unit, Cells(6));
    ASSERT_NE(dialog, nullptr);
    SyxForm* set = OnlySet();
    const int before = Accepted(*unit);

    // The unit's ports go during a bulk send: the send ends stopped, said once.
    emit dialog->StartButton()->Click();
    ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) - before > 30; }, 10000));
    unit.reset();
    ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Stopped"; }, 3000))
        << dialog->StateText().toStdString();
    // Gone in the second patch.
    EXPECT_EQ(dialog->PatchText(),
              "The MIDI output port went away.\n1 of 6 patches went; 5 did not.");
    EXPECT_FALSE(dialog->StartButton()->isHidden());
    Shoot(dialog, "bulk-send-stopped");
    ASSERT_TRUE(RunUntil([&] { return LostBoxes(boxes) > 0; }, 2000));
    std::unique_ptr<QMessageBox> box(
        BuildMessageBox({boxes.back(), MsgIcon::Exclamation, MsgButtons::Ok, 0}, mdi.get()));
    box->show();
    Shoot(box.get(), "midi-output-lost");
    box->hide();
    Click(set, 0, 1); // clicks while it is away say no more
    Click(set, 0, 2);
    DeliverPosted();
    EXPECT_EQ(LostBoxes(boxes), 1);
    EXPECT_EQ(mdi->PanelText(MDI::PanelTx), "");

    unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    Click(set, 0, 3);
    ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) == 23; }, 5000)) << Accepted(*unit);
    EXPECT_TRUE(PlaysCurrent(*unit, set));

    // The server stops with the unit while a patch goes out, and starts again with it.
    Click(set, 1, 0);
    ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) > 26; }, 3000));
    unit.reset();
    StopServer();
    ASSERT_TRUE(RunUntil([&] { return LostBoxes(boxes) == 2; }, 3000)) << LostBoxes(boxes);
    Click(set, 1, 1);
    StartServer();
    // A click before the unit is back: the program's clients of the stopped server close
    // here, before this process makes the unit's clients.
    Click(set, 0, 0);
    RunUntil([&] { return !mdi->Midi().OutputPort().Gone(); }, 3000);
    unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    JackUnit other(FormatGT6, "other"); // only on the new server
    Click(set, 0, 1);
    ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) == 23; }, 5000)) << Accepted(*unit);
    EXPECT_TRUE(PlaysCurrent(*unit, set));
    EXPECT_EQ(LostBoxes(boxes), 2);

    // Connections lists what the new server has.
    ConnectForm connections(mdi->Midi(), *store_, mdi.get());
    EXPECT_TRUE(Names(connections.List1()).contains(QString::fromStdString(other.OutputName())));
    EXPECT_TRUE(Names(connections.List2()).contains(QString::fromStdString(other.InputName())));
    emit connections.CancelButton()->Click();
    dialog->close();
    CloseSets();
}

// The unit is switched off and on again three times, with a click while it is off:
// each time the status bar says the output is not there while it is off, and a click once
// it is back reaches it whole.
TEST_F(JackTest, EveryTimeTheUnitComesBackAClickReachesItAndWhileItIsOffTheSignSaysSo) {
    UnitAndSet on;
    ASSERT_NO_FATAL_FAILURE(OpenOnUnit(on, 8));
    auto& [unit, set, sign] = on;
    const QString out = QString::fromStdString(unit->InputName());
    const auto signNamesOutput = [&] {
        return !sign->isHidden() && sign->WholeText().contains(out);
    };
    Click(set, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(*unit, set); }, 5000));
    for (int round = 1; round <= 3; ++round) {
        unit.reset();
        Click(set, round % 2, 1 + round % 3);
        EXPECT_TRUE(RunUntil(signNamesOutput, 2000)) << "round " << round;
        if (round == 1) Shoot(mdi->statusBar(), "unit-away-sign");
        QElapsedTimer away;
        away.start();
        RunUntil([&] { return away.elapsed() >= 1500; }, 2000);
        unit = std::make_unique<JackUnit>(FormatGT6, "unit");
        Click(set, 1, round);
        ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) == 23; }, 4000))
            << "round " << round << ": " << Accepted(*unit);
        EXPECT_TRUE(PlaysCurrent(*unit, set)) << "round " << round;
        EXPECT_FALSE(signNamesOutput()) << "round " << round;
    }
    CloseSets();
}

// The unit is off when the program starts: its chosen ports stay chosen, start-up names
// both in the status bar's sign without a box, File > Load stays there, and once the unit
// is on the next click reaches it and the output leaves the sign.
TEST_F(JackTest, PortsChosenWhileTheUnitWasOffAreFoundByNameOnceItIsOn) {
    MidiSettings& s = mdi->Midi().Settings();
    {
        JackUnit off(FormatGT6, "unit"); // only for the names its ports will have
        s.MidiInPortName = off.OutputName();
        s.MidiOutPortName = off.InputName();
    }
    const std::string inName = s.MidiInPortName, outName = s.MidiOutPortName;
    s.MidiInPortID = 0;
    s.MidiOutPortID = 0;
    mdi->Midi().CheckMidiSettings();
    mdi->CheckFileMenus(mdi.get(), 0);
    DeliverPosted();
    EXPECT_EQ(s.MidiInPortName, inName);
    EXPECT_EQ(s.MidiOutPortName, outName);
    EXPECT_TRUE(boxes.empty());
    const auto* sign = mdi->findChild<StatusPanel*>("MidiPortSign");
    ASSERT_NE(sign, nullptr);
    const QString in = QString::fromStdString(inName), out = QString::fromStdString(outName);
    EXPECT_TRUE(sign->WholeText().contains(in) && sign->WholeText().contains(out))
        << sign->WholeText().toStdString();
    EXPECT_TRUE(mdi->Menus().mnuBulkRx->isEnabled());

    SyxForm* set = OpenSet(FormatGT6, Cells(4));
    ASSERT_NE(set, nullptr);
    DeliverPosted();
    JackUnit unit(FormatGT6, "unit");
    Click(set, 0, 2);
    ASSERT_TRUE(RunUntil([&] { return Accepted(unit) == 23; }, 5000)) << Accepted(unit);
    EXPECT_TRUE(PlaysCurrent(unit, set));
    // The input's device is listed again as well, though nothing has opened it yet.
    EXPECT_TRUE(sign->isHidden()) << sign->WholeText().toStdString();
    EXPECT_TRUE(boxes.empty());
    // Connections OK tries the input, which opens now: nothing is said.
    {
        ConnectForm connections(mdi->Midi(), *store_, mdi.get());
        emit connections.OkButton()->Click();
    }
    DeliverPosted();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(sign->isHidden()) << sign->WholeText().toStdString();
    CloseSets();
}

// The server stops (as one that hangs) during a bulk send, and later dies: the window
// answers throughout, the send ends stopped saying why, and with a server back a click
// reaches the unit; Exit ends the program while the server is stopped. (The window is
// timed only while the program acts: the test's own unit closes its ports here too.)
TEST_F(JackTest, AStoppedServerHoldsUpNeitherTheWindowNorExitAndOnceBackAClickReachesTheUnit) {
    constexpr std::chrono::milliseconds Answers(1000);
    auto unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    BulkSendForm* dialog = ReadyToSend(*unit, Cells(20));
    ASSERT_NE(dialog, nullptr);
    SyxForm* set = OnlySet();
    const int before = Accepted(*unit);
    {
        const Pinger pinger(mdi.get());
        emit dialog->StartButton()->Click();
        ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) - before > 30; }, 10000));
        Server().Signal(SIGSTOP);
        ASSERT_TRUE(RunUntil([&] { return dialog->StateText() == "Stopped"; }, 10000))
            << dialog->StateText().toStdString();
        EXPECT_EQ(dialog->PatchText(),
                  "The MIDI system stopped taking messages.\n1 of 20 patches went; 19 did not.");
        EXPECT_FALSE(dialog->StartButton()->isHidden());
        Click(set, 0, 1); // clicks while it is stopped go nowhere and say no more
        Click(set, 0, 2);
        DeliverPosted();
        EXPECT_EQ(BoxesWith(boxes, "takes no more messages"), 1);
        EXPECT_EQ(boxes.size(), 1u);
        Server().Signal(SIGKILL);
        RunUntil([] { return false; }, 1000); // its clients are told it went
        EXPECT_LT(pinger.Longest(), Answers);
    }
    unit.reset();
    {
        // A click before the unit is back: the program's clients of the dead server
        // close here, before this process makes the unit's clients.
        const Pinger pinger(mdi.get());
        Click(set, 0, 3);
        RunUntil([] { return false; }, 300);
        EXPECT_LT(pinger.Longest(), Answers);
    }
    StopServer();
    StartServer();
    unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    const Pinger pinger(mdi.get());
    Click(set, 1, 0);
    ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) == 23; }, 5000)) << Accepted(*unit);
    EXPECT_TRUE(PlaysCurrent(*unit, set));

    // Exit while the server is stopped, a click's patch under way.
    Server().Signal(SIGSTOP);
    Click(set, 1, 1);
    RunUntil([] { return false; }, 300);
    dialog->close();
    mdi->Menus().mnuFileExit->trigger();
    RunUntil([&] { return !mdi->isVisible(); }, 3000);
    EXPECT_FALSE(mdi->isVisible()) << "the program ended";
    EXPECT_LT(pinger.Longest(), Answers);
    Server().Signal(SIGKILL);
}

// The server stops while the output is closed, and a click's open waits on it; once it
// runs again, the first click reaches the unit.
TEST_F(JackTest, AfterTheServerStoppedAndWentOnTheFirstClickReachesTheUnit) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit);
    SyxForm* set = OpenSet(FormatGT6, Cells(4));
    ASSERT_NE(set, nullptr);
    Click(set, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(unit, set); }, 5000));
    const auto closed = [this] { return !mdi->Midi().OutputPort().IsOpen(); };
    ASSERT_TRUE(RunUntil(closed, 3000));
    const int before = Accepted(unit);

    Server().Signal(SIGSTOP);
    Click(set, 0, 1);
    const bool told = RunUntil([&] { return !boxes.empty(); }, 3000);
    Server().Signal(SIGCONT);
    ASSERT_TRUE(told);
    // The call that waited on the server returns: until then the port lists nothing.
    ASSERT_TRUE(RunUntil([&] { return mdi->Midi().OutputPort().DeviceCount() > 0; }, 3000));
    EXPECT_EQ(Accepted(unit), before);

    Click(set, 0, 2);
    ASSERT_TRUE(RunUntil([&] { return Accepted(unit) == before + 23; }, 5000))
        << Accepted(unit) - before;
    EXPECT_TRUE(PlaysCurrent(unit, set));
    EXPECT_EQ(boxes.size(), 1u);
    CloseSets();
}

// A click, and 0.1 s into its patch the unit is switched off and straight on again (its
// client ends and a new one registers the same port names) while the output is open; then
// a click: twenty times, each click after the unit is back reaches it whole.
TEST_F(JackTest, AfterEachOfTwentyQuickSwitchOffsAndOnsTheNextClickReachesTheUnit) {
    UnitAndSet on;
    ASSERT_NO_FATAL_FAILURE(OpenOnUnit(on, 8));
    auto& [unit, set, sign] = on;
    const QString out = QString::fromStdString(unit->InputName());
    const auto saysSo = [&] {
        return !sign->isHidden() && (sign->WholeText().contains(out) ||
                                     sign->WholeText().contains("may not play the selected"));
    };
    int reached = 0;
    qint64 longestOffMs = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int before = Accepted(*unit);
        Click(set, round % 2, round % 4);
        ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) >= before + 6; }, 30000));
        QElapsedTimer off;
        off.start();
        unit.reset();
        unit = std::make_unique<JackUnit>(FormatGT6, "unit");
        longestOffMs = std::max(longestOffMs, off.elapsed());
        Click(set, (round + 1) % 2, (round + 2) % 4);
        // Reached, or said at once: neither leaves the click lost without a word.
        ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(*unit, set) || saysSo(); }, 30000));
        if (RunUntil([&] { return PlaysCurrent(*unit, set); }, 30000)) ++reached;
        EXPECT_EQ(unit->With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
    }
    EXPECT_EQ(reached, 20);
    EXPECT_FALSE(saysSo()) << sign->WholeText().toStdString();
    RecordProperty("longest_off_ms", int(longestOffMs));
    CloseSets();
}

// The unit switched off during a bulk receive and on again: the sign names its input only
// while it is off, though nothing but clicks open a port after it. A stall is named in
// the words of its box, and leaves the sign once the output opens again.
TEST_F(JackTest, TheSignNamesAPortOnlyWhileItIsMissingAndInTheWordsOfItsBox) {
    UnitAndSet on;
    ASSERT_NO_FATAL_FAILURE(OpenOnUnit(on, 4));
    auto& [unit, set, sign] = on;
    const QString in = QString::fromStdString(unit->OutputName());
    const auto names = [&](const QString& what) {
        return !sign->isHidden() && sign->WholeText().contains(what);
    };
    mdi->Menus().mnuBulkRx->trigger();
    ASSERT_TRUE(mdi->Midi().InputPort().IsOpen());
    unit.reset();
    ASSERT_TRUE(RunUntil([&] { return names("MIDI input port not there: \"" + in + "\""); }, 30000))
        << sign->WholeText().toStdString();
    unit = std::make_unique<JackUnit>(FormatGT6, "unit");
    for (int click = 1; click <= 2; ++click) {
        Click(set, 0, click);
        ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(*unit, set); }, 30000));
    }
    EXPECT_TRUE(RunUntil([&] { return !names(in); }, 30000)) << sign->WholeText().toStdString();

    // The server stopped past a stall while a patch goes out.
    const int before = Accepted(*unit);
    Click(set, 0, 3);
    ASSERT_TRUE(RunUntil([&] { return Accepted(*unit) >= before + 6; }, 30000));
    Server().Signal(SIGSTOP);
    const bool told =
        RunUntil([&] { return BoxesWith(boxes, "takes no more messages") == 1; }, 30000);
    const QString stalled = sign->WholeText();
    Shoot(mdi->statusBar(), "stalled-sign");
    Server().Signal(SIGCONT);
    ASSERT_TRUE(told);
    const QString out = QString::fromStdString(unit->InputName());
    EXPECT_TRUE(stalled.contains("MIDI output port takes no more messages: \"" + out + "\""))
        << stalled.toStdString();
    EXPECT_FALSE(stalled.contains("not there")) << stalled.toStdString();
    Click(set, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(*unit, set); }, 30000));
    EXPECT_TRUE(RunUntil([&] { return sign->isHidden(); }, 30000))
        << sign->WholeText().toStdString();
    CloseSets();
}

TEST_F(JackTest, StepsFasterThanPatchesLeaveTheUnitOnTheLastAfterAtMostTheOneUnderWay) {
    JackUnit unit(FormatGT6, "unit");
    Connect(unit);
    SyxForm* set = OpenSet(FormatGT6, Cells(40));
    ASSERT_NE(set, nullptr);
    set->setFocus();
    Click(set, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(unit, set); }, 5000));
    for (int step = 0; step < 60; ++step) { // Enter held: the next patch every 10 ms
        QTest::keyClick(set, Qt::Key_Return);
        RunUntil([] { return false; }, 10);
    }
    const int atLastStep = Accepted(unit);
    ASSERT_TRUE(RunUntil([&] { return PlaysCurrent(unit, set); }, 10000));
    // Anything still waiting would go in these cycles, and the output then closes idle.
    ASSERT_TRUE(RunUntil([&] { return !mdi->Midi().OutputPort().IsOpen(); }, 5000));
    ASSERT_TRUE(CyclesPass(unit, 4));
    EXPECT_LE(Accepted(unit) - atLastStep, 2 * 23);
    EXPECT_EQ(set->Set().CurrentPatch(), 1 + 60 % 40);
    EXPECT_EQ(unit.With([](SimulatedUnit& u) { return u.Rejected(); }), 0);
    CloseSets();
}

} // namespace
} // namespace rw
