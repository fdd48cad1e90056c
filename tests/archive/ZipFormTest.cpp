/*
 * Drives the zip archive window through a whole MDI main window and checks its rows, the documents
 * its entries open, its message boxes and the files its saves leave behind. Archives are built in
 * memory and reach the window by a path on disk, by a drop or through the shared FileBuffer. The
 * fixture stands in for the outer ends: opened documents land in opened, message boxes in boxes
 * with replies drawn from answers, and the save dialog is a chooser function. Replies and choosers
 * have to be in place before the action that needs them, because the question is asked and
 * answered inside that call. FileBuffer, BufferState, Settings and CloseCancelled are globals that
 * outlive a test, so the fixture puts them in a known state around each one.
 */
#include <array>
#include <deque>
#include <filesystem>

#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>
#include <zip.h>

#include "../patchdata/FileSizeLimit.h"
#include "../patchdata/TwoUsers.h"
#include "../patchdata/WithoutPermissionOverride.h"
#include "DialogDriver.h"
#include "ZipFixture.h"
#include "archive/EntryText.h"
#include "archive/SaveZipAs.h"
#include "archive/ZipForm.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

using namespace rw;
using namespace rw::test;

namespace {

// Copies by the string's length, so zero bytes inside a std::string come through. A bare literal
// passed here is cut at its first zero byte while it becomes a std::string.
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A file that can't be opened reads as "(missing)", so a comparison fails with a telling text and
// a lost file is not mistaken for an empty one.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Makes a copy with an explicit size, so zero bytes in an archive don't end it early.
QByteArray AsQt(const std::vector<uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// One call of the Syx or Text hook, as the fixture recorded it. The kind is "syx" or "txt" after
// the hook that ran.
struct Opened {
    QString kind, name;
    std::vector<uint8_t> bytes;
    bool inMemory;
};

// The length has to be given: the fourth byte is zero, and without the 13 the string would end
// after three bytes. The same 13 shows up as "13 bytes" in the listing test.
const std::string SetBytes("\xF0\x41\x10\x00\x12\x0B\x00\x00\x00\x01\x02\x73\xF7", 13);

// Each test gets its own temporary folder, settings store and main window, with the hooks and the
// message handler pointing at this object.
class ZipFormTest : public ::testing::Test {
  protected:
    // The store is made before the main window that is built on it. The handler found here is kept
    // in previous so that TearDown can put it back.
    void SetUp() override {
        // A buffer left busy by an earlier test would make clicks on entries do nothing here, and
        // a leftover CloseCancelled would hide whether this test's close was refused.
        ReleaseFileBuffer();
        CloseCancelled = false;
        Settings.ZipFileSingleClick = true;
        Settings.StartupDirectory = dir.path();
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store);
        mdi->show();
        InstallZipForms();
        // The data pointer may be null and is then recorded as an empty vector, so a test can't
        // tell no data from empty data by looking at opened.
        DocumentWindows().Syx = [this](const QString&, const QString& name,
                                       const std::vector<uint8_t>* data, bool inMemory, bool) {
            opened.push_back({"syx", name, data ? *data : std::vector<uint8_t>{}, inMemory});
        };
        DocumentWindows().Text = [this](const QString& name, const std::vector<uint8_t>& text,
                                        bool inMemory) {
            opened.push_back({"txt", name, text, inMemory});
        };
        // The box is recorded before the reply is chosen, so boxes holds it whatever the answer
        // is.
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            // With no reply queued a box is answered Ok, so a test that expects a plain notice
            // queues nothing. Queued replies are used once each, oldest first.
            if (answers.empty()) return MsgAnswer::Ok;
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    // The order matters: forms are asked for their temporary files while they still exist, then
    // the windows go, and the message handler is swapped back after that, so a box raised during
    // the teardown still reaches the fixture.
    void TearDown() override {
        // A window that is still unsaved owns a temporary file outside the test folder, which
        // removing dir would not clear away. For a saved window ActualFileName can be the user's
        // file, hence the test on Unsaved.
        for (ZipForm* form : Forms())
            if (form->Unsaved()) QFile::remove(form->ActualFileName());
        mdi.reset();
        SetMessageHandler(previous);
        SetZipFileChooser({});
        // The hooks capture this fixture, and the global that holds them lives on after it, so
        // they are emptied before the object goes.
        DocumentWindows() = {};
        Settings.StartupDirectory.clear();
        CloseCancelled = false;
        ReleaseFileBuffer();
    }

    // Returns the full path. Given a name that exists, it replaces the contents, which is how a
    // test changes an archive behind the back of the window that lists it.
    QString Write(const QString& name, const std::vector<uint8_t>& bytes) {
        const QString path = dir.filePath(name);
        WriteBytes(path.toStdString(), bytes);
        return path;
    }
    // The area lists its windows in creation order by default, so last() is the newest zip window.
    // Windows holding other widgets are skipped by the cast.
    QList<ZipForm*> Forms() const {
        QList<ZipForm*> found;
        for (QMdiSubWindow* child : mdi->Area()->subWindowList())
            if (auto* z = qobject_cast<ZipForm*>(child->widget())) found << z;
        return found;
    }
    // An archive as the web window hands it over: in the buffer, under its name.
    ZipForm* Download(const std::vector<uint8_t>& archive, const QString& name = "patches.zip") {
        // The contents and the state are set together before OpenDocument, which takes the archive
        // from the buffer when its third argument is true. The address is a label here, as nothing
        // is fetched.
        FileBuffer = archive;
        BufferState = BufferWebDownload;
        OpenDocument(name, "http://127.0.0.1/files/" + name, true, DocumentByName, false);
        return Forms().isEmpty() ? nullptr : Forms().last();
    }
    // The archive goes to disk first and is opened by its path. A path that a window already shows
    // brings that window forward and makes no new one, so tests that need separate windows use
    // separate names.
    ZipForm* FromDisk(const std::vector<uint8_t>& archive, const QString& name = "disk.zip") {
        const QString path = Write(name, archive);
        OpenDocument(path, path, false, DocumentByName, false);
        return Forms().isEmpty() ? nullptr : Forms().last();
    }
    // Compares the whole text of the name column, which is the entry's path in the archive, so an
    // entry in a folder is found by "sets/a.syx". The first match wins, and -1 means no such row.
    int Row(ZipForm* form, const QString& name) const {
        for (int r = 0; r < form->List()->topLevelItemCount(); ++r)
            if (form->List()->topLevelItem(r)->text(0) == name) return r;
        return -1;
    }
    // The save dialog answered with name (in the test folder), or cancelled.
    // The name the user picks in the save dialog (in the test folder), or Cancel.
    void AnswerSaveDialog(const QString& name) {
        // A name of over 255 characters is passed on without the folder. It is longer than common
        // file systems accept for one name, which gives the tests a save that is sure to fail.
        const QString path = name.size() > 255 ? name : dir.filePath(name);
        // Name and path are captured by value because the chooser stays installed after this
        // function returns. It notes the proposed start name even when it goes on to cancel, which
        // an empty name stands for.
        SetZipFileChooser([name, path, this](const QString& start) -> std::optional<QString> {
            starts << start;
            if (name.isEmpty()) return {};
            return path;
        });
    }
    // Arm this before the call that asks for the password: the dialog is shown and answered inside
    // that call, and no code of the test runs in between.
    void AnswerPassword(std::function<void(QInputDialog&)> act) { WhenShown<QInputDialog>(act); }
    // Joined into failure messages, so an unexpected box shows what it said.
    QStringList BoxTexts() const {
        QStringList texts;
        for (const Message& m : boxes) texts << m.text;
        return texts;
    }

    // Declared first and so destroyed last: the store's file and the archives lie in this folder,
    // which is deleted with the object.
    QTemporaryDir dir;
    // Declared before mdi so that, if a test ends without the reset in TearDown, the main window
    // still goes before the store it was built on.
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    std::vector<Opened> opened;
    std::vector<Message> boxes;
    // Replies for the boxes to come, taken from the front.
    std::deque<MsgAnswer> answers;
    MessageHandler previous;
    QStringList starts; // the names the save dialog started with
};

// The sizes sit on both sides of the first thousands separator, 999 and 1,000, and the last one,
// 4,294,967,296, is one more than 32 bits can hold, so a narrowing to 32 bits would show as 0.
TEST(EntryTextTest, SizesMarksAndNames) {
    const struct {
        uint64_t size;
        const char* text;
    } sizes[] = {{0, "0 bytes"},
                 {999, "999 bytes"},
                 {1000, "1,000 bytes"},
                 {1234567, "1,234,567 bytes"},
                 {4294967296u, "4,294,967,296 bytes"}};
    for (const auto& c : sizes) EXPECT_EQ(SizeText(c.size), c.text) << c.size;
    EXPECT_EQ(EncryptedMark(true), "+");
    EXPECT_EQ(EncryptedMark(false), "");
    // The literal is split because a hex escape takes in the hex digits after it, so \x01b would
    // be a single character. The control character, the carriage return and the line feed are
    // dropped and the rest closes up to "ab.syx".
    EXPECT_EQ(EntryDisplayName("a\x01"
                               "b\r\n.syx"),
              "ab.syx");
    // A right-to-left override could make "evil\u202Exyz.syx" read as ending in ".syx".
    EXPECT_EQ(EntryDisplayName("evil\xE2\x80\xAEtxt.zip"), "eviltxt.zip");
    // Accented letters are kept: the two UTF-8 bytes C3 A9 come out as one é, so the filter works
    // on characters and not on bytes above 127.
    EXPECT_EQ(EntryDisplayName("caf\xC3\xA9.syx"), QString::fromUtf8("café.syx"));
}

// Six entries make five rows, as the folder entry "sets/" gets none. Both encryption methods give
// the same mark, and listing asks for no password.
TEST_F(ZipFormTest, ListsOneRowPerEntryWithSizeAndPasswordMark) {
    ZipForm* form = FromDisk(MakeZip({{"sets/", ""},
                                      {"sets/a.syx", std::string(999, 'a')},
                                      {"b/c/thousand.syx", std::string(1000, 'b')},
                                      {"readme.txt", std::string(1234567, ' ')},
                                      {"locked.syx", SetBytes, ZIP_EM_AES_256, "pw"},
                                      {"old.syx", SetBytes, ZIP_EM_TRAD_PKWARE, "pw"}}));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "ZipFile - disk.zip");
    EXPECT_FALSE(form->Unsaved());
    EXPECT_TRUE(form->ActualFileName().isEmpty());
    QTreeWidget* list = form->List();
    EXPECT_EQ(list->headerItem()->text(0), "File Name");
    EXPECT_EQ(list->headerItem()->text(1), "Size");
    EXPECT_EQ(list->headerItem()->text(2), "Pwd");
    // Each entry is listed by its path in the archive: two in folders of the same name
    // would otherwise read alike.
    const QStringList rows[] = {{"sets/a.syx", "999 bytes", ""},
                                {"b/c/thousand.syx", "1,000 bytes", ""},
                                {"readme.txt", "1,234,567 bytes", ""},
                                {"locked.syx", "13 bytes", "+"},
                                {"old.syx", "13 bytes", "+"}};
    // An assertion that stops the test, because topLevelItem gives null past the last row and the
    // loops below would follow it.
    ASSERT_EQ(list->topLevelItemCount(), 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(list->topLevelItem(r)->text(c), rows[r][c]) << r << "," << c;
    // These numbers run one ahead of the rows here: row 0, "sets/a.syx", is number 1 and row 1,
    // "b/c/thousand.syx", is number 2. The folder comes back without its closing slash.
    EXPECT_EQ(form->Unzip().FileDirectory(1), "sets");
    EXPECT_EQ(form->Unzip().FileDirectory(2), "b/c");
    EXPECT_TRUE(boxes.empty());

    // The name column takes what the other two leave.
    form->parentWidget()->resize(700, 400);
    EXPECT_GT(list->columnWidth(0), 300);
    EXPECT_EQ(list->width(), form->width());
}

// Asks for 10 by 10, which is far too small, and takes the size the frame settles on as its
// minimum. The same request after minimising and restoring must settle on the same size, so the
// lower limit lifted for the title bar has to come back.
TEST_F(ZipFormTest, TheWindowKeepsItsSmallestSizeAndMinimisesToItsTitleBar) {
    ZipForm* form = FromDisk(MakeZip({{"a.syx", SetBytes}}));
    ASSERT_NE(form, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->resize(10, 10);
    const QSize smallest = frame->size();
    EXPECT_GT(smallest.width(), 100);
    EXPECT_GT(smallest.height(), 100);
    frame->showMinimized();
    EXPECT_LT(frame->height(), 60) << "minimised to its title bar";
    frame->showNormal();
    frame->resize(10, 10);
    EXPECT_EQ(frame->size(), smallest);
}

// The buffer is busy with another transfer during the drop and must come through untouched, so a
// dropped file has to be read from its path and not by way of FileBuffer.
TEST_F(ZipFormTest, ADroppedArchiveOpensOnTheFileItself) {
    const QString path = Write("dropped.zip", MakeZip({{"a.syx", SetBytes}}));
    FileBuffer = Bytes("a dump in progress");
    BufferState = BufferMidiIn;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The event keeps a pointer to the mime data and does not own it, so data has to outlive both
    // deliveries.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // event is protected in QWidget but public in QObject. Calling through the base makes it
    // reachable, and being virtual it still runs the main window's own handler.
    static_cast<QObject*>(mdi.get())->event(&drop);
    ASSERT_EQ(Forms().size(), 1) << BoxTexts().join("|").toStdString();
    EXPECT_EQ(Forms()[0]->windowTitle(), "ZipFile - dropped.zip");
    EXPECT_EQ(QString::fromStdString(Forms()[0]->Unzip().ZipFile()), path);
    EXPECT_EQ(Forms()[0]->List()->topLevelItemCount(), 1);
    EXPECT_EQ(BufferState, BufferMidiIn);
    EXPECT_EQ(FileBuffer, Bytes("a dump in progress"));

    // Dropped again, it brings its window forward.
    static_cast<QObject*>(mdi.get())->event(&drop);
    EXPECT_EQ(Forms().size(), 1);
}

// Two downloads of one archive under one name must not share a file: closing the first window
// deletes its copy, and the second window still reads from its own.
TEST_F(ZipFormTest, ADownloadLivesInItsOwnPrivateTemporaryFile) {
    const std::vector<uint8_t> archive = MakeZip({{"a.syx", SetBytes}});
    ZipForm* first = Download(archive);
    ZipForm* second = Download(archive);
    ASSERT_EQ(Forms().size(), 2);
    // Opening takes the archive out of the buffer and sets it idle, otherwise the next download or
    // entry could not use it.
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(FileBuffer.empty());
    for (ZipForm* form : {first, second}) {
        EXPECT_EQ(form->windowTitle(), "ZipFile - patches.zip");
        EXPECT_TRUE(form->Unsaved());
        const QFileInfo temp(form->ActualFileName());
        EXPECT_TRUE(temp.fileName().startsWith("GT3")) << temp.filePath().toStdString();
        // In this program's folder of the temporary folder, which a later start
        // clears once the program is gone.
        EXPECT_TRUE(
            temp.absolutePath().startsWith(QDir(QDir::tempPath()).absolutePath() + "/rigwright-"))
            << temp.absolutePath().toStdString();
        using std::filesystem::perms;
        // Read and write for the owner and nothing for group or others, compared as an exact set,
        // so an extra permission bit fails the test too.
        EXPECT_EQ(std::filesystem::status(temp.filePath().toStdString()).permissions(),
                  perms::owner_read | perms::owner_write);
        EXPECT_EQ(Read(temp.filePath()), AsQt(archive));
        EXPECT_EQ(form->List()->topLevelItemCount(), 1);
    }
    EXPECT_NE(first->ActualFileName(), second->ActualFileName());

    // No at the close question lets the temporary file go.
    const QString temp = first->ActualFileName();
    // Assigned just before close, which raises the question and takes the answer within the call.
    answers = {MsgAnswer::No};
    ASSERT_TRUE(first->parentWidget()->close());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Save ZipFile - patches.zip");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes[0].helpTopic, 2001);
    EXPECT_FALSE(QFile::exists(temp));
    // The other window shows the same caption, so a cleanup that went by name and not by the
    // form's own file would show up here.
    EXPECT_TRUE(QFile::exists(second->ActualFileName()));
}

// Follows one archive through the three kinds of entry: a set and a text go to the hooks, while an
// inner archive becomes a second zip window with a temporary file of its own.
TEST_F(ZipFormTest, EntriesOpenAsSetsTextsAndArchives) {
    const std::vector<uint8_t> inner = MakeZip({{"deep.syx", SetBytes}});
    ZipForm* form =
        Download(MakeZip({{"sets/a.syx", SetBytes},
                          {"notes.txt", "hello"},
                          {"inner.zip", std::string(inner.begin(), inner.end()), 0, "", true}}));
    ASSERT_NE(form, nullptr);
    QTreeWidget* list = form->List();
    // Sends real mouse events, so the single or double click setting takes part. They go to the
    // viewport because that is the widget that receives clicks on rows, and visualItemRect gives
    // its coordinates.
    const auto click = [&](int row, bool twice) {
        const QRect at = list->visualItemRect(list->topLevelItem(row));
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    };

    click(Row(form, "sets/a.syx"), false);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, "syx");
    EXPECT_EQ(opened[0].name, "a.syx") << "the document keeps the entry's own name";
    EXPECT_EQ(opened[0].bytes, Bytes(SetBytes));
    EXPECT_TRUE(opened[0].inMemory);
    // Opening an entry borrows the shared buffer, and it has to be free again afterwards or the
    // next entry would not open.
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(FileBuffer.empty());

    // With the double-click setting a single click does nothing.
    Settings.ZipFileSingleClick = false;
    click(Row(form, "notes.txt"), false);
    EXPECT_EQ(opened.size(), 1u);
    click(Row(form, "notes.txt"), true);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].kind, "txt");
    EXPECT_EQ(opened[1].bytes, Bytes("hello"));

