// A box left with Escape or its title bar's close button changes nothing: no file is
// written, no window closes, the program goes on. Every question whose answers write,
// drop or close something is met here as the user meets it, in the program's own
// QMessageBox, on the way a command really takes to it.
#include "../shell/BoxScript.h"
#include "../shell/TestPrint.h"
#include "WindowFixture.h"

#include <QAction>
#include <QPointer>

namespace rw {
namespace {

using test::BoxScript;
using Key = void (*)(QWidget&);

// Patch k goes to bank k / 4, number k % 4, and is made with seed k + 1: k = 6 lands on bank 1,
// number 2 with seed 7. No slot comes twice, so a test that wants a doubled slot has to add it
// itself.
Bytes Twenty() {
    Bytes out;
    for (int k = 0; k < 20; ++k) out = Join({out, SetOf(6, {{k / 4, k % 4}}, k + 1)});
    return out;
}

// A missing file gives the marker text and an empty one gives no bytes, so comparing before with
// after also fails when a command deletes or empties the file.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

class EscapeCancelsTest : public SyxFormTest, public ::testing::WithParamInterface<Key> {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        // This comes after the base set-up so that the empty handler is the one in force when the
        // test body starts.
        SetMessageHandler({}); // the real boxes
    }
    // The handler must be in place before the base tear-down: with the real boxes still in force
    // and no script alive, a question from a closing window would wait for an answer that nobody
    // gives.
    void TearDown() override {
        // What is still open goes unsaved.
        SetMessageHandler([](const Message& m) {
            return m.text.startsWith("Save ") ? MsgAnswer::No : MsgAnswer::Yes;
        });
        SyxFormTest::TearDown();
    }
    // Runs command while script answers its boxes; every step must have been taken and
    // no other box met.
    void Run(std::vector<BoxScript::Step> steps, const std::function<void()>& command) {
        // Counted first, because the next line moves the steps away.
        const std::size_t count = steps.size();
        // The script has to exist before the command runs, since a modal box holds the command up
        // until something answers it.
        BoxScript script(std::move(steps));
        command();
        // Events the command left queued run while the script is still alive, so a box that comes
        // late is met by it too.
        QApplication::processEvents();
        EXPECT_EQ(script.Taken(), count) << "a box the command should ask did not come";
        EXPECT_TRUE(script.Unexpected().isEmpty()) << script.Unexpected().join("\n").toStdString();
    }
    // Gives a form with one unsaved change. The exclusive or flips the lowest bit of byte 20, so
    // the new value differs whatever was there (0x40 becomes 0x41). Returns null when the file did
    // not open, which callers check.
    SyxForm* Edited(const QString& name, const Bytes& bytes) {
        SyxForm* form = Open(name, bytes);
        if (!form) return nullptr;
        Click(form, 0, 1);
        form->Data(20, -1, uint8_t(form->Data(20) ^ 1));
        return form;
    }
    // The form's window is made active first, so that a menu command acting on the active window
    // takes this form even when another is open.
    void Trigger(QAction* action, SyxForm* form) {
        mdi->Area()->setActiveSubWindow(form->Frame());
        action->trigger();
    }

