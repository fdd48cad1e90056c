/*
 * Drives the text window through the real main window: menus, the file dialog, saving, wrapping,
 * closing and help. Each fixture test runs in its own temporary folder, with message boxes
 * replaced by a handler that records the text and takes its answer from a queue. Texts arrive by
 * the file dialog, by OpenDocument on a path, or through the shared FileBuffer, and the tests
 * compare the window, the recorded questions and the bytes on disk. The buffer, the hooks, the
 * settings and CloseCancelled are global, so the fixture sets them before a test and puts them
 * back after it.
 */
#include <deque>
#include <filesystem>

#include <fcntl.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include "../filewriter/StoppingCalls.h"
#include "../filewriter/WriterFixtures.h"
#include "DialogDriver.h"
#include "TestPrint.h"
#include "filewriter/Descriptor.h"
#include "filewriter/FileStamp.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/ChangedFileQuestion.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/FileInUseQuestion.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/PathHelpers.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/TextForm.h"

using namespace rw;

namespace {

// A file that can't be opened reads as "(missing)", so a comparison tells it from an empty file.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The working directory is the temporary folder, so a bare name such as "report.txt" resolves
// inside it.
class TextFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The buffer and the flag below are shared by all tests in the process; what an earlier
        // test left there would change how the next one opens or closes.
        ReleaseFileBuffer();
        CloseCancelled = false;
        savedFolder = QDir::currentPath();
        QDir::setCurrent(dir.path());
        Settings.StartupDirectory = dir.path();
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store);
        // Takes the place of opening an archive: only the file name is noted, so a test can tell
        // that a file went this way and not to a text window.
        DocumentWindows().Zip = [this](const QString& name, const QString&) {
            archives << QFileInfo(name).fileName();
        };
        // Answers are used up in order, and an empty queue answers Ok. A test therefore queues
        // answers only for the questions it expects and checks boxes for any others.
        previous = SetMessageHandler([this](const Message& m) {
            boxes << m.text;
            if (answers.empty()) return MsgAnswer::Ok;
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    // The handlers capture this fixture, so they must not outlive it. The main window goes before
    // its document hooks are cleared.
    void TearDown() override {
        SetMessageHandler(previous);
        SetTextFileChooser({});
        mdi.reset();
        DocumentWindows() = {};
        QDir::setCurrent(savedFolder);
        Settings.StartupDirectory.clear();
        CloseCancelled = false;
    }
    // Opening for writing empties an existing file, so a second call with the same name plays
    // another program changing it.
    QString Write(const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // The area lists its windows in order of creation by default, so last() is the text opened
    // most recently. Windows of other kinds are skipped.
    QList<TextForm*> Texts() const {
        QList<TextForm*> found;
        for (QMdiSubWindow* child : mdi->Area()->subWindowList())
            if (auto* t = qobject_cast<TextForm*>(child->widget())) found << t;
        return found;
    }
    // Puts a text into the shared buffer as if just unpacked, then opens it from there under a
    // name that is no file. The terminating zero is not copied.
    TextForm* FromMemory(const char* name, const char* text) {
        FileBuffer.assign(text, text + std::strlen(text));
        BufferState = BufferUnzip;
        OpenDocument(name, name, true, DocumentText, false);
        return Texts().last();
    }
    // File > Open: the user picks a filter with the keyboard, types a name, presses Enter.
    void OpenThroughTheDialog(const QString& name, int filterDowns = 0,
                              std::function<void(QFileDialog&)> before = {}) {
        // The steps are registered before the menu action fires, so they are waiting when the
        // dialog appears. They hold copies of the arguments.
        WhenShown<QFileDialog>([=](QFileDialog& d) {
            if (before) before(d);
            TypeBox(d)->setFocus();
            // Counts filters down from the one selected at the start: the tests use 1 for bank.syx
            // and 2 for the txt files.
            for (int i = 0; i < filterDowns; ++i) QTest::keyClick(TypeBox(d), Qt::Key_Down);
            TypeNameAndAccept(d, name);
        });
        mdi->Menus().mnuFileOpen->trigger();
    }

    // Members are destroyed in reverse order: the folder outlives the store whose file lies in it,
    // and the store outlives the main window built on it.
    QTemporaryDir dir;
    QString savedFolder;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    QStringList boxes, archives;
    std::deque<MsgAnswer> answers;
    MessageHandler previous;
};

TEST_F(TextFormTest, FileOpenOfATxtOpensATextWindow) {
    // The byte E9 is é in Latin-1 and not valid UTF-8 here, so the text below matches only if the
    // file is decoded as Latin-1.
    Write("notes.txt", "caf\xE9\r\nline two");
    OpenThroughTheDialog("notes.txt", 2);
    ASSERT_EQ(Texts().size(), 1);
    TextForm* text = Texts().first();
    EXPECT_EQ(text->windowTitle(), "TextFile - notes.txt");
    EXPECT_EQ(text->FullText(), QString::fromUtf8("café\r\nline two"));
    EXPECT_EQ(text->ShownText(), text->FullText());
    EXPECT_FALSE(text->Unsaved());
    EXPECT_EQ(QFileInfo(text->FileName()).fileName(), "notes.txt");
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(TextFormTest, AnActiveTextWindowSetsTheMenusForAText) {
    Write("a.txt", "a");
    OpenDocumentsReporting({dir.filePath("a.txt")});
    const MainMenus& m = mdi->Menus();
    mdi->CheckFileMenus(mdi.get(), 0);
    // Activating a window that is already active signals nothing, so it is first deactivated to
    // make the next line a real change.
    mdi->Area()->setActiveSubWindow(nullptr);
    mdi->Area()->setActiveSubWindow(mdi->Area()->subWindowList().last());
    EXPECT_TRUE(m.mnuFileSave->isEnabled());
    EXPECT_TRUE(m.mnuFileClose->isEnabled());
    EXPECT_FALSE(m.mnuConvert->menuAction()->isEnabled());
    EXPECT_FALSE(m.mnuSendToGT->isEnabled());
}

TEST_F(TextFormTest, TheChosenFilterDecidesTheType) {
    Write("bank.syx", "F0");
    OpenThroughTheDialog("bank.syx", 1);
    // The file reached the archive hook, and no text window was made for it.
    EXPECT_EQ(archives, QStringList{"bank.syx"});
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(TextFormTest, AVanishedFileShowsTheErrorAndLeavesTheBufferIdle) {
    const QString path = Write("gone.txt", "x");
    // The file must still exist while the dialog checks the name. It is deleted on the accepted
    // signal, between the user's choice and the attempt to read.
    OpenThroughTheDialog("gone.txt", 2, [path](QFileDialog& d) {
        QObject::connect(&d, &QDialog::accepted, [path] { QFile::remove(path); });
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("File Open Error\r\n")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(" / 0"));
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(FileBuffer.empty());

    // A buffer left busy by the failure would bring up a second box here, so the count staying at
    // 1 shows that it was released.
    Write("next.txt", "y");
    OpenThroughTheDialog("next.txt", 2);
    EXPECT_EQ(boxes.size(), 1) << "no busy question after the failure";
    EXPECT_EQ(Texts().size(), 1);
}

TEST_F(TextFormTest, ATextFromMemoryIsSavedOnlyThroughTheDialog) {
    // It has the same name as the text in memory and lies in the working directory, so a save that
    // took the window's name for a path would overwrite it.
    const QString bystander = Write("report.txt", "someone else's file");
    TextForm* text = FromMemory("report.txt", "conversion report");
    EXPECT_TRUE(text->Unsaved());
    EXPECT_TRUE(text->findChild<QLabel*>("SaveFlag")->isVisibleTo(text));
    EXPECT_EQ(BufferState, BufferIdle);

    QStringList asked;
    // Empty means the dialog was cancelled. The chooser reads this variable by reference, so
    // assigning it later changes the next answer.
    std::optional<QString> answer;
    SetTextFileChooser([&](const QString& start) {
        asked << start;
        return answer;
    });
    mdi->Area()->setActiveSubWindow(mdi->Area()->subWindowList().last());
    mdi->Menus().mnuFileSave->trigger();
    EXPECT_EQ(asked, QStringList{"report.txt"});
    EXPECT_EQ(Read(bystander), "someone else's file");
    EXPECT_TRUE(text->Unsaved());
    // A cancelled dialog also raises this flag, which tells a close in progress to stop.
    EXPECT_TRUE(CloseCancelled);

    answer = dir.filePath("mine.txt");
    mdi->Menus().mnuFileSave->trigger();
    // The text had no line end of its own; saving adds one after the last line.
    EXPECT_EQ(Read(dir.filePath("mine.txt")), "conversion report\r\n");
    EXPECT_EQ(Read(bystander), "someone else's file");
    EXPECT_FALSE(text->Unsaved());
    EXPECT_FALSE(text->findChild<QLabel*>("SaveFlag")->isVisibleTo(text));
    EXPECT_EQ(text->windowTitle(), "TextFile - mine.txt");

    // Saved once, it is a file: Save writes it without asking.
    mdi->Menus().mnuFileSave->trigger();
    // The chooser ran for the cancelled save and for the one to mine.txt, not for the third.
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(TextFormTest, AFileChangedOnDiskIsWrittenOverOnlyWhenTheUserSaysSo) {
    const QString path = Write("notes.txt", "mine\r\n");
    OpenDocument(path, path, false, DocumentByName, false);
    ASSERT_EQ(Texts().size(), 1);
    TextForm* text = Texts()[0];
    std::optional<QString> chosen;
    SetTextFileChooser([&](const QString&) { return chosen; });
    // The second argument selects the wording: false for a file that changed, true for one that is
    // gone, as used further down.
    const QString question = ChangedOnDiskQuestion(path, false);

    // The new version is 23 bytes against 6, so it differs in length even if both writes fall
    // within one tick of the file clock.
    Write("notes.txt", "theirs, written since\r\n");
    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(text->SaveFile(false));
    EXPECT_EQ(boxes, QStringList{question});
    EXPECT_EQ(Read(path), "theirs, written since\r\n");
    EXPECT_TRUE(CloseCancelled);

    answers = {MsgAnswer::No}; // Save As..., then a cancelled dialog
    EXPECT_FALSE(text->SaveFile(false));
    EXPECT_EQ(Read(path), "theirs, written since\r\n");

    answers = {MsgAnswer::Yes}; // Save Anyway
    boxes.clear();
    EXPECT_TRUE(text->SaveFile(false));
    EXPECT_EQ(boxes, QStringList{question});
    EXPECT_EQ(Read(path), "mine\r\n");
    // Its own save is what it knows now.
    boxes.clear();
    EXPECT_TRUE(text->SaveFile(false));
    EXPECT_TRUE(boxes.isEmpty());

    // A missing file counts as changed too. No leads to the chooser, which now has a path, so the
    // text goes there and the old file is not made again.
    QFile::remove(path);
    answers = {MsgAnswer::No};
    chosen = dir.filePath("elsewhere.txt");
    EXPECT_TRUE(text->SaveFile(false));
    EXPECT_EQ(boxes, QStringList{ChangedOnDiskQuestion(path, true)});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Read(dir.filePath("elsewhere.txt")), "mine\r\n");

    // Save As onto its own file, changed since, asks as Save does.
    const QString own = dir.filePath("elsewhere.txt");
    // The window now belongs to elsewhere.txt, so this changes its own file behind its back.
    Write("elsewhere.txt", "theirs again\r\n");
    chosen = own;
    answers = {MsgAnswer::Cancel};
    boxes.clear();
    EXPECT_FALSE(text->SaveFile(true));
    EXPECT_EQ(boxes, QStringList{ChangedOnDiskQuestion(own, false)});
    EXPECT_EQ(Read(own), "theirs again\r\n");
}

TEST_F(TextFormTest, ASaveOverATextAnotherWindowHoldsAsksAndLeavesItToTheSaver) {
    const QString path = Write("notes.txt", "notes\r\n");
    OpenDocument(path, path, false, DocumentByName, false);
    TextForm* notes = Texts().last();
    TextForm* report = FromMemory("report.txt", "a report");
    SetTextFileChooser([&](const QString&) { return std::optional<QString>(path); });
    // No comes first because a refusal must leave both windows as they were, so the same save can
    // be tried again with Yes. Each attempt asks just one question.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        answers = {answer};
        boxes.clear();
        EXPECT_EQ(report->SaveFile(true), answer == MsgAnswer::Yes);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith("notes.txt in " + dir.path() +
                                        " is open in the window \"TextFile - notes.txt\""))
            << boxes[0].toStdString();
    }
    EXPECT_EQ(Read(path), "a report\r\n");
    // Two windows must not both claim one file. The one that lost it keeps its text but counts as
    // unsaved, since the disk no longer holds it.
    EXPECT_TRUE(notes->DiskFile().isEmpty()) << "the file is the report window's now";
    EXPECT_TRUE(notes->Unsaved());
    EXPECT_EQ(report->DiskFile(), path);
}

// A text window only shows its text: closing it, or Exit with several open, asks nothing,
// whether its text came from a file or only from memory (an archive entry, a report).
TEST_F(TextFormTest, TextWindowsThatWereOnlyReadCloseWithoutAQuestion) {
    TextForm* entry = FromMemory("entry.txt", "abc");
    // Being unsaved here doesn't mean edited, so the marker alone must not raise a question on
    // closing.
    EXPECT_TRUE(entry->Unsaved()) << "the marker says it exists only in memory";
    EXPECT_TRUE(mdi->Area()->subWindowList().last()->close());
    EXPECT_TRUE(Texts().isEmpty());

    FromMemory("inner.txt", "from an archive");
    FromMemory("Patch Set - a.syx conversion errors", "Patch 1-1");
    Write("plain.txt", "x");
    OpenDocumentsReporting({dir.filePath("plain.txt")});
    // Two texts from memory and one from a file are open, so Exit meets both kinds at once.
    ASSERT_EQ(Texts().size(), 3);
    mdi->show();
    EXPECT_TRUE(mdi->close()) << "Exit";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    EXPECT_FALSE(CloseCancelled);
}

// Another program renames its version over the text just after the save's own rename:
// the window keeps the stamp of the file it wrote, and asks before its next save. Saved in
// place (a second name) while a reader holds a lock on the file, it says another program
// uses the file, and Save As... saves it elsewhere.
TEST_F(TextFormTest, AnotherProgramsVersionOrLockIsNeverTakenForTheWindowsOwn) {
    const test::StateFolder state(QFile::encodeName(dir.filePath("state")).toStdString());
    const QString path = Write("notes.txt", "mine\r\n");
    const std::string native = QFile::encodeName(path).toStdString();
    OpenDocument(path, path, false, DocumentByName, false);
    ASSERT_EQ(Texts().size(), 1);
    TextForm* text = Texts()[0];
    {
        // The hook object lives only in this block, so the later saves run without it.
        test::StoppingCalls calls;
        calls.afterReplacing = [&] {
            const QString next = Write("next.txt", "theirs\r\n");
            ::rename(QFile::encodeName(next).constData(), native.c_str());
        };
        // The save succeeds, since its own rename went through, although the path holds the other
        // version by the time it returns.
        EXPECT_TRUE(text->SaveFile(false));
    }
    ASSERT_EQ(Read(path), "theirs\r\n");
    // If the window had taken its stamp from the path after the save, it would know "theirs" as
    // its own and overwrite it here without asking.
    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(text->SaveFile(false));
    EXPECT_EQ(boxes, QStringList{ChangedOnDiskQuestion(path, false)});
    EXPECT_EQ(Read(path), "theirs\r\n");

    // With a second name on the file, replacing it by rename would leave the other name on the old
    // contents, so the save has to write into the file itself.
    std::filesystem::create_hard_link(native, native + ".gig");
    const Descriptor reader(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    // Zeroed fields make the lock start at byte 0 and run to the end of the file, and open file
    // description locks require l_pid to be 0.
    struct flock whole {};
    whole.l_type = F_RDLCK;
    // This kind of lock belongs to the open file and not to the process, so it conflicts with the
    // window's save although both run in this one process. An ordinary record lock would not.
    ASSERT_EQ(::fcntl(reader.Get(), F_OFD_SETLK, &whole), 0);
    SetTextFileChooser([&](const QString&) { return dir.filePath("elsewhere.txt"); });
    answers = {MsgAnswer::Yes, MsgAnswer::No}; // Save Anyway, then Save As...
    boxes.clear();
    EXPECT_TRUE(text->SaveFile(false));
    EXPECT_EQ(boxes, (QStringList{ChangedOnDiskQuestion(path, false),
                                  FileInUseText("Cannot save \"" + path +
                                                "\": another program is using notes.txt.")}));
    // The refused save must not have emptied or partly written the locked file.
    EXPECT_EQ(Read(path), "theirs\r\n");
    EXPECT_EQ(Read(dir.filePath("elsewhere.txt")), "mine\r\n");
}

TEST_F(TextFormTest, WrapFollowsTheWindowWidthAndSaveWritesTheLinesShown) {
    // The first line has 24 words of four letters, 119 characters with the spaces, so it wraps at
    // any width below that.
    Write("long.txt", "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn "
                      "oooo pppp qqqq rrrr ssss tttt uuuu vvvv wwww xxxx\r\nend\r\n");
    OpenDocumentsReporting({dir.filePath("long.txt")});
    TextForm* text = Texts().last();
    text->SetWrap(true);
    const int width = text->WrapWidth();
    // Each word needs four columns; a narrower window would have to break inside words.
    ASSERT_GT(width, 4);
    for (const QString& line : text->ShownText().split("\r\n"))
        EXPECT_LE(line.size(), width) << line.toStdString();
    // The line end after the last line is not part of the shown text; saving puts it back, as the
    // comparison below expects.
    EXPECT_TRUE(text->ShownText().endsWith("\r\nend"));

    SetTextFileChooser([&](const QString&) { return dir.filePath("wrapped.txt"); });
    ASSERT_TRUE(text->SaveFile(true));
    // The breaks made by wrapping are written as real line ends, so the file follows the window's
    // width at the time of saving.
    EXPECT_EQ(Read(dir.filePath("wrapped.txt")), (text->ShownText() + "\r\n").toLatin1());

    text->SetWrap(false);
    // Wrapping changes only what is shown; the full text is kept and comes back unbroken.
    EXPECT_EQ(text->ShownText(), text->FullText());
}

// Works on a bare form without the main window, so its size can be set directly.
TEST(TextFormAlone, AWindowTooNarrowForOneCharacterStillWraps) {
    TextForm text;
    const std::vector<uint8_t> bytes{'a', 'b', 'c'};
    text.LoadTxtFile("t.txt", bytes, false);
    text.show();
    text.resize(4, 200);
    text.SetWrap(true);
    // The computed width is below one character, yet each line must take at least one or wrapping
    // would never advance: "abc" becomes three lines.
    EXPECT_LT(text.WrapWidth(), 1);
    EXPECT_EQ(text.ShownText(), "a\r\nb\r\nc");
}

} // namespace

// Goes the whole way from the menu entry, through a click on the text, to the page the help window
// shows.
TEST_F(TextFormTest, WhatsThisOpensTheTopicOfTheControlClicked) {
    // The help folder holds the text window's topic.
    QDir(dir.path()).mkdir("help");
    QFile page(dir.filePath("help/2021.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>The text window</body></html>");
    page.close();
    SetHelpFolder(dir.filePath("help"));
    mdi->show();
    TextForm* text = FromMemory("notes.txt", "some text");
    mdi->Area()->setActiveSubWindow(mdi->Area()->subWindowList().last());
    ASSERT_TRUE(mdi->Menus().mnuWhatsThis->isEnabled());

    mdi->Menus().mnuWhatsThis->trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QString shown;
    // Registered before the click, so it is ready when the help window appears. It notes the page
    // and closes the window again.
    WhenShown<HelpWindow>([&](HelpWindow& help) {
        shown = help.CurrentPage();
        help.reject();
    });
    auto* edit = text->findChild<QPlainTextEdit*>("Text1");
    ASSERT_TRUE(edit);
    // The viewport receives the mouse events of a text edit, so the click goes there and not to
    // the edit itself.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QElapsedTimer waited;
    // The help window may open only once events are processed, so the loop runs them in steps of
    // 10 ms. After 3 seconds it gives up, and the comparison below fails on the empty page.
    waited.start();
    while (shown.isEmpty() && waited.elapsed() < 3000) QTest::qWait(10);
    EXPECT_EQ(shown, dir.filePath("help/2021.html"));
    // One click ends the mode; the next one would reach the text as usual.
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    // The watch refers to the local variable above, so it is ended before that goes out of scope.
    StopDialogWatches();
    SetHelpFolder({});
}
