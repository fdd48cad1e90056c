/*
 * Runs the main window with the web window behind its menu and checks the menu commands, the
 * connection state, the favourites file and the hand-over of downloads to librarian and archive
 * windows. SetUp builds the main window on a settings store in a temporary directory, then
 * installs the web window; the cases that open a download install the windows for it themselves.
 * Favourites live in globals: a change made in the window sets WebLinksChanged, and closing the
 * main window then writes the list to WebLinksPath.
 */
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "controls/SkinButton.h"
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "WebFixture.h"
#ifdef RIGWRIGHT_HAS_ARCHIVE
#include <QTreeWidget>

#include "archive/ZipForm.h"
#endif
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "patchdata/ModelData.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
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
        // The main window goes first, with its child windows, while the hooks and the favourites
        // they may use are still there.
        mdi.reset();
        WebCommands() = {};
        DocumentWindows() = {};
        WebFavourites.clear();
        WebLinksPath.clear();
        WebLinksChanged = false;
    }
    // Declared in order of need: the store's file lies in dir and mdi is built on the store, so
    // destruction, in reverse, takes the user before what it uses.
    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
};

TEST_F(WebMenuTest, OpenPageMakesOneWindowAndDisconnectEndsTheSession) {
    EXPECT_FALSE(mdi->Menus().mnuWebDisconnect->isEnabled());
    mdi->Menus().mnuWebOpen->trigger();
    WebForm* form = WebWindow();
    ASSERT_TRUE(form);
    // A second Open has to bring back the same window, not add another to the area.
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

// The connection clock runs and Web > Disconnect is there while a connection stands:
// from a navigation that reached a server, also one that answered "not found", until one
// reaches none or the user disconnects; the next navigation connects afresh.
TEST_F(WebMenuTest, TheClockAndDisconnectFollowWhetherAConnectionStands) {
    const test::LocalServer& http = test::WebServers::Get().Http();
    if (!http.Running()) GTEST_SKIP() << http.Problem().toStdString();
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/";
    const MessageHandler previous = SetMessageHandler([](const Message&) { return MsgAnswer::Ok; });
    mdi->Menus().mnuWebOpen->trigger();
    WebForm* form = WebWindow();
    auto* address = form->findChild<QLineEdit*>("InternetAddress");
    QAction* disconnect = mdi->Menus().mnuWebDisconnect;
    // The clock shows whole seconds: running, its text changes within a little more.
    const auto clockRuns = [&] {
        const QString before = form->StatusText(2);
        QElapsedTimer t;
        t.start();
        // A running clock changes within 1,000 ms; 300 ms is spare. A stopped clock costs the
        // whole 1.3 seconds. Events are processed in the loop, or the clock's timer would not
        // fire.
        while (t.elapsed() < 1300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (form->StatusText(2) != before) return true;
        }
        return false;
    };
    // The order matters: a step starts from the connection the one before it left, so a true step
    // after a false one shows a fresh connection.
    const struct {
        const char* what;
        std::string address; // "" : Web > Disconnect
        bool stands;
    } steps[] = {
        {"a page", http.Url("/dir/page.htm"), true},
        {"could not connect", closed + "x.htm", false},
        {"a page again", http.Url("/dir/page.htm"), true},
        {"a file the server does not have", http.Url("/dir/none.htm"), true},
        {"a bad address", "http://[bad/", false},
        {"a page once more", http.Url("/dir/page.htm"), true},
        {"Web > Disconnect", "", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Disconnect acts at once and is checked without a wait; an address, even a malformed one,
        // ends with NavigationDone.
        if (step.address.empty()) {
            disconnect->trigger();
        } else {
            address->setText(QString::fromStdString(step.address));
            QSignalSpy done(form, &WebForm::NavigationDone);
            QTest::keyClick(address, Qt::Key_Return);
            ASSERT_TRUE(done.wait(15000));
        }
        EXPECT_EQ(form->Connected(), step.stands);
        EXPECT_EQ(disconnect->isEnabled(), step.stands);
        EXPECT_EQ(clockRuns(), step.stands) << form->StatusText(2).toStdString();
    }
    SetMessageHandler(previous);
}

TEST_F(WebMenuTest, RemovingTheLastFavouriteLeavesAnEmptyFileAtExit) {
    // Set before the window opens, so that its box holds this entry and Remove has one to act on.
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
    // Emptied, not deleted or left alone: a file left as it was would bring the removed favourite
    // back at the next start.
    EXPECT_EQ(file.size(), 0);
}

TEST_F(WebMenuTest, AnUnchangedListIsNotWrittenAtExit) {
    // The list is set here without WebLinksChanged, which stays false, so closing must not create
    // the file.
    WebFavourites = {{"Kept", "http://kept.example/", 0}};
    mdi->close();
    EXPECT_FALSE(QFile::exists(dir.filePath("weblinks.dat")));
}

TEST_F(WebMenuTest, ADownloadedSetOpensInALibrarianWindow) {
    const test::LocalServer& http = test::WebServers::Get().Http();
    if (!http.Running()) GTEST_SKIP() << http.Problem().toStdString();
    ASSERT_TRUE(LoadSysFiles(RIGWRIGHT_MODEL_FIXTURE));
    QStringList boxes;
    // The handler keeps a reference to boxes, a local, so the previous handler has to go back
    // before boxes is gone.
    const MessageHandler previous = SetMessageHandler([&boxes](const Message& m) {
        boxes << m.text;
        return MsgAnswer::Ok;
    });
    // The set windows must be installed before the download ends, since the set is opened by the
    // time NavigationDone arrives.
    InstallSyxForms(mdi->Area(), &mdi->Midi());
    mdi->Menus().mnuWebOpen->trigger();
    WebForm* form = WebWindow();
    auto* address = form->findChild<QLineEdit*>("InternetAddress");
    address->setText(QString::fromStdString(http.Url("/dir/set.syx")));
    QSignalSpy done(form, &WebForm::NavigationDone);
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(done.wait(15000));

    const QList<QWidget*> sets = SyxForms.Windows();
    ASSERT_EQ(sets.size(), 1);
    auto* set = qobject_cast<SyxForm*>(sets[0]);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->PatchFormat(), 6);
    // OnePatch counts from 1 and ServedSetPatch from 0: i = 0 compares patch 1 with served patch
    // 0. The served set has two patches, so OnePatch(3) below is null.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(set->OnePatch(i + 1)) << i;
        const auto bytes = set->OnePatch(i + 1)->Patch();
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), test::ServedSetPatch(i)) << i;
    }
    EXPECT_EQ(set->OnePatch(3), nullptr);
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    mdi->Area()->closeAllSubWindows();
    SetMessageHandler(previous);
}