    // Calls the opening step directly, so the click setting, now on double click, plays no part.
    form->OpenEntry(Row(form, "inner.zip"));
    ASSERT_EQ(Forms().size(), 2) << BoxTexts().join("|").toStdString();
    ZipForm* nested = Forms().last();
    EXPECT_EQ(nested->windowTitle(), "ZipFile - inner.zip");
    EXPECT_TRUE(nested->Unsaved());
    EXPECT_NE(nested->ActualFileName(), form->ActualFileName());
    // The inner archive has to be written out byte for byte, since its window reads its entries
    // from this copy.
    EXPECT_EQ(Read(nested->ActualFileName()), AsQt(inner));
    nested->OpenEntry(0);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].bytes, Bytes(SetBytes));
    EXPECT_TRUE(boxes.empty());

    // While a download holds the buffer a click does nothing.
    FileBuffer = Bytes("downloading");
    BufferState = BufferWebDownload;
    form->OpenEntry(Row(form, "a.syx"));
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(FileBuffer, Bytes("downloading"));
    EXPECT_EQ(BufferState, BufferWebDownload);
}

// Runs both encryption methods through a right, a wrong, an empty and a cancelled answer. The
// right ones come first on purpose: rows 0 and 1 open once, and the later cases show that the
// password is asked for again and not remembered.
TEST_F(ZipFormTest, ThePasswordQuestion) {
    ZipForm* form = FromDisk(MakeZip({{"pkware.syx", SetBytes, ZIP_EM_TRAD_PKWARE, "right"},
                                      {"dir/aes.syx", SetBytes, ZIP_EM_AES_256, "right"}}));
    ASSERT_NE(form, nullptr);
    const struct {
        int row;
        const char* answer; // nullptr: Cancel
        bool opens;
    } cases[] = {{0, "right", true},  {1, "right", true}, {0, "wrong", false},
                 {1, "wrong", false}, {0, "", false},     {1, nullptr, false}};
    // Counts the documents that should be open so far: 1 and 2 after the two right answers, then 2
    // for the remaining four cases.
    std::size_t expected = 0;
    for (const auto& c : cases) {
        // Made anew for each case, so a dialog that never appears leaves the title empty and the
        // checks below fail, where older values would let them pass.
        QString label, title;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        AnswerPassword([&](QInputDialog& d) {
            label = d.labelText();
            title = d.windowTitle();
            echo = d.textEchoMode();
            if (!c.answer) return d.reject();
            d.setTextValue(c.answer);
            d.accept();
        });
        form->OpenEntry(c.row);
        EXPECT_EQ(title, "Password");
        EXPECT_EQ(label,
                  QString(cUnzip::PasswordPrompt) + (c.row == 0 ? "pkware.syx" : "dir/aes.syx"));
        EXPECT_EQ(echo, QLineEdit::Password);
        if (c.opens) ++expected;
        ASSERT_EQ(opened.size(), expected) << c.row << (c.answer ? c.answer : "cancel");
        if (c.opens) {
            EXPECT_EQ(opened.back().bytes, Bytes(SetBytes));
        }
        EXPECT_EQ(BufferState, BufferIdle);
        // A wrong password is said to be wrong; no answer, or Cancel, says nothing.
        const bool wrong = c.answer && QString(c.answer) == "wrong";
        // Exactly one box for a wrong password and none otherwise. The clear at the end of the
        // loop keeps the count per case.
        ASSERT_EQ(boxes.size(), wrong ? 1u : 0u) << BoxTexts().join("|").toStdString();
        if (wrong) {
            EXPECT_EQ(boxes[0].text, QString("The password for ") +
                                         (c.row == 0 ? "pkware.syx" : "dir/aes.syx") +
                                         " is wrong: nothing was opened.");
            EXPECT_EQ(boxes[0].helpTopic, 2007);
        }
        boxes.clear();
    }
}

