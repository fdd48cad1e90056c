// The whole path of a downloaded archive: the web window fetches it from a local server,
// the archive window lists it from its own temporary file, and an entry opens as a set.

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "LocalServer.h"
#include "ZipFixture.h"
#include "archive/ZipForm.h"
#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/Settings.h"
#include "web/WebForm.h"
#include "web/WebWindow.h"

using namespace rw;
using namespace rw::test;

namespace {

TEST(DownloadTest, ADownloadedArchiveOpensInItsOwnWindowAndItsEntryAsASet) {
    // The length is given because the bytes include zeros, at which a plain C string would end.
    const std::string set("\xF0\x41\x10\x00\x46\x12\x0A\x00\x00\x00\x10\x20\x66\xF7", 14);
    QTemporaryDir site;
    WriteBytes((site.path() + "/page.htm").toStdString(),
               {std::begin("<html><a href=\"patches.zip\">Patches</a></html>"),
                std::end("<html><a href=\"patches.zip\">Patches</a></html>") - 1});
    // The directory entry is there to be left out: the window is expected to list one item, not
    // two.
    const std::vector<uint8_t> archive = MakeZip({{"sets/", ""}, {"sets/a.syx", set}});
    WriteBytes((site.path() + "/patches.zip").toStdString(), archive);
    LocalServer server("http_server.py", site.path());
    if (!server.Running()) GTEST_SKIP() << server.Problem().toStdString();

    Settings = ShellSettings{};
    BufferState = BufferIdle;
    QStringList boxes;
    // Boxes are collected instead of shown, so that none waits for a user and the test can require
    // that there were none before the windows close.
    const MessageHandler previous = SetMessageHandler([&](const Message& m) {
        boxes << m.text;
        return MsgAnswer::No; // the close questions at the end: let the downloads go
    });
    std::vector<std::vector<uint8_t>> sets;
    // Takes the place of the set window and keeps the bytes it would get; null data is kept as an
    // empty vector, which then fails the comparison instead of crashing.
    DocumentWindows().Syx = [&](const QString&, const QString&, const std::vector<uint8_t>* data,
                                bool,
                                bool) { sets.push_back(data ? *data : std::vector<uint8_t>{}); };
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    InstallZipForms(&area);

    WebForm* web = OpenWebWindow(area);
    ASSERT_NE(web, nullptr);
    // False when no transfer is running or none ends within 15 seconds. The spy misses nothing by
    // being made after the test, as no event loop runs in between.
    const auto wait = [&] {
        if (!web->Transferring()) return false;
        QSignalSpy done(web, &WebForm::NavigationDone);
        return done.wait(15000);
    };
    auto* address = web->findChild<QLineEdit*>("InternetAddress");
    address->setText(QString::fromStdString(server.Url("/page.htm")));
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(wait());
    auto* files = web->findChild<QListWidget*>("FileList");
    ASSERT_EQ(files->count(), 1);

    QList<ZipForm*> forms;
    // The same link is fetched twice, so that the second download has to get a window and a
    // temporary file of its own and leave the first alone.
    for (int download = 0; download < 2; ++download) {
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(files->item(0)).center());
        ASSERT_TRUE(wait());
        forms.clear();
        for (QMdiSubWindow* child : area.subWindowList())
            if (auto* z = qobject_cast<ZipForm*>(child->widget())) forms << z;
        ASSERT_EQ(forms.size(), download + 1) << boxes.join("|").toStdString();
    }
    EXPECT_EQ(BufferState, BufferIdle);
    for (ZipForm* form : forms) {
        EXPECT_EQ(form->windowTitle(), "ZipFile - patches.zip");
        EXPECT_TRUE(form->Unsaved());
        QFile temp(form->ActualFileName());
        ASSERT_TRUE(temp.open(QIODevice::ReadOnly));
        const QByteArray held = temp.readAll();
        EXPECT_EQ(std::vector<uint8_t>(held.begin(), held.end()), archive);
        ASSERT_EQ(form->List()->topLevelItemCount(), 1);
        EXPECT_EQ(form->List()->topLevelItem(0)->text(0), "sets/a.syx");
        form->OpenEntry(0);
    }
    EXPECT_NE(forms[0]->ActualFileName(), forms[1]->ActualFileName());
    ASSERT_EQ(sets.size(), 2u);
    for (const auto& bytes : sets) EXPECT_EQ(bytes, std::vector<uint8_t>(set.begin(), set.end()));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();

    // The names are copied first, because closing the windows may delete the forms that hold them.
    const QString temps[] = {forms[0]->ActualFileName(), forms[1]->ActualFileName()};
    area.closeAllSubWindows();
    // With No as the answer to the close questions, the temporary files have to be gone.
    for (const QString& temp : temps) EXPECT_FALSE(QFile::exists(temp));
    // Deletions put off with deleteLater run now, while the test's own handler is still installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The hook and the message handler refer to locals of this test and must not outlive it.
    DocumentWindows() = {};
    SetMessageHandler(previous);
}

} // namespace
