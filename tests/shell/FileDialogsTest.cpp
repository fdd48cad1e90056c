#include <memory>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "TestPrint.h"
#include "shell/FileDialogs.h"
#include "shell/Settings.h"

using namespace rw;

namespace {

const QString Name64 = QString(60, 'n') + ".syx";
const QString Name63 = QString(59, 'n') + ".syx";

TEST(FileDialogHook, Renames) {
    struct Case {
        QString typed;
        int index;
        int16_t mode;
        std::optional<QString> shown;
    } cases[] = {
        {"bank.syx", 2, HookOpen, "bank.zip"},
        {"bank.ZIP", 1, HookOpen, "bank.syx"},
        {"bank.syx", 3, HookOpen, std::nullopt},
        {"bank.txt", 1, HookOpen, std::nullopt},
        {"Set1.SYX", 2, HookSysExSave, "Set1.txt"},
        {"Set1.txt", 1, HookSysExSave, "Set1.syx"},
        {"Set1.zip", 1, HookSysExSave, std::nullopt},
        {"Set1", 2, HookSysExSave, std::nullopt},
        {"x.bak", 2, HookSysExSave, std::nullopt},
        {Name63, 2, HookSysExSave, QString(59, 'n') + ".txt"},
        {Name64, 2, HookSysExSave, std::nullopt},
        {"a.syx", 2, HookNone, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogHook(c.typed, c.index, c.mode), c.shown)
            << c.typed.toStdString() << " to filter " << c.index << " in mode " << c.mode;
}

class FileDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = QDir::currentPath();
        Settings.StartupDirectory = dir.path();
    }
    void TearDown() override {
        QDir::setCurrent(saved);
        Settings.StartupDirectory.clear();
    }
    QTemporaryDir dir;
    QString saved;
};

// The user types a name in the dialog's own box, then picks filters with the keyboard.
TEST_F(FileDialogsTest, PickingAFilterRenamesTheTypedName) {
    struct Case {
        bool save;
        int16_t type;
        QString typed;
        QList<Qt::Key> keys; // on the file type box
        QString shown;
    } cases[] = {
        {false, 0, "bank.syx", {Qt::Key_Down}, "bank.zip"},
        {false, 0, "bank.syx", {Qt::Key_Down, Qt::Key_Up}, "bank.syx"},
        {false, 0, "bank.syx", {Qt::Key_End}, "bank.syx"},
        {true, SaveSysExFile, "Set1.SYX", {Qt::Key_Down}, "Set1.txt"},
        {true, SaveSysExFile, "Set1.SYX", {Qt::Key_Down, Qt::Key_Up}, "Set1.syx"},
        {true, SaveSysExFile, "Set1", {Qt::Key_Down}, "Set1"},
        {true, SaveSysExFile, "x.bak", {Qt::Key_Down}, "x.bak"},
        {true, SaveSysExFile, Name64, {Qt::Key_Down}, Name64},
        {true, SaveSysExFile, Name63, {Qt::Key_Down}, QString(59, 'n') + ".txt"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QFileDialog> dialog(BuildFileDialog(nullptr, "", c.type, c.save));
        dialog->show();
        QTest::keyClicks(NameBox(*dialog), c.typed);
        QComboBox* types = TypeBox(*dialog);
        types->setFocus();
        for (Qt::Key key : c.keys) QTest::keyClick(types, key);
        EXPECT_EQ(NameBox(*dialog)->text(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(FileDialogsTest, TitlesAndFiltersOfEachMode) {
    struct Case {
        bool save;
        int16_t type;
        QString title;
        QStringList filters;
        QString suffix;
    } cases[] = {
        {false,
         0,
         "Open file...",
         {"SysEx Files (*.syx)", "Zip Files (*.zip)", "Text Files (*.txt)"},
         "syx"},
        {true,
         SaveSysExFile,
         "Save SysEx file as...",
         {"SysEx Files (*.syx)", "Text Files (*.txt)"},
         "syx"},
        {true, SaveZipFile, "Save Zip file as...", {"Zip Files (*.zip)"}, "zip"},
        {true, 7, "Save Text file as...", {"Text Files (*.txt)"}, "txt"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QFileDialog> dialog(BuildFileDialog(nullptr, "", c.type, c.save));
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_EQ(dialog->nameFilters(), c.filters);
        EXPECT_EQ(dialog->selectedNameFilter(), c.filters.first());
        EXPECT_EQ(dialog->defaultSuffix(), c.suffix);
        EXPECT_EQ(dialog->acceptMode(), c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    }
}

TEST_F(FileDialogsTest, OkGivesPathTitleFilterAndTheCurrentFolder) {
    QString name;
    QString title = "kept";
    int16_t type = SaveSysExFile;
    WhenShown<QFileDialog>([](QFileDialog& d) {
        NameBox(d)->setText("x.bak");
        TypeBox(d)->setFocus();
        QTest::keyClick(TypeBox(d), Qt::Key_Down);
        TypeNameAndAccept(d, "x.bak");
    });
    ASSERT_TRUE(ShowFileDialog(name, title, type, true));
    EXPECT_EQ(type, 2) << "the text filter, whatever the name";
    EXPECT_EQ(QFileInfo(name).fileName(), "x.bak");
    EXPECT_EQ(title, "x.bak");
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
}

TEST_F(FileDialogsTest, CancelChangesNothing) {
    QString name = "proposed.syx";
    QString title = "title";
    int16_t type = SaveSysExFile;
    WhenShown<QFileDialog>([](QFileDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(ShowFileDialog(name, title, type, true));
    EXPECT_EQ(name, "proposed.syx");
    EXPECT_EQ(title, "title");
    EXPECT_EQ(type, SaveSysExFile);
}

TEST_F(FileDialogsTest, ALongProposedNameIsNotCut) {
    const QString longName = QString(300, 'L') + ".txt";
    std::unique_ptr<QFileDialog> dialog(
        BuildFileDialog(nullptr, dir.filePath(longName), SaveTextFileType, true));
    EXPECT_EQ(NameBox(*dialog)->text(), longName);
}

} // namespace
