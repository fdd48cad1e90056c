/*
 * Tests the file dialogs at three levels: the rename rule as a plain function, a dialog built and
 * shown without blocking, and the full modal call with its results. Tests that use BuildFileDialog
 * own the dialog and send it keys directly, while those that use ShowFileDialog must queue their
 * actions with WhenShown first, since the call blocks until the dialog closes. The fixture points
 * the startup folder and Qt's settings at a temporary folder. It also restores the current folder,
 * which an accepted dialog changes.
 */
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "TestPrint.h"
#include "shell/FileDialogs.h"
#include "shell/Settings.h"

using namespace rw;

namespace {

// The two names sit on either side of the length limit for renaming: 60 + 4 = 64 characters is
// left alone, 59 + 4 = 63 is still renamed.
const QString Name64 = QString(60, 'n') + ".syx";
const QString Name63 = QString(59, 'n') + ".syx";

// The index counts filters from 1, and an empty result means the name stays as typed. Endings
// match in either case and the new one is lower case: "Set1.SYX" with filter 2 in save mode
// becomes "Set1.txt". A name is kept when it has no ending or one the mode does not swap, such as
// ".zip" while saving, and when opening with filter 3.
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
        // Has to be read before a test accepts a dialog, because accepting moves the process to
        // the chosen folder.
        saved = QDir::currentPath();
        Settings.StartupDirectory = dir.path();
        // The dialog keeps its columns and places in Qt's own settings: not the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    void TearDown() override {
        // Leaves the temporary folder before the destructor of dir deletes it, which happens after
        // TearDown.
        QDir::setCurrent(saved);
        Settings.StartupDirectory.clear();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QTemporaryDir dir;
    QString saved;
};

