// A set window closes, and the program ends, only when the window's file holds every
// patch the window shows or the user answered a question that says how many patches
// go: whichever way the close comes and whatever the answers to the save's questions.
#include "../shell/DialogDriver.h"
#include "WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

#include "shell/SaveStatusPanel.h"

namespace rw {
namespace {

// A GT-6 set of every user slot, and the same set with its last slot read a second
// time, the earlier copy one that no file of the set can hold.
Bytes FullSet(bool lastSlotTwice) {
    QFile fixture(RIGWRIGHT_FIXTURES "/sets/gt6_140.syx");
    if (!fixture.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = fixture.readAll();
    Bytes out(bytes.begin(), bytes.end());
    if (lastSlotTwice) out = Join({test::PatchStream(*test::SamplePatch(6, 34, 3, 99), 6), out});
    return out;
}

enum class Way { FileClose, CloseButton, WindowsOwnMenu, Exit, CtrlX, MainWindow };

struct WayCase {
    const char* name;
    Way way;
    bool endsProgram;
};

const WayCase kWays[] = {
    {"FileClose", Way::FileClose, false},
    {"CloseButton", Way::CloseButton, false},
    {"WindowsOwnMenu", Way::WindowsOwnMenu, false},
    {"Exit", Way::Exit, true},
    {"CtrlX", Way::CtrlX, true},
    {"MainWindow", Way::MainWindow, true},
};

enum class Start {
    Edited,           // read whole from its file, one patch edited
    AfterPartialSave, // the file was saved with the current patch only
    SlotTwice,        // read with an earlier copy of a slot, one patch edited
};

struct AnswerCase {
    const char* name;
    Start start;
    MsgAnswer save; // "Save " and the caption
    bool leaveOut;  // "... leave these out?"
    bool dialog;    // the save dialog, on the file's own name (replacing it)
    bool all;       // "File contains several patches": Yes saves all
    MsgAnswer lose; // the question that says how many patches go with the window
    int lost;       // how many that question names; 0: it must not come
    bool closes;    // the window closes (the program ends)
    int inFile;     // the patches the file holds afterwards
};

using M = MsgAnswer;
const AnswerCase kAnswers[] = {
    {"EditedCancel", Start::Edited, M::Cancel, true, false, true, M::No, 0, false, 140},
    {"EditedNo", Start::Edited, M::No, true, false, true, M::No, 0, true, 140},
    {"EditedYesDialogCancelled", Start::Edited, M::Yes, true, false, true, M::No, 0, false, 140},
    {"EditedYesAll", Start::Edited, M::Yes, true, true, true, M::No, 0, true, 140},
    {"EditedYesCurrentKeep", Start::Edited, M::Yes, true, true, false, M::No, 139, false, 1},
    {"EditedYesCurrentLose", Start::Edited, M::Yes, true, true, false, M::Yes, 139, true, 1},
    {"PartialCancel", Start::AfterPartialSave, M::Cancel, true, false, true, M::No, 0, false, 1},
    {"PartialNoKeep", Start::AfterPartialSave, M::No, true, false, true, M::No, 139, false, 1},
    {"PartialNoLose", Start::AfterPartialSave, M::No, true, false, true, M::Yes, 139, true, 1},
    {"PartialYesAll", Start::AfterPartialSave, M::Yes, true, true, true, M::No, 0, true, 140},
    {"PartialYesCurrentKeep", Start::AfterPartialSave, M::Yes, true, true, false, M::No, 139, false,
     1},
    {"PartialYesCurrentLose", Start::AfterPartialSave, M::Yes, true, true, false, M::Yes, 139, true,
     1},
    {"SlotTwiceKeepBoth", Start::SlotTwice, M::Yes, false, false, true, M::No, 0, false, 141},
    {"SlotTwiceLeftOutKeep", Start::SlotTwice, M::Yes, true, true, true, M::No, 1, false, 140},
    {"SlotTwiceLeftOutLose", Start::SlotTwice, M::Yes, true, true, true, M::Yes, 1, true, 140},
};

class CloseUnsavedTest : public SyxFormTest,
                         public ::testing::WithParamInterface<std::tuple<WayCase, AnswerCase>> {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        SetMessageHandler([this](const Message& m) { return Answer(m); });
    }
    void TearDown() override {
        StopDialogWatches();
        // What is still open goes unsaved.
        SetMessageHandler([](const Message& m) {
            return m.text.startsWith("Save ") ? MsgAnswer::No : MsgAnswer::Yes;
        });
        SyxFormTest::TearDown();
    }

    MsgAnswer Answer(const Message& m) {
        boxes.push_back(m);
        const AnswerCase& c = std::get<1>(GetParam());
        if (m.text.startsWith("Save ")) return closing ? c.save : M::Cancel;
        if (m.text.startsWith("File contains several patches"))
            return closing ? (c.all ? M::Yes : M::No) : M::No;
        if (m.text.contains("leave these out?")) return c.leaveOut ? M::Yes : M::No;
        if (m.icon == MsgIcon::Question) {
            questionsOnLoss.push_back(m.text);
            EXPECT_EQ(m.buttons, MsgButtons::YesNoDefaultNo) << "Return keeps the window";
            return c.lose;
        }
        return M::Ok;
    }

    // The save dialog, when it comes, takes the file's own name and replaces the file.
    void AnswerTheDialog(bool accept) {
        WhenShown<QFileDialog>([this, accept](QFileDialog& d) {
            if (!accept) return d.reject();
            ChooseAndReplace(d, path);
        });
    }

    void CloseBy(Way way, QMdiSubWindow* frame) {
        switch (way) {
        case Way::FileClose:
            mdi->Area()->setActiveSubWindow(frame);
            return mdi->Menus().mnuFileClose->trigger();
        case Way::CloseButton:
            frame->close();
            return;
        case Way::WindowsOwnMenu:
            for (QAction* a : frame->systemMenu()->actions())
                if (a->text().remove('&').startsWith("Close")) return a->trigger();
            FAIL() << "no Close in the window's own menu";
        case Way::Exit:
            return mdi->Menus().mnuFileExit->trigger();
        case Way::CtrlX:
            QApplication::setActiveWindow(mdi.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : mdi.get(),
                            Qt::Key_X, Qt::ControlModifier);
            return;
        case Way::MainWindow:
            mdi->close();
            return;
        }
    }

    int PatchesInFile() const {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray all = f.readAll();
        std::vector<PatchPtr> patches;
        SysDataImage sysData = EmptySysData();
        SysInfo info;
        ParseSysExBuffer(Bytes(all.begin(), all.end()), patches, sysData, info);
        return int(patches.size());
    }

    QString path;
    bool closing = false;
    QStringList questionsOnLoss;
};

TEST_P(CloseUnsavedTest, TheWindowGoesOnlyWithItsPatchesInTheFileOrTheLossAnswered) {
    const auto& [w, c] = GetParam();
    SyxForm* form = Open("gt6_140.syx", FullSet(c.start == Start::SlotTwice));
    ASSERT_NE(form, nullptr);
    path = dir.filePath("gt6_140.syx");
    const int shown = c.start == Start::SlotTwice ? 141 : 140;
    ASSERT_EQ(form->Set().Count(), shown);
    Click(form, 0, 1);
    ASSERT_EQ(form->Set().CurrentPatch(), 2);
    form->Data(20, -1, uint8_t(form->Data(20) ^ 1));
    ASSERT_TRUE(form->SaveStatus());
    if (c.start == Start::AfterPartialSave) {
        AnswerTheDialog(true);
        form->SaveFile(true);
        ASSERT_EQ(PatchesInFile(), 1);
        ASSERT_TRUE(form->SaveStatus());
    }
    questionsOnLoss.clear();
    boxes.clear();
    CloseCancelled = false;
    closing = true;
    if (c.save == M::Yes && c.leaveOut) AnswerTheDialog(c.dialog);

    QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QPointer<SyxForm> alive(form);
    CloseBy(w.way, frame);
    QApplication::processEvents();

    EXPECT_EQ(PatchesInFile(), c.inFile);
    if (c.lost == 0) {
        EXPECT_TRUE(questionsOnLoss.isEmpty()) << questionsOnLoss.join("\n").toStdString();
    } else {
        ASSERT_EQ(questionsOnLoss.size(), 1) << "no question said what the close loses";
        EXPECT_TRUE(questionsOnLoss[0].contains(QString::number(c.lost) + " patch"))
            << questionsOnLoss[0].toStdString();
    }
    if (c.closes) {
        EXPECT_TRUE(alive.isNull() || !alive->isVisible());
        if (w.endsProgram) {
            EXPECT_FALSE(mdi->isVisible()) << "the program ends";
        }
        return;
    }
    ASSERT_FALSE(alive.isNull()) << "the window closed with patches its file lacks";
    EXPECT_TRUE(alive->isVisible());
    EXPECT_EQ(alive->Set().Count(), shown);
    EXPECT_TRUE(alive->SaveStatus()) << "the window still says it is unsaved";
    EXPECT_TRUE(CloseCancelled) << "an exit stops at this window";
    EXPECT_TRUE(mdi->isVisible());
    // The status line says what the file holds, when a save wrote it.
    if (c.inFile < shown) {
        const auto* saved = mdi->statusBar()->findChild<SaveStatusPanel*>();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->WholeText(),
                  QString("gt6_140.syx now holds %1 patch%2 of the %3 in this window, which is "
                          "still unsaved.")
                      .arg(c.inFile)
                      .arg(c.inFile == 1 ? "" : "es")
                      .arg(shown));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWayEveryAnswer, CloseUnsavedTest,
                         ::testing::Combine(::testing::ValuesIn(kWays),
                                            ::testing::ValuesIn(kAnswers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A 140-patch window whose Save As over its own file wrote the selected patch only.
class PartlySavedTest : public SyxFormTest {
  protected:
    SyxForm* OnePatchSaved() {
        SyxForm* form = Open("gt6_140.syx", FullSet(false));
        if (!form) return nullptr;
        Click(form, 0, 1);
        WhenShown<QFileDialog>([this](QFileDialog& d) { ChooseAndReplace(d, path); });
        answers = {MsgAnswer::No}; // the current patch only
        saved = form->SaveFile(true);
        return form;
    }
    const QString path = dir.filePath("gt6_140.syx");
    bool saved = true;
};

// A plug-in may hide the unsaved marker; the file still lacks the patches it lacked.
TEST_F(PartlySavedTest, AHiddenMarkerStillAsksBeforeTheLoss) {
    SyxForm* form = OnePatchSaved();
    ASSERT_NE(form, nullptr);
    form->SaveStatus(false);
    boxes.clear();
    answers = {MsgAnswer::No};
    QPointer<SyxForm> alive(form);
    EXPECT_FALSE(qobject_cast<QMdiSubWindow*>(form->parentWidget())->close());
    ASSERT_FALSE(alive.isNull());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("139 patches")) << boxes[0].text.toStdString();
}

// Opening the window's file again, from the Open dialog or handed over by a second
// start, brings the window forward: it is not replaced by what the file holds.
TEST_F(PartlySavedTest, OpeningTheFileOfAPartlySavedWindowKeepsTheWindow) {
    SyxForm* form = OnePatchSaved();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(saved) << "a save of one patch of 140 is not the set saved";
    ASSERT_TRUE(form->SaveStatus());
    boxes.clear();
    QPointer<SyxForm> alive(form);
    for (const auto& open : std::vector<std::function<void()>>{
             [&] { OpenDocument(path, path, false, DocumentByName, false); },
             [&] { mdi->LinkExecute("[LOAD] " + path); }}) {
        open();
        QApplication::processEvents();
        ASSERT_FALSE(alive.isNull());
        EXPECT_EQ(SyxForms.Count(), 1);
        EXPECT_EQ(alive->Set().Count(), 140);
        EXPECT_TRUE(alive->SaveStatus());
        EXPECT_TRUE(boxes.empty());
    }
}

} // namespace
} // namespace rw