TEST_F(ZipFormTest, ASizeOfAGibibyteIsShownWhole) {
    std::vector<uint8_t> archive = MakeZip({{"big.syx", "x", 0, "", true}});
    // Changes the size on record and leaves the data alone: the entry still holds the one byte
    // "x", so a claim of 1,073,741,824 bytes is tested without a file that large.
    PatchRecords(archive, RecordField::UncompressedSize, 1073741824u);
    ZipForm* form = FromDisk(archive, "big.zip");
    ASSERT_NE(form, nullptr);
    QTreeWidget* list = form->List();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    const QString size = list->topLevelItem(0)->text(1);
    EXPECT_EQ(size, "1,073,741,824 bytes");
    // The size column has to be wider than the drawn text, or the longest figures would be cut
    // short. The name column may shrink for it but not below zero.
    EXPECT_GT(list->columnWidth(1), QFontMetrics(list->font()).horizontalAdvance(size));
    EXPECT_GE(list->columnWidth(0), 0);
    // The box that refuses it writes the sizes as the list does.
    form->OpenEntry(0);
    ASSERT_EQ(boxes.size(), 1u);
    // The expected text is built from the row's own text and from the cap the form reports, so the
    // test holds for whatever default cap is in force.
    EXPECT_EQ(boxes[0].text.toStdString(),
              ("big.syx is too large to open: " + size + ", more than the " +
               SizeText(form->Unzip().SizeCap()) + " an entry may hold.")
                  .toStdString());
    EXPECT_TRUE(opened.empty());
}

