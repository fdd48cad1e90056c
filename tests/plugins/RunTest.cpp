// Running a plug-in on the active librarian window: the calls in their order, what the
// plug-in changes through its owner and the callback object, what reaches the unit,
// the run's failures, and the pedals while it runs.

#include <QMdiSubWindow>

#include "../platform/QtApp.h"
#include "DuringSetup.h"
#include "HostFixture.h"
#include "SimulatedUnit.h"
#include "librarian/DetailsPanel.h"
#include "patchdata/AddressMap.h"
#include "patchdata/BlockTables.h"
#include "patchdata/DataSetMessage.h"
#include "shell/ScreenTwips.h"
#include "shell/WindowPlace.h"

namespace rw {
namespace {

using test::HostTest;

// Drives a plug-in by script: a test hands its factory a list of actions, starts the run through
// mnuAddIn_Click, and compares the plug-in's log with the state of the form, the transport and the
// message boxes. Tests that use the form call Prepare first, which sets path and form and then
// empties the sent messages and the log, so that a test sees its own run alone. Simulated time
// moves when a test advances the clock. What has to happen during Setup is hung on a DuringSetup
// object made before Run.
class RunTest : public HostTest {
  protected:
    // Tool item 1 is the plug-in built as target; a GT-6 set with its second patch
    // selected is the active window.
    void Prepare(const char* target) {
        path = plugIns.Add(target, "tool.so");
        Load();
        form = Open("set.syx", test::SetOf(6, {{0, 0}, {0, 1}}));
        ASSERT_NE(form, nullptr);
        Click(form, 0, 1);
        Sent();
        test::TakeLog(path);
    }
    // The log of a full run opens with six fixed lines, from "created" to "Setup", so the answers
    // to the actions start at index 6; the tests below cut it with mid(6, n) or value(6).
    QStringList Run(const QStringList& actions) {
        test::SetActions(path, actions);
        plugInHost->mnuAddIn_Click(1);
        return test::TakeLog(path);
    }
    QString Title() const { return form->Caption() + " > " + form->Details()->OriPatchNum(); }
    // Works out the expected centre from where the main window is now, in twips, and writes it the
    // way the plug-in logs it.
    QString CentreCall() const {
        const QRect twips =
            PlaceInTwips(QRect(mdi->pos(), mdi->size()), TwipsPerPixelX(), TwipsPerPixelY());
        const QPointF c = PlugInCentre(twips);
        return QString("Center %1 %2").arg(c.x()).arg(c.y());
    }

