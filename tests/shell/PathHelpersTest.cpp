/*
 * Checks how a name and a folder are joined, how titles and texts with NULs are cut, how files are
 * found by attribute, and what saving a text file leaves behind. The first three tests run tables
 * of cases through one helper each. The save tests share a fixture that hooks the file chooser and
 * the message box: a test sets the chooser's answer, saves, then looks at the file, the name it
 * passed in and the boxes noted. The program folder is process-wide, so a test that sets it also
 * clears it.
 */
#include "shell/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"

#include "../patchdata/TwoUsers.h"
#include "../patchdata/WithoutPermissionOverride.h"

using namespace rw;
using rw::test::CanWrite;
using rw::test::WithoutPermissionOverride;

namespace {

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A failed ASSERT_TRUE returns from this helper only: the test is marked as failed, but its caller
// goes on. The bytes are flushed when QFile's destructor closes the file.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(PathHelpers, FullPath) {
    struct Case {
        const char *program, *name, *folder, *full;
    };
    // With no folder given, a name with a slash in it stands as it is and a bare one goes into the
    // program folder. With a folder given, the two are joined and a slash is added only if the
    // folder doesn't end in one. An absolute name gets no special treatment then, so "/data" and
    // "/abs/x.txt" give "/data//abs/x.txt".
    const Case cases[] = {
        {"/opt/tools", "Rigwright.hlp", "", "/opt/tools/Rigwright.hlp"},
        {"/", "Rigwright.hlp", "", "/Rigwright.hlp"},
        {"/opt/tools", "sub/x.txt", "", "sub/x.txt"},
        {"/opt/tools", "/abs/x.txt", "", "/abs/x.txt"},
        {"/opt/tools", "x.txt", "/data", "/data/x.txt"},
        {"/opt/tools", "x.txt", "/data/", "/data/x.txt"},
        {"/opt/tools", "/abs/x.txt", "/data", "/data//abs/x.txt"},
        {"/opt/tools", "", "", "/opt/tools/"},
        {"/opt/tools/", "DO356.sys", "", "/opt/tools/DO356.sys"},
    };
    for (const Case& c : cases) {
        SetProgramFolder(c.program);
        EXPECT_EQ(FullPath(c.name, c.folder), c.full)
            << c.program << " + " << c.name << ", " << c.folder;
    }
    // The folder would outlive this test and change what a bare name means in the next ones.
    SetProgramFolder({});
}

TEST(PathHelpers, FileTitleAndStripNul) {
    const std::pair<const char*, const char*> titles[] = {{"/a/b.syx", "b.syx"},
                                                          {"b.syx", "b.syx"},
                                                          {"/a/", ""},
                                                          {"", ""},
                                                          {"a b/c d.txt", "c d.txt"}};
    for (auto [path, title] : titles) EXPECT_EQ(FileTitle(path), title) << path;

    // A QString made from a const char* ends at the first NUL, so the NULs are joined on as
    // QChars.
    const QChar nul(0);
    const std::pair<QString, QString> texts[] = {
        {QString("abc") + nul + "def", "abc"},
        {"abc", "abc"},
        {QString(nul) + "abc", ""},
        {"", ""},
        {QString("x.syx") + nul + nul + nul, "x.syx"},
    };
    for (const auto& [text, cut] : texts) EXPECT_EQ(StripNul(text), cut);
}

TEST(PathHelpers, FileExistsByAttributes) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Plugins");
    Write(dir.filePath("DO356.sys"), "x");
    Write(dir.filePath(".hidden"), "x");
    struct Case {
        const char* name;
        int16_t mask;
        bool found;
    };
    // The directory bit adds folders to the plain files instead of asking for folders alone, which
    // is why "DO356.sys" is found with it too. A name that starts with a dot counts as hidden and
    // needs the hidden bit.
    const Case cases[] = {
        {"Plugins", FileAttrDirectory, true}, {"Plugins", FileAttrNormal, false},
        {"DO356.sys", FileAttrNormal, true},  {"DO356.sys", FileAttrDirectory, true},
        {"DO356.ui", FileAttrNormal, false},  {".hidden", FileAttrNormal, false},
        {".hidden", FileAttrHidden, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(c.name, dir.path(), c.mask), c.found) << c.name << " " << c.mask;
    SetProgramFolder(dir.path());
    EXPECT_TRUE(FileExists("Plugins", "", FileAttrDirectory))
        << "a bare name is beside the program";
    SetProgramFolder({});
}