// The replacement has the same two names in swapped order. Row 0 was listed as a.syx and would now
// read b.syx, so going by position alone would open the wrong entry without a word.
TEST_F(ZipFormTest, AnArchiveChangedOrGoneSinceItWasListedIsSaidToBe) {
    ZipForm* form = FromDisk(MakeZip({{"a.syx", SetBytes}, {"b.syx", SetBytes}}), "list.zip");
    ASSERT_NE(form, nullptr);
    Write("list.zip", MakeZip({{"b.syx", SetBytes}, {"a.syx", SetBytes}}));
    form->OpenEntry(0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("list.zip has changed since it was listed"))
        << boxes[0].text.toStdString();

    boxes.clear();
    // With the file gone the refusal has another wording: the archive can't be read, as opposed to
    // having changed.
    QFile::remove(dir.filePath("list.zip"));
    form->OpenEntry(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("list.zip can't be read: "))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(BufferState, BufferIdle);
}

// An archive replaced on disk while its window lists it is not saved under the old
// list: Save and Save As refuse with the reason, copy nothing and keep the window as
// it was.
TEST_F(ZipFormTest, SaveRefusesAnArchiveChangedSinceItWasListed) {
    const std::vector<uint8_t> listed =
        MakeZip({{"a.syx", "one", 0, "", true}, {"b.syx", SetBytes, 0, "", true}});
    // Same names and lengths as listed, with three letters of one entry in capitals, so a check
    // that compared file sizes alone would miss the swap.
    const std::vector<uint8_t> sameSize =
        MakeZip({{"a.syx", "ONE", 0, "", true}, {"b.syx", SetBytes, 0, "", true}});
    const std::vector<uint8_t> otherSize = MakeZip({{"c.syx", SetBytes}});
    // Guards the premise: were the two sizes to differ, the cases meant for an equal size would
    // just repeat the others.
    ASSERT_EQ(listed.size(), sameSize.size());
    struct Case {
        const char* what;
        bool download;
        const std::vector<uint8_t>* replacement;
        bool saveAs;
    };
    for (const Case& c : {Case{"on disk, the same size, Save", false, &sameSize, false},
                          Case{"on disk, another size, Save As", false, &otherSize, true},
                          Case{"a download, the same size, Save As", true, &sameSize, true},
                          Case{"a download, another size, Save", true, &otherSize, false}}) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        ZipForm* form = c.download ? Download(listed) : FromDisk(listed, "list.zip");
        ASSERT_NE(form, nullptr);
        // A download is listed from its temporary file, so that is the file to replace, while the
        // other kind is replaced in the test folder.
        const QString listedFile = c.download ? form->ActualFileName() : dir.filePath("list.zip");
        const QString caption = form->windowTitle();
        WriteBytes(listedFile.toStdString(), *c.replacement);
        // The dialog is ready to say yes, so the missing copy.zip shows that the save was refused
        // and not that nobody chose a name.
        AnswerSaveDialog("copy.zip");
        // The menu commands act on the active window, and windows of earlier cases are still open,
        // so this one is activated first.
        mdi->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        (c.saveAs ? mdi->Menus().mnuFileSaveAs : mdi->Menus().mnuFileSave)->trigger();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains("has changed on disk since it was listed"))
            << boxes[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("copy.zip"))) << "nothing copied";
        EXPECT_EQ(form->windowTitle(), caption);
        // A refused save changes nothing about the window: a download stays unsaved and an archive
        // from disk stays saved.
        EXPECT_EQ(form->Unsaved(), c.download);
        EXPECT_TRUE(QFile::exists(listedFile));
    }
}