    QString path;
    SyxForm* form = nullptr;
};

TEST(PlugInCentre, IsLeftPlusHalfTheWidthAndTopPlusHalfTheHeight) {
    // Half an odd size is rounded down: 9001 gives 4500, so 1000 becomes 5500, and 10845 gives
    // 5422, so -300 becomes 5122.
    const struct {
        QRect twips;
        QPointF centre;
    } cases[] = {
        {{1000, 500, 9001, 6000}, {5500, 3500}},
        {{0, 0, 1, 1}, {0, 0}},
        {{-300, 15, 10845, 5761}, {5122, 2895}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlugInCentre(c.twips), c.centre) << c.twips.x();
}

TEST_F(RunTest, ARunCallsInOrderChangesThePatchAndSendsItAgainOnce) {
    Prepare("patch_tool");
    const QStringList calls{"created",          "Owner", "Interface", CentreCall(),
                            "Title " + Title(), "Setup"};
    EXPECT_EQ(Run({}), calls + QStringList({"Quit", "deleted"}));
    EXPECT_TRUE(Sent().empty()) << "nothing changed: nothing is sent again";

    const uint8_t before = form->Data(20);
    // The mask keeps the new value in the seven bits a data byte may have: 127 becomes 0 and not
    // 128, which would be refused.
    const uint8_t changed = uint8_t((before + 1) & 0x7F);
    const QString write = QString("data 20 %1").arg(changed);
    const QStringList log = Run({"read 20", write});
    EXPECT_EQ(log, calls + QStringList({QString("read 20 = %1").arg(before), write + ": ok", "Quit",
                                        "deleted"}));
    EXPECT_EQ(form->OnePatch(2)->Data(20), changed);
    EXPECT_TRUE(form->SaveStatus());
    const std::vector<MidiMessage> sent = Sent();
    // A patch goes out as one message for each block, so this count means the whole patch was sent
    // exactly once.
    ASSERT_EQ(sent.size(), MessageBlocks(6).size()) << "the changed patch, once";
    const auto blocks = MessageBlocks(6);
    // Finds the block that holds byte 20; its position in the table is also the position of its
    // message among those sent.
    const auto block = std::find_if(blocks.begin(), blocks.end(), [](const PatchBlock& b) {
        return b.start <= 20 && 20 < b.start + b.length;
    });
    ASSERT_NE(block, blocks.end());
    // The block's data start at index 10 of the message. If the block began at 16, byte 20 would
    // be at 10 + 20 - 16 = 14.
    EXPECT_EQ(sent[std::size_t(block - blocks.begin())][10 + 20 - block->start], changed);
    EXPECT_EQ(plugInHost->RunningPlugIn(), nullptr);
    EXPECT_EQ(plugInHost->PlugInTarget(), nullptr);
    EXPECT_EQ(mdi->Area()->activeSubWindow()->widget(), form);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RunTest, APlugInFindsTheSelectedPatchAsItsHeaderSays) {
    Prepare("patch_tool");
    const QStringList log = Run({"selected"});
    EXPECT_TRUE(
        log.contains(QString("selected 2 of 2: byte 20 = %1").arg(form->OnePatch(2)->Data(20))))
        << log.join(" | ").toStdString();
}

TEST_F(RunTest, WithoutASelectedPatchOnlyTheBoxIsShown) {
    // Prepare is not used here because it selects a patch.
    path = plugIns.Add("patch_tool", "tool.so");
    Load();
    const struct {
        const char* what;
        bool window;
    } cases[] = {{"no librarian window", false}, {"a window with nothing selected", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window opened in the second pass has no patch clicked, so it takes the same way out
        // as no window at all.
        if (c.window) Open("set.syx", test::SetOf(6, {{0, 0}}));
        boxes.clear();
        test::TakeLog(path);
        plugInHost->mnuAddIn_Click(1);
        // The plug-in object is made and deleted even so, but it gets no owner, no title and no
        // Setup.
        EXPECT_EQ(test::TakeLog(path), (QStringList{"created", "deleted"}));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Click on a patch to select it\r\nbefore running the plug-in");
        EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
        EXPECT_EQ(boxes[0].helpTopic, 2013);
        EXPECT_EQ(plugInHost->RunningPlugIn(), nullptr);
    }
}

TEST_F(RunTest, AThrowingSetupStillEndsTheRun) {
    Prepare("setup_throws");
    const uint8_t changed = uint8_t((form->Data(30) + 1) & 0x7F);
    // The change comes before the throw: the window is refreshed and sends it.
    form->Data(30, -1, changed);
    const QStringList log = Run({});
    // Index 5 is the "Setup" line; Quit and the deletion must follow it although Setup was left by
    // an exception.
    EXPECT_EQ(log.mid(5), (QStringList{"Setup", "Quit", "deleted"}));
    EXPECT_EQ(Sent().size(), MessageBlocks(6).size());
    EXPECT_EQ(mdi->Area()->activeSubWindow()->widget(), form);
    EXPECT_EQ(plugInHost->RunningPlugIn(), nullptr);
}

TEST_F(RunTest, TheScratchAreaOutlivesARunAndIgnoresIndexesOutsideIt) {
    Prepare("patch_tool");
    // The area has 3420 bytes, 0 to 3419. The writes to 3420 and -1 must change nothing, and
    // reading there answers 255.
    Run({"sys 3419 77", "sys 0 5", "sys 3420 9", "sys -1 9"});
    EXPECT_EQ(
        Run({"sysread 3419", "sysread 0", "sysread 1", "sysread 3420", "sysread -1"}).mid(6, 5),
        (QStringList{"sysread 3419 = 77", "sysread 0 = 5", "sysread 1 = 0", "sysread 3420 = 255",
                     "sysread -1 = 255"}));
}

TEST_F(RunTest, AnOwnerAndCallbackObjectKeptPastTheRunAnswerNone) {
    Prepare("patch_tool");
    const cPatch::Bytes before = form->OnePatch(2)->Patch();
    // These actions are set before the run because they are carried out after it, by the objects
    // that the action "later" keeps.
    test::SetLaterActions(path, {"read 20", "data 20 5", "getsys 1", "setsys 1 5", "selected",
                                 "sys 0 5", "sysread 0", "send 0x0B000120 5 6",
                                 "sendex 0x0B000120 01 6", "gtedit on 6"});
    Run({"sys 0 9", "later"});
    QStringList log;
    // The later actions run from the event loop, so the test waits in real time. TakeLog empties
    // the log at each call, hence the lines are gathered until the last one appears.
    ASSERT_TRUE(RunUntil(
        [&] {
            log += test::TakeLog(path);
            return log.contains("later done");
        },
        5000));
    // Past the run, reads answer 255, or 0 and -1 for the selection, and writes are refused
    // instead of reaching a window that may be gone.
    EXPECT_EQ(log,
              (QStringList{"read 20 = 255", "data 20 5: refused", "getsys 1 = 255",
                           "setsys 1 5: refused", "selected 0 of 0: byte 20 = -1",
                           "sys 0 5: refused", "sysread 0 = 255", "send 0x0B000120 5 6: refused",
                           "sendex 0x0B000120 01 6: refused", "gtedit off", "later done"}));
    EXPECT_EQ(form->OnePatch(2)->Patch(), before);
    EXPECT_FALSE(form->SaveStatus());
    EXPECT_FALSE(transport->GTEditMode());
    // Gives anything wrongly queued the time to leave before the output is checked.
    clock.AdvanceByMs(1000);
    EXPECT_TRUE(Sent().empty());
    // The 9 is from the first run; the later "sys 0 5" was refused and so did not replace it.
    EXPECT_EQ(Run({"sysread 0"}).value(6), "sysread 0 = 9") << "the next run has its own";
}

TEST_F(RunTest, WhatTheUnitCantTakeIsRefusedWholeAndTheRestGoes) {
    Prepare("patch_tool");
    const cPatch::Bytes before = form->OnePatch(2)->Patch();
    const uint8_t sys1 = form->SysData(1);
    // Data bytes must be 0 to 127, as must each byte of an address. A negative value is sent as
    // value + 8000h in 14 bits: -16384 gives 4000h, one too many, while -16385 gives 3FFFh and
    // goes out as 7F 7F. A message may carry 2036 bytes but not 2037.
    const struct {
        const char* action;
        bool ok;
    } cases[] = {
        {"data 20 255", false},
        {"data 20 128", false},
        {"data 20 192", false},
        {"data 20 300", false},
        {"data 20 -1", false},
        {"data 100000 5", false}, // no such byte
        {"setsys 1 0xF7", false},
        {"setsys 1 300", false},
        {"setsys 100000 5", false},
        {"send 0x0B00FF7F 5 6", false},
        {"send 0x0B008080 5 6", false},
        {"send 0x8B000120 5 6", false},
        {"send 0x0B000120 200 6", false},
        {"send 0x0B000120 0x7F00 6", false},
        {"send 0x0B000120 -16384 6", false}, // 4000h: more than 14 bits
        {"send 0x0B000120 5 4", false},
        {"sendex 0x0B008080 01 6", false},
        {"sendex 0x0B000120 80f7f0ff01 6", false},
        {"sendex 0x0B000120 - 6", false},
        {"sendsize 0x0B000120 2037 6", false},
        {"sendsize 0x0B000120 200000 6", false},
        {"sys 0 256", false},
        {"sys 0 -1", false},
        {"send 0x0B000121 0x7F 6", true},
        {"send 0x0B000122 -16385 6", true}, // 3FFFh
        {"sendex 0x0B000130 7f00 6", true},
        {"sendsize 0x0B000200 2036 6", true},
        {"sys 0 255", true},
    };
    QStringList actions, answers;
    for (const auto& c : cases) {
        actions << c.action;
        // The plug-in logs sendsize without its arguments, so the expected answer leaves them out
        // too.
        const QString action = QString(c.action).startsWith("sendsize") ? "sendsize" : c.action;
        answers << action + (c.ok ? ": ok" : ": refused");
    }
    EXPECT_EQ(Run(actions).mid(6, answers.size()).join(", ").toStdString(),
              answers.join(", ").toStdString());
    EXPECT_EQ(form->OnePatch(2)->Patch(), before);
    EXPECT_EQ(form->SysData(1), sys1);
    EXPECT_FALSE(form->SaveStatus()) << "nothing changed";
    // Queued messages leave only as the simulated clock moves on, so it has to run before the
    // output is read.
    clock.AdvanceByMs(3000);
    // The live values and the queue keep their own times: compared in address order.
    std::vector<MidiMessage> sent = Sent();
    std::ranges::sort(sent);
    const std::vector<MidiMessage> sendable{
        BuildDataSetMessage(0x10, 6, 0x0B000121, Bytes{0x7F}),
        BuildDataSetMessage(0x10, 6, 0x0B000122, Bytes{0x7F, 0x7F}),
        BuildDataSetMessage(0x10, 6, 0x0B000130, Bytes{0x7F, 0x00}),
        BuildDataSetMessage(0x10, 6, 0x0B000200, Bytes(2036, 0x01)),
    };
    EXPECT_EQ(sent, sendable) << "the sendable ones, and only they";
}

TEST_F(RunTest, ValuesAndMessagesReachTheUnit) {
    Prepare("patch_tool");
    const uint32_t address = 0x0B000120;
    // -31768 + 32768 is 1000, which is 7 * 128 + 104 and so goes out as 07 68; 100 fits in one
    // byte, 64h.
    const struct {
        const char* action;
        std::vector<Bytes> data; // of each message sent, in order
    } cases[] = {
        {"send 0x0B000120 -31768 6", {{0x07, 0x68}}}, // 1000 - 8000h: the 14-bit form
        {"send 0x0B000120 100 6", {{0x64}}},
        {"sendex 0x0B000120 0102037f40 6", {{0x01, 0x02, 0x03, 0x7F, 0x40}}},
        {"sendex 0x0B000120 - 6", {}}, // an empty array
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        Run({c.action});
        const std::vector<MidiMessage> sent = Sent();
        // The sizes must agree before the loop uses k as an index into both lists.
        ASSERT_EQ(sent.size(), c.data.size());
        for (std::size_t k = 0; k < sent.size(); ++k)
            EXPECT_EQ(sent[k], BuildDataSetMessage(0x10, 6, address, c.data[k]));
    }
}

// A plug-in that floods the unit, 100 000 values and 2 000 of the longest messages: what
// it sends beyond a second's worth waiting is refused, so that the patch clicked a second
// after its run reaches the unit within two, whole.
TEST_F(RunTest, AFloodingPlugInHoldsTheNextClickBackForNoMoreThanASecond) {
    Prepare("patch_tool");
    // The device ID is the one the fixture gives the transport.
    SimulatedUnit unit(FormatGT6, 0x10);
    out.onSend = [&](const MidiMessage& m) { unit.Receive(m); };
    const QStringList log =
        Run({"sendmany 0x0B000000 100000 6", "sendexmany 0x0B000200 2000 2036 6"});
    // Reads the number after "action: " in the log; -1 means there is no such line, which fails
    // the checks below.
    const auto taken = [&](const QString& action) {
        for (const QString& line : log)
            if (line.startsWith(action + ": ")) return line.split(' ')[1].toInt();
        return -1;
    };
    EXPECT_GT(taken("sendmany"), 0);
    EXPECT_LT(taken("sendmany"), 1000);
    EXPECT_GE(taken("sendexmany"), 0);
    // The + 1 makes the limit inclusive: exactly PlugInSendAheadMs of waiting output is still
    // allowed.
    EXPECT_LT(transport->WaitingUs(), int64_t{PlugInSendAheadMs} * 1000 + 1);

    clock.AdvanceByMs(1000);
    // The time is taken before the click, so the two seconds include whatever the run left
    // waiting.
    const int64_t clickUs = clock.NowUs();
    Click(form, 0, 0);
    // Compares the whole patch, so one that has arrived in part does not count.
    const auto plays = [&] {
        return unit.PatchAt(EditBuffer(FormatGT6)) == form->OnePatch(1)->Patch();
    };
    while (!plays() && clock.NowUs() - clickUs < 60000000) clock.AdvanceByMs(10);
    EXPECT_TRUE(plays());
    EXPECT_LE(clock.NowUs() - clickUs, 2000000);
    EXPECT_EQ(unit.Rejected(), 0);
}

TEST_F(RunTest, WithPedalEditOnTheUnitsPedalsDriveTheRunningPlugIn) {
    Prepare("patch_tool");
    // Delivers one controller message and then lets simulated time pass, so afterMs after a press
    // is how long the pedal is held.
    const auto pedal = [this](uint8_t controller, uint8_t value, int64_t afterMs) {
        in.Deliver(SimulatedUnit::ControlChange(controller, value));
        transport->ProcessMidiInput();
        clock.AdvanceByMs(afterMs);
    };
    test::DuringSetup unit(path, [&] {
        pedal(7, 42, 30);
        pedal(7, 99, 30);
        // Held for 100 ms the pedal gives EditForwards; held for 1200 ms, as in the second press,
        // it gives EditBackwards.
        pedal(80, 127, 100);
        pedal(80, 0, 30);
        pedal(80, 127, 1200);
        pedal(80, 0, 30);
    });
    // Pedal edit has to be on before "signal" lets the pedals act.
    const QStringList log = Run({"gtedit on 6", "signal"});
    EXPECT_EQ(log.mid(6, 6), (QStringList{"gtedit on", "EditValue 42", "EditValue 99",
                                          "EditForwards", "EditBackwards", "Quit"}));
    EXPECT_TRUE(transport->GTEditMode()) << "pedal edit stays on after the run";

    // With no run the pedals have nobody to drive.
    EXPECT_EQ(mdi->PedalTarget(), nullptr);
    pedal(7, 12, 100);
    EXPECT_TRUE(test::TakeLog(path).isEmpty());
}

TEST_F(RunTest, PedalEditChangesOnlyForALibrarianWindowAndANewState) {
    Prepare("patch_tool");
    EXPECT_EQ(Run({"gtedit off 6"}).value(6), "gtedit off") << "already off: nothing to do";
    EXPECT_FALSE(transport->GTEditMode());
    EXPECT_EQ(Run({"gtedit on 6"}).value(6), "gtedit on");
    EXPECT_TRUE(transport->GTEditMode());
    // Drops the messages that switching on has sent, so the check below sees only what a second
    // "on" would add.
    Sent();
    EXPECT_EQ(Run({"gtedit on 6"}).value(6), "gtedit on");
    EXPECT_TRUE(Sent().empty()) << "already on: the pedal switches are not sent again";
    EXPECT_EQ(Run({"gtedit off 6"}).value(6), "gtedit off");
    EXPECT_FALSE(transport->GTEditMode());
}

TEST_F(RunTest, TheMainWindowStaysWhileAPlugInRunsAndItsWindowMayClose) {
    Prepare("patch_tool");
    // Starts as true so that the check fails if the function never runs.
    bool closed = true;
    test::DuringSetup user(path, [&] {
        closed = mdi->close();
        // Deletes the subwindow and the form in it, so form must not be used from here on.
        delete form->parentWidget();
    });
    const QStringList log = Run({"signal", "read 0"});
    EXPECT_FALSE(closed) << "the main window refused to close";
    // With its window gone the plug-in reads 255 and still gets its Quit.
    EXPECT_EQ(log.mid(5), (QStringList{"Setup", "read 0 = 255", "Quit", "deleted"}));
    EXPECT_TRUE(SyxForms.Windows().isEmpty());
    EXPECT_TRUE(mdi->close()) << "after the run it closes";
}

} // namespace
} // namespace rw

namespace rw {
namespace {

TEST_F(RunTest, TheCallbackObjectForwardsValueTextsAndTheHeldOutput) {
    // Declared before the callback object, which is given it, and so destroyed after it.
    PlugInSysData sysData{};
    cInterface gt(*mdi, *transport, sysData);
    // A given format wins over the code: -59 is applied as 59 although the code is 0. Without a
    // format the code itself is applied, and one without a rule gives an empty text.
    const struct {
        int value;
        QVariant format, model;
        int code;
        QString text;
        int applied;
    } cases[] = {
        {0, -59, 6, 0, "Stop", 59}, // a display code given negated
        {3, -59, 6, 0, "Start", 59},
        {0, {}, {}, 59, "Stop", 59}, // no format: the code as given
        {1, {}, {}, 9999, "", 9999}, // a code without a rule
    };
    for (const auto& c : cases) {
        const IPlugInInterface::Text t = gt.ValueText(c.value, c.format, c.model, c.code);
        EXPECT_EQ(t.text, c.text) << c.value << " " << c.format.toInt();
        EXPECT_EQ(t.format, c.applied);
    }
    EXPECT_TRUE(gt.SetGTUpdate(true, 6));
    EXPECT_TRUE(gt.GTUpdate());
    // The answer is the new state and not success: false here means that the update is off.
    EXPECT_FALSE(gt.SetGTUpdate(false, 6));
    EXPECT_FALSE(gt.GTUpdate());
    // Refusing to open does not affect an output that is already open, so the clock must first
    // pass the 750 ms after which it closes.
    out.refuseOpen = true;
    clock.AdvanceByMs(1000); // the output closes after 750 ms
    EXPECT_FALSE(gt.SetGTUpdate(true, 6)) << "an output that can't be opened";
}

} // namespace
} // namespace rw
