// A window's file is the file where it is, whatever the working folder becomes: its
// saves go there, Save As and Open start there, and where two open files share a name
// the captions say which folder each is in.
#include "../shell/DialogDriver.h"
#include "../shell/TestPrint.h"
#include "WindowFixture.h"

#include <QAction>

#include "shell/WindowList.h"

namespace rw {
namespace {

class FileFoldersTest : public SyxFormTest {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        started = QDir::currentPath();
        QDir(dir.path()).mkpath("sets");
        QDir(dir.path()).mkpath("work");
        QDir(dir.path()).mkpath("options");
        Settings.StartupDirectory = dir.filePath("options");
    }
    void TearDown() override {
        StopDialogWatches();
        QDir::setCurrent(started);
        Settings.StartupDirectory.clear();
        SyxFormTest::TearDown();
    }
    QByteArray Read(const QString& name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The folder and the name a file dialog shows once the command opened it; the dialog
    // is then cancelled.
    std::pair<QString, QString> DialogOf(QAction* command) {
        std::pair<QString, QString> shown;
        WhenShown<QFileDialog>([&](QFileDialog& d) {
            shown = {d.directory().absolutePath(), NameBox(d)->text()};
            d.reject();
        });
        command->trigger();
        return shown;
    }

    QString started;
};

// Started from another folder with a relative name, as "rigwright sets/g3.syx" is.
TEST_F(FileFoldersTest, AFileOpenedByARelativeNameIsSavedWhereItIs) {
    const QString set = Write("sets/g3.syx", SetOf(3, {{0, 0}, {0, 1}}));
    QDir::setCurrent(dir.path());
    OpenDocument("sets/g3.syx", "sets/g3.syx", false, DocumentByName, false);
    SyxForm* form = Newest();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FileName(), set);

    // A dialog elsewhere moved the working folder on.
    QDir::setCurrent(dir.filePath("work"));
    EXPECT_EQ(DialogOf(mdi->Menus().mnuFileSaveAs),
              std::pair(dir.filePath("sets"), QString("g3.syx")));
    EXPECT_EQ(DialogOf(mdi->Menus().mnuFileOpen).first, dir.filePath("sets"));

    form->Data(20, -1, 1);
    form->SaveStatus(true);
    const QByteArray before = Read("sets/g3.syx");
    mdi->Menus().mnuFileSave->trigger();
    EXPECT_FALSE(form->SaveStatus());
    EXPECT_NE(Read("sets/g3.syx"), before) << "the save went to the file itself";
    EXPECT_FALSE(QFile::exists(dir.filePath("work/g3.syx")));
    EXPECT_FALSE(QFile::exists(dir.filePath("work/sets/g3.syx")));
}

TEST_F(FileFoldersTest, WithoutAFileTheDialogsStartInTheFolderTheOptionsName) {
    QDir::setCurrent(dir.filePath("work"));
    EXPECT_EQ(DialogOf(mdi->Menus().mnuFileOpen).first, dir.filePath("options"));
    FileBuffer = SetOf(6, {{0, 0}});
    BufferState = BufferMidiIn;
    OpenDocument("", "", true, DocumentByName, true);
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(DialogOf(mdi->Menus().mnuFileSaveAs).first, dir.filePath("options"));
    // A default folder that is gone is the home folder, as the Options dialog shows it.
    Settings.StartupDirectory = dir.filePath("gone");
    EXPECT_EQ(DialogOf(mdi->Menus().mnuFileOpen).first, QDir::homePath());
}

TEST_F(FileFoldersTest, TwoOpenFilesOfOneNameAreCaptionedWithTheirFolders) {
    SyxForm* first = Open("sets/g3.syx", SetOf(3, {{0, 0}, {0, 1}}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Caption(), "Patch Set - g3.syx");
    SyxForm* second = Open("work/g3.syx", SetOf(3, {{1, 0}, {1, 1}}));
    ASSERT_NE(second, first);
    QApplication::processEvents();
    EXPECT_EQ(first->Caption(), "Patch Set - g3.syx in " + dir.filePath("sets"));
    EXPECT_EQ(second->Caption(), "Patch Set - g3.syx in " + dir.filePath("work"));
    // The Window menu shows them as they are.
    QStringList menu;
    for (int n = 0; n < 2; ++n) menu << mdi->Windows().Caption(n);
    EXPECT_EQ(menu, QStringList({first->Caption(), second->Caption()}));

    second->Frame()->close();
    QApplication::processEvents();
    EXPECT_EQ(first->Caption(), "Patch Set - g3.syx");
}

} // namespace
} // namespace rw