// The save dialog lets other programs run: an archive replaced, rewritten or removed
// while it is open is refused at the copy, and nothing of what now has its name is
// written under the name chosen.
TEST_F(ZipFormTest, AnArchiveChangedWhileTheSaveDialogIsOpenIsRefused) {
    const std::vector<uint8_t> listed =
        MakeZip({{"a.syx", "one", 0, "", true}, {"b.syx", SetBytes, 0, "", true}});
    const std::vector<uint8_t> sameSize =
        MakeZip({{"a.syx", "ONE", 0, "", true}, {"b.syx", SetBytes, 0, "", true}});
    const std::vector<uint8_t> other = MakeZip({{"c.syx", SetBytes}});
    ASSERT_EQ(listed.size(), sameSize.size());
    // Three ways for the listed name to go stale: it leads to a different file, to the same file
    // with new contents, or to nothing.
    enum class Change { Renamed, Rewritten, Removed };
    struct Case {
        const char* what;
        bool download;
        Change change;
        bool saveAs;
        // The reason expected within the message, which differs with the kind of change.
        const char* why;
    };
    // Held in an array so that a case's position follows from its address, which numbers the files
    // on disk list0.zip, list1.zip and list2.zip.
    const std::array<Case, 4> cases{
        {{"on disk, another archive renamed over it, Save As", false, Change::Renamed, true,
          "another file is in its place"},
         {"on disk, rewritten in place, Save", false, Change::Rewritten, false,
          "it was written since"},
         {"on disk, removed, Save", false, Change::Removed, false, "No such file"},
         {"a download, another archive renamed over it, Save", true, Change::Renamed, false,
          "another file is in its place"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        QFile::remove(dir.filePath("copy.zip"));
        // A file open in a window opens in no other: each case has a file of its own.
        const QString name = QString("list%1.zip").arg(&c - cases.begin());
        ZipForm* form = c.download ? Download(listed) : FromDisk(listed, name);
        ASSERT_NE(form, nullptr);
        const QString listedFile = c.download ? form->ActualFileName() : dir.filePath(name);
        const QString caption = form->windowTitle();
        const QString copy = dir.filePath("copy.zip");
        // The change happens inside the chooser, after the save has begun and before it copies, so
        // a check made ahead of the dialog can't catch it. Capturing by reference is enough
        // because trigger below runs the chooser within the same pass of the loop.
        SetZipFileChooser([&](const QString&) -> std::optional<QString> {
            const std::string at = listedFile.toStdString();
            switch (c.change) {
            case Change::Renamed:
                // Written beside the archive and then renamed over it, so the name leads to
                // another file. Writing to the old path directly would be the Rewritten case.
                WriteBytes(at + ".new", other);
                std::filesystem::rename(at + ".new", at);
                break;
            case Change::Rewritten:
                // The replacement has the listed archive's size, so the size gives no hint that
                // the file was written to.
                WriteBytes(at, sameSize);
                break;
            case Change::Removed:
                std::filesystem::remove(at);
                break;
            }
            return copy;
        });
        mdi->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        (c.saveAs ? mdi->Menus().mnuFileSaveAs : mdi->Menus().mnuFileSave)->trigger();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith("File save error\r\n" + FileTitle(form->FileToLoad()) +
                                             " has changed on disk since it was listed ("))
            << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(c.why)) << boxes[0].text.toStdString();
        EXPECT_EQ(boxes[0].helpTopic, 2011);
        EXPECT_FALSE(QFile::exists(copy)) << "nothing written under the name chosen";
        EXPECT_EQ(form->windowTitle(), caption);
        EXPECT_EQ(form->Unsaved(), c.download);
        if (c.change == Change::Renamed) {
            // The newcomer under the old name belongs to someone else and must be neither altered
            // nor removed by the refused save.
            EXPECT_EQ(Read(listedFile), AsQt(other));
        }
    }
}

