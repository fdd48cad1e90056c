#include "shell/Startup.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ModelDataFiles.h"
#include "TestPrint.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"
#include "shell/Settings.h"

using namespace rw;

namespace {

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        options.programFolder = dir.filePath("program");
        options.dataFolder = dir.filePath("data");
        options.settingsFile = dir.filePath("config/Rigwright.conf");
        options.instanceName = dir.filePath("Rigwright|DDE");
        QDir().mkpath(options.programFolder);
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            return MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        SetMessageHandler(previous);
        DocumentWindows() = {};
        SetProgramFolder({});
    }
    void ProvideModelData(bool sys = true, bool ui = true) {
        for (const QString& name : ModelDataFiles(sys, ui))
            ASSERT_TRUE(
                QFile::copy(name, options.programFolder + "/" + QFileInfo(name).fileName()));
    }

    QTemporaryDir dir;
    StartupOptions options;
    std::vector<Message> boxes;
    MessageHandler previous;
};

} // namespace

TEST_F(StartupTest, MissingModelDataEndsTheProgramWithNoSettingWritten) {
    struct Case {
        bool sys, ui;
        const char* reason;
    };
    const Case cases[] = {{false, true, "Unable to open DO356.sys file"},
                          {true, false, "Unable to open DO356.ui file"}};
    for (const Case& c : cases) {
        QDir(options.programFolder).removeRecursively();
        QDir().mkpath(options.programFolder);
        ProvideModelData(c.sys, c.ui);
        boxes.clear();
        Program program;
        EXPECT_EQ(Main(options, program), StartupResult::Failed);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  QString("Error during initialisation\r\n") + c.reason + "\r\nCannot run program");
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
        EXPECT_EQ(boxes[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(boxes[0].helpTopic, 2002);
        EXPECT_FALSE(program.mainWindow);
        EXPECT_FALSE(QFileInfo::exists(options.settingsFile)) << "no setting is written";
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(StartupTest, ANormalStartShowsTheMainWindowWithTheCommandLineFileOpen) {
    ProvideModelData();
    QStringList opened;
    bool shownSeen = false;
    DocumentWindows().Syx = [&](const QString&, const QString& name, const std::vector<uint8_t>*,
                                bool, bool) { opened << name; };
    const QString set = dir.filePath("My Patches/set one.syx");
    QDir().mkpath(dir.filePath("My Patches"));
    QFile f(set);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // A desktop passes a path with blanks as one argument.
    options.arguments = {set};
    options.shown = [&](MDI& mdi) {
        shownSeen = true;
        EXPECT_EQ(opened, QStringList{set}) << "the file opened before the window showed";
        EXPECT_TRUE(mdi.isVisible());
        EXPECT_TRUE(mdi.statusBar()->isVisible());
    };

    Program program;
    ASSERT_EQ(Main(options, program), StartupResult::Running);
    EXPECT_TRUE(shownSeen);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QFileInfo(options.dataFolder + "/Plugins").isDir());
    EXPECT_TRUE(program.mainWindow->IsInstanceServerListening());
    EXPECT_EQ(QRect(program.mainWindow->pos(), program.mainWindow->size()), QRect(11, 30, 723, 384))
        << "the design place";
    int32_t n = 0;
    std::string defaultValue;
    EXPECT_TRUE(GetRegistryValue(*program.store, "Vell\\Settings", "", defaultValue));
    EXPECT_FALSE(GetRegistryValue(*program.store, "Input", "Port ID", n))
        << "reading writes no value";
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != program.mainWindow.get()) {
            EXPECT_FALSE(w->isVisible()) << "the splash is closed";
        }
    }
    program.mainWindow->close();
}

TEST_F(StartupTest, AStoredPlaceIsAppliedAndKeptOnScreen) {
    ProvideModelData();
    {
        RegistryStore store(options.settingsFile);
        CreateRegistryKey(store, "Window");
        SetRegistryValue(store, "Window", "Width", 9000);
        SetRegistryValue(store, "Window", "Left", 1500);
    }
    {
        Program program;
        ASSERT_EQ(Main(options, program), StartupResult::Running);
        EXPECT_EQ(QRect(program.mainWindow->pos(), program.mainWindow->size()),
                  QRect(100, 30, 600, 384))
            << "only those stored";
        program.mainWindow->close();
    }
    {
        RegistryStore store(options.settingsFile);
        SetRegistryValue(store, "Window", "Left", 15 * 50000);
        SetRegistryValue(store, "Window", "Top", 15 * 40000);
    }
    Program program;
    ASSERT_EQ(Main(options, program), StartupResult::Running);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(program.mainWindow->geometry().topLeft()))
        << "a place on no screen comes back onto one";
    program.mainWindow->close();
}