// Both hooks are global and capture this fixture. TearDown has to take them out again, or a later
// save would call into a fixture that is gone.
class SaveTextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetTextFileChooser([this](const QString& start) -> std::optional<QString> {
            asked.push_back(start);
            return answer;
        });
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            return MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        SetTextFileChooser({});
        SetMessageHandler(previous);
    }
    QTemporaryDir dir;
    // Unset, it plays the user pressing Cancel, so a test that expects a file must set it before
    // the save.
    std::optional<QString> answer;
    std::vector<QString> asked;
    std::vector<Message> boxes;
    MessageHandler previous;
};

TEST_F(SaveTextFileTest, LineEndsAndEncoding) {
    struct Case {
        QString text;
        QByteArray file;
    };
    const Case cases[] = {
        {"", "\r\n"},
        {"line", "line\r\n"},
        {"line\r\n", "line\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"caf\u00e9 \u20ac", "caf\xE9 \x80\r\n"},
    };
    for (const Case& c : cases) {
        // This is a variable and not a temporary because SaveTextFile can write the chosen name
        // back into its argument.
        QString name = dir.filePath("out.txt");
        ASSERT_TRUE(SaveTextFile(name, c.text, false));
        EXPECT_EQ(Contents(name), c.file) << c.text.toStdString();
        // This is the text as it would be after reading the file back: "line" went out as the six
        // bytes "line\r\n", and saving those again must give the same six.
        const QString reread = c.text.endsWith("\r\n") ? c.text : c.text + "\r\n";
        ASSERT_TRUE(SaveTextFile(name, reread, false)) << "saving it again adds nothing";
        EXPECT_EQ(Contents(name), c.file) << c.text.toStdString();
    }
    EXPECT_TRUE(asked.empty());
}

TEST_F(SaveTextFileTest, TheDialogDecidesWhenThereIsNoNameOrSaveAs) {
    // An empty name leads to the chooser even though Save As wasn't asked for.
    QString name;
    EXPECT_FALSE(SaveTextFile(name, "x", false)) << "Cancel";
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(name.isEmpty());

    // Save As asks although there is a name. On success the argument takes the chosen path and
    // only that file is written.
    answer = dir.filePath("chosen.txt");
    QString old = dir.filePath("old.txt");
    EXPECT_TRUE(SaveTextFile(old, "x", true));
    EXPECT_EQ(asked.back(), dir.filePath("old.txt")) << "the dialog starts from the name";
    EXPECT_EQ(old, *answer);
    EXPECT_EQ(Contents(*answer), "x\r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("old.txt")));
}

TEST_F(SaveTextFileTest, AReadOnlyFileIsRefusedAndKept) {
    QString name = dir.filePath("locked.txt");
    Write(name, "old");
    QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    WithoutPermissionOverride asAUser;
    // A process that may pass over file modes, as root can, would write the locked file, and the
    // refusal below could not be seen.
    if (CanWrite(name.toLocal8Bit().constData()))
        GTEST_SKIP() << "this process may write a file of mode 444";
    answer = name;
    QString old = dir.filePath("old.txt");
    EXPECT_FALSE(SaveTextFile(old, "new", true));
    // The name changes only when the save succeeds; after a refusal the document keeps the one it
    // had.
    EXPECT_EQ(old, dir.filePath("old.txt"));
    EXPECT_EQ(Contents(name), "old");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Permission denied")) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].helpTopic, 2011);
    // With hidden files listed as well, this shows that neither old.txt nor a work file was left
    // in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"locked.txt"});
}

TEST_F(SaveTextFileTest, ASaveKeepsTheFileItsOwnerAndItsLinks) {
    // The expected bytes are the text "n" with the line end that the save adds.
    rw::test::ExpectSavesKeepTheFile(dir.path().toStdString(), "notes.txt", {'n', '\r', '\n'},
                                     [](const std::string& at) {
                                         QString name = QString::fromStdString(at);
                                         return SaveTextFile(name, "n", false);
                                     });
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaveTextFileTest, AFailedWriteKeepsNameAndFile) {
    // No folder of this path exists and the save doesn't make one, so it fails before there is
    // anything to replace.
    QString name = dir.filePath("no/such/folder/out.txt");
    EXPECT_FALSE(SaveTextFile(name, "x", false));
    EXPECT_EQ(name, dir.filePath("no/such/folder/out.txt"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[0].helpTopic, 2011);
    EXPECT_FALSE(boxes[0].text.isEmpty());

    // A target that can't be replaced (a folder) leaves what is there.
    QDir(dir.path()).mkdir("taken.txt");
    // The file inside shows whether the failed save touched the folder that holds the target's
    // name.
    Write(dir.filePath("taken.txt/inside"), "kept");
    QString folder = dir.filePath("taken.txt");
    EXPECT_FALSE(SaveTextFile(folder, "x", false));
    EXPECT_EQ(Contents(dir.filePath("taken.txt/inside")), "kept");
    EXPECT_EQ(boxes.size(), 2u);
}