// Covers an archive that can't be listed, and then entries that can be listed but not opened. Each
// failure must leave the buffer idle and empty, or later openings would be blocked.
TEST_F(ZipFormTest, ArchivesAndEntriesThatCannotBeRead) {
    const std::vector<uint8_t> whole = MakeZip({{"a.syx", std::string(400, 'a')}});
    // A zip keeps its directory at the end, so the first half of the file has none. The window
    // still opens, with no rows and a box that gives the reason.
    ZipForm* truncated =
        FromDisk({whole.begin(), whole.begin() + long(whole.size() / 2)}, "cut.zip");
    ASSERT_NE(truncated, nullptr);
    EXPECT_EQ(truncated->List()->topLevelItemCount(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.endsWith(" doing unzip")) << boxes[0].text.toStdString();
    // Longer than the fixed ending alone, so the box has to carry an actual reason in front of it.
    EXPECT_GT(boxes[0].text.size(), QString(" doing unzip").size());
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[0].helpTopic, 2007);
    truncated->OpenEntry(0); // no rows: nothing happens
    boxes.clear();

    std::vector<uint8_t> damaged = MakeZip({{"crc.syx", std::string(300, 'c'), 0, "", true}});
    // The data stays as it was and the checksum on record no longer fits it, so listing works and
    // the fault shows when the entry is read.
    PatchRecords(damaged, RecordField::Crc, 0x12345678);
    ZipForm* form = FromDisk(MakeZip({{"empty.syx", ""}, {"big.syx", std::string(5000, 'b')}}));
    ZipForm* bad = FromDisk(damaged, "crc.zip");
    ASSERT_TRUE(form && bad);
    // Set after listing, so it is the opening that applies it: 5000 bytes is over 4096 and
    // refused. The row itself is listed either way.
    form->Unzip().SetSizeCap(4096);
    const struct {
        ZipForm* form;
        int row;
        const char* box; // what the box says, or nullptr for none
    } cases[] = {
        {form, 0, nullptr}, // an entry of 0 bytes opens nothing, silently
        {form, 1, "too large"},
        {bad, 0, "doing unzip"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        c.form->OpenEntry(c.row);
        EXPECT_TRUE(opened.empty()) << c.row;
        EXPECT_EQ(BufferState, BufferIdle);
        EXPECT_TRUE(FileBuffer.empty());
        if (!c.box) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << c.box;
        EXPECT_TRUE(boxes[0].text.contains(c.box)) << boxes[0].text.toStdString();
        EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    }
}

// Entry names here climb out of the folder, start at the root or occur twice. The window must open
// what the chosen row holds, use the last part of the path as the document's name, and put no file
// where the entry's path points.
TEST_F(ZipFormTest, HostileNamesOpenTheChosenEntryAndWriteNothing) {
    // Some literals are split after \xF0 because the next letter, an a or an f, would be read as
    // part of the hex escape.
    std::vector<uint8_t> archive = MakeZip({{"../../x.syx", "\xF0traversal\xF7"},
                                            {"/abs.syx", "\xF0"
                                                         "absolute\xF7"},
                                            {"dup.syx", "\xF0"
                                                        "first\xF7"},
                                            {"dup.syy", "\xF0second\xF7"},
                                            {"../../n.zip", "PK"}});
    // Gives the archive two entries called dup.syx with different contents. Rows 2 and 3 must
    // yield "first" and "second", which a lookup by name could not do.
    RenameRecords(archive, "dup.syy", "dup.syx");
    QDir deep(dir.path());
    ASSERT_TRUE(deep.mkpath("a/b"));
    const QString saved = QDir::currentPath();
    // Two levels down, "../../x.syx" would land in the test folder itself, where the search for
    // stray files below would find it.
    QDir::setCurrent(dir.filePath("a/b"));
    ZipForm* form = Download(archive, "../evil.zip");
    ASSERT_NE(form, nullptr);
    const char* expected[] = {"\xF0traversal\xF7",
                              "\xF0"
                              "absolute\xF7",
                              "\xF0"
                              "first\xF7",
                              "\xF0second\xF7"};
    for (int r = 0; r < 4; ++r) form->OpenEntry(r);
    QDir::setCurrent(saved);
    ASSERT_EQ(opened.size(), 4u);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(opened[r].bytes, Bytes(expected[r])) << r;
    EXPECT_EQ(opened[0].name, "x.syx");
    EXPECT_EQ(opened[1].name, "abs.syx");
    EXPECT_EQ(form->windowTitle(), "ZipFile - evil.zip");

    QStringList files;
    QDirIterator all(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) files << QDir(dir.path()).relativeFilePath(all.next());
    // The settings store's own file is expected in the folder, so it is taken out before the list
    // is checked for being empty.
    files.removeAll("Rigwright.conf");
    EXPECT_TRUE(files.isEmpty()) << files.join(",").toStdString();
    EXPECT_FALSE(QFile::exists("/abs.syx"));
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + "/../x.syx"));
}

// Covers a window whose caption path and whose source file differ. The dialog must start from the
// path it is named by, gig.zip, which does not exist, and not from the copy it reads.
TEST_F(ZipFormTest, ABackupsWindowProposesTheFilesOwnPath) {
    // A backup opened in a window of its own reads a temporary copy and is named by the
    // file it was kept for.
    const QString copy = Write("copy.zip", MakeZip({{"a.syx", SetBytes}}));
    ZipForm* form = ShowZipForm(*mdi->Area(), dir.filePath("gig.zip"), copy);
    AnswerSaveDialog("");
    EXPECT_FALSE(form->SaveFile());
    EXPECT_EQ(starts, QStringList{dir.filePath("gig.zip")});
    EXPECT_TRUE(form->DiskFile().isEmpty()) << "the window is not the file's own";
}