#ifdef RIGWRIGHT_HAS_ARCHIVE
TEST_F(WebMenuTest, ADownloadedArchiveOpensInAnArchiveWindowAndItsSetFromThere) {
    const test::LocalServer& http = test::WebServers::Get().Http();
    if (!http.Running()) GTEST_SKIP() << http.Problem().toStdString();
    ASSERT_FALSE(test::ServedSetArchive().empty());
    ASSERT_TRUE(LoadSysFiles(RIGWRIGHT_MODEL_FIXTURE));
    QStringList boxes;
    const MessageHandler previous = SetMessageHandler([&boxes](const Message& m) {
        boxes << m.text;
        return MsgAnswer::Ok;
    });
    // Both kinds are needed: the download opens an archive window, and the entry in it opens a set
    // window.
    InstallSyxForms(mdi->Area(), &mdi->Midi());
    InstallZipForms(mdi->Area());
    mdi->Menus().mnuWebOpen->trigger();
    WebForm* form = WebWindow();
    auto* address = form->findChild<QLineEdit*>("InternetAddress");
    address->setText(QString::fromStdString(http.Url("/dir/sets.zip")));
    QSignalSpy done(form, &WebForm::NavigationDone);
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(done.wait(15000));

    ZipForm* zip = nullptr;
    // The web window is a child of the same area, so the archive window is picked out by its type.
    for (QMdiSubWindow* child : mdi->Area()->subWindowList())
        if (auto* z = qobject_cast<ZipForm*>(child->widget())) zip = z;
    ASSERT_TRUE(zip) << boxes.join(" | ").toStdString();
    EXPECT_EQ(zip->FileToLoad(), "sets.zip");
    // The archive exists as a download and not as a file of the user's, so it counts as unsaved.
    EXPECT_TRUE(zip->Unsaved());
    ASSERT_EQ(zip->List()->topLevelItemCount(), 1);
    EXPECT_EQ(BufferState, BufferIdle);

    zip->OpenEntry(0);
    const QList<QWidget*> sets = SyxForms.Windows();
    ASSERT_EQ(sets.size(), 1) << boxes.join(" | ").toStdString();
    auto* set = qobject_cast<SyxForm*>(sets[0]);
    ASSERT_TRUE(set && set->OnePatch(2));
    // OnePatch(2) is the second patch, ServedSetPatch(1) by its count from 0.
    const auto bytes = set->OnePatch(2)->Patch();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), test::ServedSetPatch(1));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
    mdi->Area()->closeAllSubWindows();
    SetMessageHandler(previous);
}
#endif

} // namespace
