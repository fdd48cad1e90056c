/*
 * Gives a test an idle program state, an open web window and a record of what that window did.
 * SetUp skips without the local HTTP server; otherwise it resets the shared globals, puts
 * recorders in place of the message box and the document openers, and opens the window, which
 * TearDown closes before those recorders go. Type or a click starts a navigation, and Wait then
 * runs the event loop until NavigationDone.
 */
#pragma once
// The fixture of the web window's tests: a web window in a work area of its own, with
// the documents it opens and the boxes it shows recorded, and helpers that type an
// address, follow a navigation to its end and click a listed link or file.

#include <string>
#include <vector>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "WebFixture.h"
#include "controls/SkinButton.h"
#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/Settings.h"
#include "web/WebForm.h"
#include "web/WebWindow.h"
#include "webcore/WebLinksFile.h"

namespace rw::test {

// kind tells which opener was called, "syx" or "zip". inMemory is the window's own word for a set;
// for an archive the recorder sets it.
struct Opened {
    QString kind, name;
    std::vector<uint8_t> bytes;
    bool inMemory = false;
};

inline QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

class WebFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!WebServers::Get().Http().Running())
            GTEST_SKIP() << WebServers::Get().Http().Problem().toStdString();
        Settings = ShellSettings{};
        BufferState = BufferIdle;
        WebFavourites.clear();
        WebLinksChanged = false;
        // Answers Ok at once, so a box shown by the window can't hold up the test.
        previousHandler = SetMessageHandler([this](const Message& m) {
            messages << m.text;
            return MsgAnswer::Ok;
        });
        DocumentWindows() = {
            [this](const QString&, const QString& name, const std::vector<uint8_t>* data,
                   bool inMemory, bool) {
                opened.push_back({"syx", name, data ? *data : std::vector<uint8_t>{}, inMemory});
            },
            [this](const QString& name, const QString& tempPath) {
                QFile file(tempPath);
                // The archive comes as a temporary file that this opener removes; its bytes are
                // read first.
                file.open(QIODevice::ReadOnly);
                const QByteArray bytes = file.readAll();
                opened.push_back({"zip", name, {bytes.begin(), bytes.end()}, true});
                file.remove();
            },
            nullptr};
        area.resize(900, 600);
        area.show();
        form = OpenWebWindow(area);
        ASSERT_TRUE(form);
    }
    void TearDown() override {
        // form is null when SetUp skipped or the test has closed the window itself.
        if (form) form->parentWidget()->close();
        // A deletion posted by close() waits for an event loop; sending it here destroys the
        // window while the handlers are still set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentWindows() = {};
        SetMessageHandler(previousHandler);
        BufferState = BufferIdle;
        WebFavourites.clear();
    }

    template <class T> T* Child(const char* name) { return form->findChild<T*>(name); }
    QListWidget* LinkList() { return Child<QListWidget>("LinkList"); }
    QListWidget* FileList() { return Child<QListWidget>("FileList"); }
    QLineEdit* Address() { return Child<QLineEdit>("InternetAddress"); }
    bool Enabled(const char* button) { return Child<SkinButton>(button)->Enabled(); }

    // Starts a navigation; Wait follows it to its end.
    void Type(const std::string& address) {
        Address()->setText(QString::fromStdString(address));
        QTest::keyClick(Address(), Qt::Key_Return);
    }
    // False when no navigation runs, as after a refused one. Otherwise true for a failed fetch
    // too: NavigationDone marks the end, not success.
    bool Wait() {
        if (!form->Transferring()) return false;
        QSignalSpy done(form, &WebForm::NavigationDone);
        return done.wait(15000);
    }
    void Go(const std::string& address) {
        Type(address);
        // A failed assertion here leaves Go but not the test that called it.
        ASSERT_TRUE(Wait()) << address;
    }
    void ClickFile(const QString& name) {
        const auto found = FileList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list.
        QTest::mouseClick(FileList()->viewport(), Qt::LeftButton, {},
                          FileList()->visualItemRect(found[0]).center());
    }
    void ClickLink(const QString& name) {
        const auto found = LinkList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(LinkList()->viewport(), Qt::LeftButton, {},
                          LinkList()->visualItemRect(found[0]).center());
    }
    std::string Http(const std::string& path) { return WebServers::Get().Http().Url(path); }

    QMdiArea area;
    WebForm* form = nullptr;
    std::vector<Opened> opened;
    QStringList messages;
    MessageHandler previousHandler;
};

} // namespace rw::test