// Follows a download through a cancelled save, a real one and a save onto itself, and checks at
// each step which file the window regards as its own.
TEST_F(ZipFormTest, SavingADownload) {
    const std::vector<uint8_t> archive = MakeZip({{"a.syx", SetBytes}});
    ZipForm* form = Download(archive);
    ASSERT_NE(form, nullptr);
    const QString temp = form->ActualFileName();

    AnswerSaveDialog(""); // cancelled: nothing changes
    EXPECT_FALSE(form->SaveFile());
    // A download has no folder of its own, so the dialog starts from the bare name, whereas an
    // archive from disk starts from its full path.
    EXPECT_EQ(starts, QStringList{"patches.zip"});
    EXPECT_TRUE(form->Unsaved());
    EXPECT_TRUE(QFile::exists(temp));

    const QString target = dir.filePath("kept.zip");
    // A file already under the chosen name has to be replaced in full, with nothing of its old
    // contents left.
    WriteBytes(target.toStdString(), Bytes("an older file"));
    AnswerSaveDialog("kept.zip");
    mdi->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    mdi->Menus().mnuFileSaveAs->trigger(); // behaves as File > Save
    EXPECT_FALSE(form->Unsaved());
    EXPECT_EQ(form->windowTitle(), "ZipFile - kept.zip");
    // Compared in canonical form, because the temporary folder may be reached through a symbolic
    // link and the two paths then differ in spelling alone.
    EXPECT_EQ(QFileInfo(form->FileToLoad()).canonicalFilePath(),
              QFileInfo(target).canonicalFilePath());
    EXPECT_EQ(form->ActualFileName(), form->FileToLoad());
    EXPECT_EQ(Read(target), AsQt(archive));
    // Once the window reads from the saved file the temporary copy has no further use, and it must
    // not go before the save has succeeded.
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(boxes.empty()) << BoxTexts().join("|").toStdString();

    // The entries now come from the saved file; the list stays.
    EXPECT_EQ(QString::fromStdString(form->Unzip().ZipFile()), form->FileToLoad());
    form->OpenEntry(0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].bytes, Bytes(SetBytes));

    // Saved onto its own file again, it stays whole.
    AnswerSaveDialog("kept.zip");
    // Source and target are now one file. Emptying the target before reading the source would
    // destroy the archive.
    EXPECT_TRUE(form->SaveFile());
    EXPECT_EQ(Read(target), AsQt(archive));

    // A saved archive closes without a question.
    ASSERT_TRUE(form->parentWidget()->close());
    EXPECT_TRUE(boxes.empty());
}

// A download saved onto the archive another window shows asks first; once saved, the
// archive is the saver's, and opening it again brings that window forward.
TEST_F(ZipFormTest, SavingOntoAnArchiveAnotherWindowShowsAsksFirst) {
    const std::vector<uint8_t> theirs = MakeZip({{"theirs.syx", SetBytes}});
    ZipForm* shown = FromDisk(theirs, "shown.zip");
    const std::vector<uint8_t> archive = MakeZip({{"a.syx", SetBytes}});
    ZipForm* form = Download(archive);
    ASSERT_TRUE(shown && form && shown != form);
    const QString target = dir.filePath("shown.zip");
    // No comes first and must leave the other archive as it was and this download unsaved, so that
    // the same form can save again with Yes.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        AnswerSaveDialog("shown.zip");
        boxes.clear();
        answers = {answer};
        EXPECT_EQ(form->SaveFile(), answer == MsgAnswer::Yes);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith("shown.zip in " + dir.path() +
                                             " is open in the window \"ZipFile - shown.zip\""))
            << boxes[0].text.toStdString();
        EXPECT_EQ(Read(target), AsQt(answer == MsgAnswer::Yes ? archive : theirs));
    }
    // The older window stays open but gives up its claim to the path. Otherwise two windows would
    // own one file, and opening it could bring the wrong one forward.
    EXPECT_TRUE(shown->DiskFile().isEmpty());
    OpenDocument(target, target, false, DocumentByName, false);
    EXPECT_EQ(mdi->Area()->activeSubWindow()->widget(), form);
    EXPECT_EQ(Forms().size(), 2);
}

// Saves an archive over the file it is being read from, then under a second name. Reading entry 1
// in between shows that the list still fits the file after it was written over.
TEST_F(ZipFormTest, SavingAnArchiveOntoItselfKeepsIt) {
    const std::vector<uint8_t> archive = MakeZip({{"a.syx", SetBytes}, {"b.syx", "\xF0\xF7"}});
    ZipForm* form = FromDisk(archive, "own.zip");
    ASSERT_NE(form, nullptr);
    AnswerSaveDialog("own.zip");
    EXPECT_TRUE(form->SaveFile());
    EXPECT_EQ(starts, QStringList{dir.filePath("own.zip")});
    EXPECT_EQ(Read(dir.filePath("own.zip")), AsQt(archive));
    form->OpenEntry(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].bytes, Bytes("\xF0\xF7"));

    // Saved under another name, it is a copy; the original stays.
    AnswerSaveDialog("copy.zip");
    EXPECT_TRUE(form->SaveFile());
    EXPECT_EQ(Read(dir.filePath("copy.zip")), AsQt(archive));
    EXPECT_EQ(Read(dir.filePath("own.zip")), AsQt(archive));
    EXPECT_EQ(form->windowTitle(), "ZipFile - copy.zip");
}

