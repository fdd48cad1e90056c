#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controls/SkinButton.h"
#include "platform/RegistryStore.h"
#include "shell/MDI.h"
#include "shell/Settings.h"
#include "shell/WebCommands.h"
#include "web/WebForm.h"
#include "web/WebWindow.h"
#include "webcore/WebLinksFile.h"

using namespace rw;

namespace {

class WebMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
        mdi = std::make_unique<MDI>(*store);
        InstallWebWindow();
        WebFavourites.clear();
        WebLinksChanged = false;
        WebLinksPath = dir.filePath("weblinks.dat").toStdString();
    }
    void TearDown() override {
        mdi.reset();
        WebCommands() = {};
        WebFavourites.clear();
        WebLinksPath.clear();
        WebLinksChanged = false;
    }
    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
};

TEST_F(WebMenuTest, OpenPageMakesOneWindowAndDisconnectEndsTheSession) {
    EXPECT_FALSE(mdi->Menus().mnuWebDisconnect->isEnabled());
    mdi->Menus().mnuWebOpen->trigger();
    WebForm* form = WebWindow();
    ASSERT_TRUE(form);
    mdi->Menus().mnuWebOpen->trigger();
    EXPECT_EQ(WebWindow(), form);
    EXPECT_EQ(mdi->Area()->subWindowList().size(), 1);
    EXPECT_EQ(form->windowTitle(), "Patches on the Web");

    mdi->Menus().mnuWebDisconnect->trigger(); // not connected: nothing to do
    EXPECT_FALSE(form->Connected());
    form->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WebWindow(), nullptr);
}

TEST_F(WebMenuTest, RemovingTheLastFavouriteLeavesAnEmptyFileAtExit) {
    WebFavourites = {{"Only", "http://only.example/", 0}};
    QFile old(dir.filePath("weblinks.dat"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(39, 'x')); // the file as start-up found it
    old.close();
    mdi->Menus().mnuWebOpen->trigger();
    emit WebWindow()->findChild<SkinButton*>("RemoveButton")->Click();
    EXPECT_TRUE(WebFavourites.empty());
    mdi->close();
    QFile file(dir.filePath("weblinks.dat"));
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.size(), 0);
}

TEST_F(WebMenuTest, AnUnchangedListIsNotWrittenAtExit) {
    WebFavourites = {{"Kept", "http://kept.example/", 0}};
    mdi->close();
    EXPECT_FALSE(QFile::exists(dir.filePath("weblinks.dat")));
}

} // namespace