// The user types a name in the dialog's own box, then picks filters with the keyboard.
TEST_F(FileDialogsTest, PickingAFilterRenamesTheTypedName) {
    // Down then Up passes through two renames, so "Set1.SYX" becomes "Set1.txt" and then
    // "Set1.syx": the capitals of the typed ending do not come back. End picks the third filter of
    // the open dialog, which keeps the name, as in the hook's own table.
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
        // Built without a parent, so the pointer here is the only owner. It is shown with show(),
        // which returns at once, and no watch is needed to reach it.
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
        // The first filter is preselected, and the default suffix belongs to it, so a name typed
        // without touching the type box gets that ending.
        EXPECT_EQ(dialog->selectedNameFilter(), c.filters.first());
        EXPECT_EQ(dialog->defaultSuffix(), c.suffix);
        EXPECT_EQ(dialog->acceptMode(), c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Both sides are made canonical because the temporary folder may be reached through a
        // symbolic link, and the plain strings could then differ for the same folder.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    }
}

TEST_F(FileDialogsTest, OkGivesPathTitleFilterAndTheCurrentFolder) {
    QString name;
    QString title = "kept";
    // Carries two meanings: it goes in as the kind of file to save and comes back as the number of
    // the filter chosen, counted from 1.
    int16_t type = SaveSysExFile;
    WhenShown<QFileDialog>([](QFileDialog& d) {
        // The name is in the box before the filter changes, so the change has a name to act on;
        // ".bak" is no ending it swaps.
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

// A typed name without an ending gets the one of the type chosen, so that a text listing
// is no .syx file among the sets. An ending typed stays as typed.
TEST_F(FileDialogsTest, ATypedNameWithoutAnEndingTakesTheChosenTypes) {
    // One Down selects the text filter, so "g3-listing" is written as "g3-listing.txt" with type
    // 2. In the "kept.syx" row the name is typed after the filter was picked, so no rename takes
    // place and the ending stays although the type is 2.
    struct Case {
        int16_t mode;
        int downs; // on the file type box
        QString typed, written;
        int16_t type;
    } cases[] = {
        {SaveSysExFile, 1, "g3-listing", "g3-listing.txt", 2},
        {SaveSysExFile, 0, "g3-set", "g3-set.syx", 1},
        {SaveSysExFile, 1, "kept.syx", "kept.syx", 2},
        {SaveZipFile, 0, "bundle", "bundle.zip", 1},
        {SaveTextFileType, 0, "notes", "notes.txt", 1},
    };
    for (const Case& c : cases) {
        QString name;
        QString title;
        int16_t type = c.mode;
        // Capturing c by reference holds because ShowFileDialog does not return before this action
        // has closed the dialog, within the same pass of the loop.
        WhenShown<QFileDialog>([&c](QFileDialog& d) {
            TypeBox(d)->setFocus();
            for (int k = 0; k < c.downs; ++k) QTest::keyClick(TypeBox(d), Qt::Key_Down);
            TypeNameAndAccept(d, c.typed);
        });
        ASSERT_TRUE(ShowFileDialog(name, title, type, true)) << c.typed.toStdString();
        EXPECT_EQ(name, dir.filePath(c.written));
        EXPECT_EQ(type, c.type) << c.typed.toStdString();
    }
}

TEST_F(FileDialogsTest, CancelChangesNothing) {
    // The outputs start with values of their own, so a cancelled call that cleared or overwrote
    // one would show.
    QString name = "proposed.syx";
    QString title = "title";
    int16_t type = SaveSysExFile;
    WhenShown<QFileDialog>([](QFileDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(ShowFileDialog(name, title, type, true));
    EXPECT_EQ(name, "proposed.syx");
    EXPECT_EQ(title, "title");
    EXPECT_EQ(type, SaveSysExFile);
}

TEST_F(FileDialogsTest, TheSizeTypeAndDateColumnsShowTheirTextsWhole) {
    QFile file(dir.filePath("a rather long name of a patch set.syx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A size of several digits gives the Size column a text of real width to fit.
    file.write(QByteArray(123456, 'x'));
    file.close();
    std::unique_ptr<QFileDialog> dialog(BuildFileDialog(nullptr, "", SaveSysExFile, true));
    dialog->show();
    auto* list = dialog->findChild<QTreeView*>("treeView");
    ASSERT_NE(list, nullptr);
    QElapsedTimer waited;
    waited.start();
    // Qt's file model lists a folder in the background and delivers the rows through events, so
    // the loop has to process them. The time limit turns a folder that never appears into a
    // failure at the assertion below instead of a hang.
    while (list->model()->rowCount(list->rootIndex()) == 0 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GT(list->model()->rowCount(list->rootIndex()), 0) << "the folder is listed";
    // One more pass lets work queued by the arrival of the rows run before the widths are read.
    QCoreApplication::processEvents();
    const QHeaderView* header = list->header();
    // Column 0 holds the name and is left out; only the three after it must fit.
    for (int column = 1; column <= 3; ++column) {
        // The wider of heading and contents decides. The cast is needed because QTreeView makes
        // sizeHintForColumn protected, while the base class has it public.
        const int needed =
            std::max(header->sectionSizeHint(column),
                     static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column));
        EXPECT_GE(header->sectionSize(column), needed) << "column " << column;
    }
}

TEST_F(FileDialogsTest, ReplacingAFileAsksInABoxWideEnoughForTheDialogsTitle) {
    QFile existing(dir.filePath("live.syx"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    std::unique_ptr<QFileDialog> dialog(BuildFileDialog(nullptr, "", SaveSysExFile, true));
    dialog->show();
    int asked = 0;
    // Queues the reply to the next question box. The button is captured by value because the
    // action runs after this call has returned; asked is captured by reference so that the count
    // adds up over both questions.
    const auto answer = [&](QMessageBox::StandardButton button) {
        WhenShown<QMessageBox>([&asked, button](QMessageBox& box) {
            ++asked;
            EXPECT_EQ(box.windowTitle(), "Save SysEx file as...");
            EXPECT_EQ(box.text(), "live.syx already exists.\nDo you want to replace it?");
            QFont caption = box.font();
            caption.setBold(true);
            const QFontMetrics metrics(caption);
            // The title in a bold caption, and the caption's icon and three buttons, each
            // about two lines of text wide.
            EXPECT_GE(box.width(),
                      metrics.horizontalAdvance(box.windowTitle()) + 8 * metrics.height())
                << "the caption holds the title whole";
            box.button(button)->click();
        });
    };
    // The reply must be queued first: Return opens the question box, and TypeNameAndAccept does
    // not come back until it is answered. "live" meets the existing file only because the suffix
    // makes it "live.syx".
    answer(QMessageBox::No);
    TypeNameAndAccept(*dialog, "live");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialog->isVisible()) << "No: the dialog stays for another name";
    answer(QMessageBox::Yes);
    TypeNameAndAccept(*dialog, "live");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selectedFiles().value(0), dir.filePath("live.syx"));
}

TEST_F(FileDialogsTest, ALongProposedNameIsNotCut) {
    // 304 characters with the ending, far beyond the 63 at which filter renaming stops; that limit
    // must not shorten a proposed name.
    const QString longName = QString(300, 'L') + ".txt";
    std::unique_ptr<QFileDialog> dialog(
        BuildFileDialog(nullptr, dir.filePath(longName), SaveTextFileType, true));
    EXPECT_EQ(NameBox(*dialog)->text(), longName);
}

} // namespace