// Closing with Yes goes through the save, so a cancelled or failed save must stop the close as
// well. The temporary file holds the download's only saved copy, so it has to survive each of
// these cases.
TEST_F(ZipFormTest, AFailedOrCancelledSaveKeepsTheWindowAndItsTemporaryFile) {
    const std::vector<uint8_t> archive = MakeZip({{"a.syx", SetBytes}});
    // 300 letters and ".zip" make 304 characters, more than the 255 at which AnswerSaveDialog
    // leaves the folder off.
    const QString tooLong = QString(300, 'n') + ".zip";
    const struct {
        const char* what;
        MsgAnswer answer;
        QString saveAs; // empty: the dialog is cancelled
        bool saveBox;
    } cases[] = {
        {"Yes, then the dialog cancelled", MsgAnswer::Yes, "", false},
        {"Yes, then a save that fails", MsgAnswer::Yes, tooLong, true},
        {"Cancel", MsgAnswer::Cancel, "", false},
    };
    for (const auto& c : cases) {
        // The windows of the failed cases stay open with their temporary files, which TearDown
        // clears away.
        ZipForm* form = Download(archive);
        ASSERT_NE(form, nullptr);
        const QString temp = form->ActualFileName();
        boxes.clear();
        CloseCancelled = false;
        answers = {c.answer};
        // For Cancel the chooser of the case before stays installed. Were it consulted, its
        // overlong name would bring up a save error and the count of one box would fail.
        if (c.answer == MsgAnswer::Yes) AnswerSaveDialog(c.saveAs);
        EXPECT_FALSE(form->parentWidget()->close()) << c.what;
        EXPECT_TRUE(CloseCancelled) << c.what;
        EXPECT_TRUE(Forms().contains(form)) << c.what;
        EXPECT_TRUE(form->Unsaved()) << c.what;
        EXPECT_EQ(Read(temp), AsQt(archive)) << c.what;
        // The close question is the first box. A save that fails adds its error as the second,
        // while a cancelled dialog adds nothing.
        ASSERT_EQ(boxes.size(), c.saveBox ? 2u : 1u)
            << c.what << BoxTexts().join("|").toStdString();
        if (c.saveBox) {
            EXPECT_TRUE(boxes[1].text.startsWith("File save error\r\n"))
                << boxes[1].text.toStdString();
            EXPECT_GT(boxes[1].text.size(), QString("File save error\r\n").size());
            EXPECT_EQ(boxes[1].icon, MsgIcon::Exclamation);
            EXPECT_EQ(boxes[1].helpTopic, 2011);
        }
    }

    // Yes with a save that succeeds closes the window.
    ZipForm* form = Download(archive);
    const QString temp = form->ActualFileName();
    answers = {MsgAnswer::Yes};
    AnswerSaveDialog("closed.zip");
    EXPECT_TRUE(form->parentWidget()->close());
    EXPECT_EQ(Read(dir.filePath("closed.zip")), AsQt(archive));
    EXPECT_FALSE(QFile::exists(temp));
}

// Makes a save fail part-way over an existing file, then repeats it with room enough. The first
// must leave the old file whole, and the second must replace it, keep its mode and leave no work
// file behind.
TEST_F(ZipFormTest, ASaveGoesThroughTheFileWriterWithItsRefusalsAndMessages) {
    const std::vector<uint8_t> archive = MakeZip({{"a.syx", SetBytes}});
    ZipForm* form = Download(archive);
    ASSERT_NE(form, nullptr);
    const QString target = Write("kept.zip", Bytes("an older file"));
    Write(".kept.zip.save", {}); // named as earlier versions' work files: not the writer's
    AnswerSaveDialog("kept.zip");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner); // a mode the save keeps
    {
        // Headers and directory of a zip with one entry named a.syx take 108 bytes before any data
        // (35, 51 and 22), so 100 is sure to be too few. The block ends the limit before the
        // second save.
        FileSizeLimit full(100); // a disk that fills up part-way
        EXPECT_FALSE(form->SaveFile());
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File save error\r\nCannot save \"" + target + "\": File too large");
    EXPECT_EQ(boxes[0].helpTopic, 2011);
    EXPECT_EQ(Read(target), "an older file");
    EXPECT_TRUE(form->Unsaved());

    EXPECT_TRUE(form->SaveFile());
    EXPECT_EQ(Read(target), AsQt(archive));
    // Qt reports the owner's rights and those of the current user separately. The process owns
    // this file, so both pairs are set although the owner's pair alone was asked for.
    EXPECT_EQ(QFile::permissions(target),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Hidden files are included because a work file left behind may have a name that starts with a
    // dot.
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll("Rigwright.conf");
    EXPECT_EQ(files, (QStringList{".kept.zip.save", "kept.zip"})) << "no work file is left";
}

TEST_F(ZipFormTest, ASaveOntoAReadOnlyFileIsRefusedAndKeepsIt) {
    ZipForm* form = Download(MakeZip({{"a.syx", SetBytes}}));
    ASSERT_NE(form, nullptr);
    const QString target = Write("kept.zip", Bytes("an older file"));
    AnswerSaveDialog("kept.zip");
    // Done after the old contents are written, since the mode would stand in the way of the helper
    // as well.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    WithoutPermissionOverride asAUser;
    // A mode of 444 does not bind a process with rights like root's. Where writing is possible all
    // the same there is no refusal to observe, so the test is skipped and not failed.
    if (CanWrite(target.toLocal8Bit().constData()))
        GTEST_SKIP() << "this process may write a file of mode 444";
    EXPECT_FALSE(form->SaveFile()) << "a read-only file is refused";
    EXPECT_EQ(Read(target), "an older file");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "File save error\r\nCannot save \"" + target + "\": Permission denied");
}

// Calls SaveZipAs without a window and hands it to the shared check for saves as a function from
// target path to result.
TEST_F(ZipFormTest, ASaveKeepsTheFileItsOwnerAndItsLinks) {
    const std::vector<uint8_t> archive = MakeZip({{"a.syx", SetBytes}});
    const QString source = Write("source.zip", archive);
    cUnzip listed;
    listed.SetZipFile(source.toStdString());
    std::string error;
    // The archive has to be listed before it can be saved, because a save compares the file with
    // what was listed.
    ASSERT_TRUE(listed.Directory(error)) << error;
    ExpectSavesKeepTheFile(dir.path().toStdString(), "shared.zip", archive,
                           [&](const std::string& at) {
                               // Replaced on each call, so the dialog picks the path the check
                               // asks for this time.
                               SetZipFileChooser([at](const QString&) -> std::optional<QString> {
                                   return QString::fromStdString(at);
                               });
                               // Fresh variables for each call, so every save starts from the same
                               // source and name whatever the call before did with its own.
                               QString from = source, name = "shared.zip";
                               return SaveZipAs(listed, from, name, false);
                           });
    EXPECT_TRUE(boxes.empty()) << BoxTexts().join("|").toStdString();
}

} // namespace
