// The save of a set asks for its name in the program's SysEx save dialog, and hears
// which file type the user picked there.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../shell/DialogDriver.h"
#include "librarian/DialogSavePrompts.h"
#include "setsave/SaveSyxFile.h"
#include "shell/Settings.h"

using namespace rw;

namespace {

// Drives the modal save dialog by key strokes to check what the caller gets back. Each WhenShown
// handler is set before AskSaveFileName is called, because that call returns only when the dialog
// has closed. The first pass accepts with the second file type, the second escapes and must yield
// an empty optional. Settings and the current directory are shared by the whole process, so both
// are put back at the end.
TEST(DialogSavePromptsTest, TheSaveOfASetAsksThroughTheSysExDialog) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    Settings.StartupDirectory = dir.path();
    DialogSavePrompts prompts;
    QString title;
    WhenShown<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        EXPECT_EQ(NameBox(d)->text(), "Set1.syx");
        TypeBox(d)->setFocus();
        QTest::keyClick(TypeBox(d), Qt::Key_Down);
        QTest::keyClick(NameBox(d), Qt::Key_Return);
    });
    const std::optional<ChosenFile> chosen = prompts.AskSaveFileName(
        dir.filePath("Set1.syx").toStdString(), {SysExFilesFilter, TextFilesFilter});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(title, "Save SysEx file as...");
    // The index counts from 1, so the second filter gives 2; the same choice turned the offered
    // .syx ending into .txt.
    EXPECT_EQ(chosen->filterIndex, 2);
    EXPECT_EQ(QFileInfo(QString::fromStdString(chosen->path)).fileName(), "Set1.txt");

    WhenShown<QFileDialog>([](QFileDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(prompts.AskSaveFileName("x.syx", {SysExFilesFilter, TextFilesFilter}));
    QDir::setCurrent(before);
    Settings.StartupDirectory.clear();
}

} // namespace
