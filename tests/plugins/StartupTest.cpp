// Start-up finds the plug-ins of the user's data folder once the MIDI settings are
// checked, and the main window it leaves showing has their Tools items.

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "PlugInFolder.h"
#include "platform/MessageBox.h"
#include "plugins/InstallPlugIns.h"
#include "shell/DocumentWindows.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"
#include "shell/PlugInHooks.h"
#include "shell/Startup.h"

namespace rw {
namespace {

TEST(Startup, FindsThePlugInsOfTheUsersDataFolder) {
    QTemporaryDir dir;
    StartupOptions options;
    options.programFolder = dir.filePath("program");
    options.dataFolder = dir.filePath("data");
    options.settingsFile = dir.filePath("config/Rigwright.conf");
    options.instanceName = dir.filePath("Rigwright|DDE");
    QDir().mkpath(options.programFolder);
    QDir().mkpath(options.dataFolder + "/Plugins");
    for (const char* name : {"DO356.sys", "DO356.ui"})
        ASSERT_TRUE(QFile::copy(QString(RIGWRIGHT_MODEL_FIXTURE) + "/" + name,
                                options.programFolder + "/" + name));
    ASSERT_TRUE(
        QFile::copy(test::BuiltPlugIn("patch_tool"), options.dataFolder + "/Plugins/tool.so"));
    // A plug-in beside the program is not the user's: it is not looked at.
    QDir().mkpath(options.programFolder + "/Plugins");
    ASSERT_TRUE(
        QFile::copy(test::BuiltPlugIn("wide_bits"), options.programFolder + "/Plugins/beside.so"));
    const MessageHandler previous = SetMessageHandler([](const Message&) { return MsgAnswer::Ok; });
    InstallPlugIns();

    Program program;
    ASSERT_EQ(Main(options, program), StartupResult::Running);
    const MainMenus& m = program.mainWindow->Menus();
    ASSERT_EQ(m.mnuAddIn.size(), 2);
    EXPECT_EQ(m.mnuAddIn[1]->text(), "Patch Tool");
    EXPECT_TRUE(m.mnuToolsSep->isVisible());
    EXPECT_FALSE(m.mnuAddIn[1]->isEnabled()) << "no librarian window is open";
    EXPECT_NE(PlugIns().running, nullptr) << "the host is the main window's";
    program.mainWindow->close();
    program.mainWindow.reset();
    EXPECT_EQ(PlugIns().running, nullptr) << "and ends with it";

    PlugIns() = {};
    DocumentWindows() = {};
    SetProgramFolder({});
    SetMessageHandler(previous);
}

} // namespace
} // namespace rw