    // Can be read while the fixture is constructed, because googletest sets the parameter before
    // it makes the object.
    const Key key = GetParam();
};

// The edit is made to the patch on row 1, column 2, one of twenty. Besides the unchanged bytes,
// the form must still count as changed, or a later close would drop the edit without asking.
TEST_P(EscapeCancelsTest, TheSeveralPatchesQuestionAtSaveWritesNothing) {
    SyxForm* form = Open("set.syx", Twenty());
    ASSERT_NE(form, nullptr);
    const QString path = dir.filePath("set.syx");
    const QByteArray before = Read(path);
    Click(form, 1, 2);
    form->Data(20, -1, uint8_t(form->Data(20) ^ 1));
    Run({{"File contains several patches", key}}, [&] { Trigger(mdi->Menus().mnuFileSave, form); });
    EXPECT_EQ(Read(path), before) << "the file holds its 20 patches";
    EXPECT_TRUE(form->SaveStatus());
    EXPECT_TRUE(CloseCancelled) << "an Exit that asked for this save stops";
}

// The first three answers all lead towards overwriting the form's own file; the key comes at the
// last question before the write. It has to stop both the save and the close that asked for it.
TEST_P(EscapeCancelsTest, TheSeveralPatchesQuestionInsideCloseKeepsFileAndWindow) {
    SyxForm* form = Edited("gt6_140.syx", test::FullSet(6));
    ASSERT_NE(form, nullptr);
    const QString path = dir.filePath("gt6_140.syx");
    const QByteArray before = Read(path);
    QPointer<SyxForm> alive(form);
    Run({{"Save Patch Set - gt6_140.syx", BoxScript::Press(QMessageBox::Yes)},
         {"", BoxScript::Choose(path)},
         {"gt6_140.syx already exists", BoxScript::Press(QMessageBox::Yes)},
         {"File contains several patches", key}},
        [&] { Trigger(mdi->Menus().mnuFileClose, form); });
    EXPECT_EQ(Read(path), before) << "the file holds its 140 patches";
    // The QPointer turns null if the close destroyed the form, so this stops the test before the
    // lines below use it.
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(alive->isVisible());
    EXPECT_TRUE(alive->SaveStatus());
}

TEST_P(EscapeCancelsTest, TheCloseQuestionKeepsTheWindowAndTheProgram) {
    for (QAction* close : {mdi->Menus().mnuFileClose, mdi->Menus().mnuFileExit}) {
        SyxForm* form = Edited("set.syx", Twenty());
        ASSERT_NE(form, nullptr);
        const QByteArray before = Read(dir.filePath("set.syx"));
        QPointer<SyxForm> alive(form);
        Run({{"Save Patch Set - set.syx", key}}, [&] { Trigger(close, form); });
        ASSERT_FALSE(alive.isNull()) << close->text().toStdString();
        EXPECT_TRUE(alive->isVisible());
        EXPECT_TRUE(mdi->isVisible());
        EXPECT_EQ(Read(dir.filePath("set.syx")), before);
        // With the change mark cleared the form closes without a question, which no script is here
        // to answer. The next turn then opens set.syx again with no earlier window on it.
        form->SaveStatus(false);
        form->Frame()->close();
    }
}

// No byte is edited here. A Save answered with No comes first, then the close asks two questions:
// whether to save, answered No, and a second one that begins with the file's name. The key goes to
// that second one, and the window must keep all 20 patches.
TEST_P(EscapeCancelsTest, TheQuestionOfWhatACloseLosesKeepsTheWindow) {
    SyxForm* form = Open("set.syx", Twenty());
    ASSERT_NE(form, nullptr);
    Click(form, 0, 1);
    Run({{"File contains several patches", BoxScript::Press(QMessageBox::No)}},
        [&] { Trigger(mdi->Menus().mnuFileSave, form); });
    QPointer<SyxForm> alive(form);
    Run({{"Save Patch Set - set.syx", BoxScript::Press(QMessageBox::No)}, {"set.syx", key}},
        [&] { Trigger(mdi->Menus().mnuFileClose, form); });
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(alive->Set().Count(), 20);
}

TEST_P(EscapeCancelsTest, TheChangedOnDiskQuestionKeepsWhatIsThere) {
    SyxForm* form = Edited("set.syx", Twenty());
    ASSERT_NE(form, nullptr);
    // Stands for another program writing the file after the form read it. The bytes kept for
    // comparison are taken after this, so the test checks that this newer content survives, not
    // the content the form opened.
    const QString theirs = Write("set.syx", SetOf(6, {{5, 1}}));
    const QByteArray before = Read(theirs);
    Run({{"File contains several patches", BoxScript::Press(QMessageBox::Yes)},
         {"set.syx in ", key}},
        [&] { Trigger(mdi->Menus().mnuFileSave, form); });
    EXPECT_EQ(Read(theirs), before);
    EXPECT_TRUE(form->SaveStatus());
}

TEST_P(EscapeCancelsTest, TheQuestionOfPatchesLeftOutWritesNothing) {
    // The earlier copy of slot 1-1 can't be written: the save asks before leaving it out.
    // The open tells of the copy, which is no question.
    SetMessageHandler([](const Message&) { return MsgAnswer::Ok; });
    // Twenty() has its own patch for bank 0, number 0, made with seed 1 where the earlier one has
    // seed 7: 21 patches for 20 slots.
    SyxForm* form = Open("twice.syx", Join({SetOf(6, {{0, 0}}, 7), Twenty()}));
    // Back to the real boxes before Run, or the handler would answer the question and the script's
    // step would never be taken.
    SetMessageHandler({});
    ASSERT_NE(form, nullptr);
    const QByteArray before = Read(dir.filePath("twice.syx"));
    Run({{"These patches have no place", key}}, [&] { Trigger(mdi->Menus().mnuFileSave, form); });
    EXPECT_EQ(Read(dir.filePath("twice.syx")), before);
}

// Window b is saved under the path window a has open. Agreeing to replace the file is not enough:
// a further question follows, and leaving it must change neither the file nor window a's hold on
// it.
TEST_P(EscapeCancelsTest, TheQuestionOfAFileAnotherWindowHoldsWritesNothing) {
    SyxForm* a = Open("A.syx", Twenty());
    SyxForm* b = Open("B.syx", SetOf(6, {{0, 0}, {0, 1}}));
    ASSERT_TRUE(a && b);
    const QString path = dir.filePath("A.syx");
    const QByteArray before = Read(path);
    Run({{"", BoxScript::Choose(path)},
         {"A.syx already exists", BoxScript::Press(QMessageBox::Yes)},
         {"A.syx in ", key}},
        [&] { Trigger(mdi->Menus().mnuFileSaveAs, b); });
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(a->DiskFile(), path) << "the file is still the window's own";
    EXPECT_FALSE(a->SaveStatus());
}

// The key leaves just the replace question, and the save dialog under it is still open. The last
// step therefore rejects the dialog itself; without it the command would not return.
TEST_P(EscapeCancelsTest, TheReplaceQuestionOfTheSaveDialogReplacesNothing) {
    SyxForm* form = Open("set.syx", Twenty());
    const QString other = Write("other.syx", SetOf(6, {{3, 3}}));
    ASSERT_NE(form, nullptr);
    const QByteArray before = Read(other);
    Run({{"", BoxScript::Choose(other)},
         {"other.syx already exists", key},
         {"", [](QWidget& d) { static_cast<QDialog&>(d).reject(); }}},
        [&] { Trigger(mdi->Menus().mnuFileSaveAs, form); });
    EXPECT_EQ(Read(other), before);
}

// Each test runs once per way of leaving a box. The name function compares the function pointers,
// so results end in Escape or CloseButton instead of an index.
INSTANTIATE_TEST_SUITE_P(EscapeAndTheCloseButton, EscapeCancelsTest,
                         ::testing::Values(&BoxScript::Escape, &BoxScript::CloseButton),
                         [](const auto& info) {
                             return info.param == &BoxScript::Escape ? "Escape" : "CloseButton";
                         });

} // namespace
} // namespace rw
