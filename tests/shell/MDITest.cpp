#include "shell/MDI.h"

#include <functional>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "TestPrint.h"
#include "midi/MidiHost.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "platform/SingleInstance.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/Settings.h"
#include "shell/StatusPanel.h"
#include "shell/SyxForms.h"

using namespace rw;

namespace {

// A librarian window as the main window's close sees it: it may refuse.
class FakeSet : public QWidget {
  public:
    // The list is held by reference and belongs to the fixture, so it must outlive the widget;
    // TearDown deletes the main window while the list still exists.
    explicit FakeSet(bool refuse, QStringList& asked, QString name)
        : refuse(refuse), asked_(asked), name_(std::move(name)) {}
    bool refuse;

  protected:
    void closeEvent(QCloseEvent* e) override {
        // The name is noted before the decision, so a window that refuses is in the list too.
        asked_ << name_;
        if (refuse) {
            // A refusal is told in two ways: the ignored event keeps this window open, and the
            // CloseCancelled flag is set for code that does not see the event. Without a refusal
            // the event stays accepted, as Qt creates it, and the window closes.
            CloseCancelled = true;
            e->ignore();
        }
    }

  private:
    QStringList& asked_;
    QString name_;
};

class MDITest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        // The keys are made before the window is built on the store, so that they are there from
        // its constructor on.
        for (const char* key : SettingsKeys) CreateRegistryKey(*store, key);
        mdi = std::make_unique<MDI>(*store);
        // The first opener takes sets, the third takes texts, and the second is left null. Each
        // entry is a type and the bare file name, such as "syx b.syx"; a document without a name
        // gives "syx " with nothing after it.
        DocumentWindows() = {[this](const QString&, const QString& name,
                                    const std::vector<uint8_t>*, bool,
                                    bool) { opened << "syx " + QFileInfo(name).fileName(); },
                             nullptr,
                             [this](const QString& name, const std::vector<uint8_t>&, bool) {
                                 opened << "txt " + QFileInfo(name).fileName();
                             }};
        // Answers Ok at once, so no test waits for a user, and keeps the handler it replaces for
        // TearDown.
        previous = SetMessageHandler([this](const Message& m) {
            boxes << m.text;
            return MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        // The recorders capture the fixture, so the handler and the openers are taken out before
        // the window goes and before the fixture itself is destroyed.
        SetMessageHandler(previous);
        DocumentWindows() = {};
        mdi.reset();
        for (QWidget* w : SyxForms.Windows()) SyxForms.Remove(w->objectName());
    }
    // Returns the full path. The one byte matters: a file of no length is reported as empty
    // instead of being opened. The file is closed, and so written out, when f goes out of scope.
    QString File(const char* name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return f.fileName();
    }
    void Drop(QMimeData& data) {
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Goes through QObject because event() is public there but protected in QWidget. The call
        // is direct, with no event queue between, so the results can be checked as soon as Drop
        // returns.
        static_cast<QObject*>(mdi.get())->event(&drop);
    }
    FakeSet* AddSet(const QString& key, bool refuse) {
        auto* w = new FakeSet(refuse, asked, key);
        // The same key serves as object name, as the name noted on closing and as the key in
        // SyxForms; TearDown removes by object name, so the two must stay equal.
        w->setObjectName(key);
        mdi->Area()->addSubWindow(w)->show();
        SyxForms.Add(key, w);
        return w;
    }

    // Members are destroyed in reverse order: the folder comes first here so that it outlasts the
    // store whose file lies in it, and the store outlasts the window built on it.
    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    QStringList opened, boxes, asked;
    MessageHandler previous;
};

} // namespace

TEST_F(MDITest, DroppedFilesOpenInTheirOrder) {
    QMimeData files;
    // Neither sorted by name nor by type, so that the expected order can only be that of the drop.
    // "a.SYX" shows that the case of the extension does not matter, and "readme" has no extension
    // at all.
    files.setUrls({QUrl::fromLocalFile(File("b.syx")), QUrl::fromLocalFile(File("a.SYX")),
                   QUrl::fromLocalFile(File("notes.txt")), QUrl::fromLocalFile(File("readme"))});
    Drop(files);
    EXPECT_EQ(opened, (QStringList{"syx b.syx", "syx a.SYX", "txt notes.txt"}));
    EXPECT_EQ(boxes, QStringList{"Unknown file type.\r\nUnable to open the file."});

    QMimeData text;
    text.setText("/some/file.syx");
    Drop(text);
    EXPECT_EQ(opened.size(), 3) << "a text selection is no file list";
}

// A start naming many files that are not there, or a drop of many that can't be opened,
// tells each kind of failure in one box: how many files, and the first names.
TEST_F(MDITest, ManyFailuresOfOneKindMakeOneBoxThatListsThem) {
    QStringList names;
    for (int k = 1; k <= 300; ++k) names << dir.filePath(QString("gone%1.syx").arg(k));
    // Lands between gone150 and gone151, so failures both before and after it must not keep it
    // from opening.
    names.insert(150, File("here.syx"));
    mdi->Load(names, nullptr);
    EXPECT_EQ(opened, QStringList{"syx here.syx"}) << "the file that is there opens";
    ASSERT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
    const QStringList lines = boxes[0].split("\r\n");
    // 13 lines are the title, the line with the count, ten names and the line for the rest: 300 -
    // 10 leaves "and 290 more".
    ASSERT_EQ(lines.size(), 13) << boxes[0].toStdString();
    EXPECT_EQ(lines[0], "File Open Error");
    EXPECT_EQ(lines[1], "300 files could not be opened: No such file or directory");
    EXPECT_EQ(lines[2], dir.filePath("gone1.syx"));
    EXPECT_EQ(lines[11], dir.filePath("gone10.syx"));
    EXPECT_EQ(lines[12], "and 290 more");

    boxes.clear();
    QMimeData files;
    // Five files that fail in three ways: two of unknown type, two that are not there and one that
    // is empty. That makes three boxes; the kind with a single file names it with its reason and
    // gives no count.
    files.setUrls({QUrl::fromLocalFile(File("readme")), QUrl::fromLocalFile(File("notes.doc")),
                   QUrl::fromLocalFile(dir.filePath("gone.syx")),
                   QUrl::fromLocalFile(dir.filePath("gone.txt")),
                   QUrl::fromLocalFile(File("empty.syx"))});
    // Must come after File(), which writes a byte into it, and before the drop.
    QFile::resize(dir.filePath("empty.syx"), 0);
    Drop(files);
    EXPECT_EQ(boxes, (QStringList{"Unknown file type.\r\nUnable to open 2 files:\r\n" +
                                      dir.filePath("readme") + "\r\n" + dir.filePath("notes.doc"),
                                  "File Open Error\r\n2 files could not be opened: No such file or "
                                  "directory\r\n" +
                                      dir.filePath("gone.syx") + "\r\n" + dir.filePath("gone.txt"),
                                  "File Open Error\r\n" + dir.filePath("empty.syx") +
                                      ": the file is empty"}))
        << boxes.join(" | ").toStdString();
}

TEST_F(MDITest, AFailedDropLeavesTheBufferFreeForTheNext) {
    QMimeData files;
    // The missing file stands first, so that b.syx opens only if the failure before it has let go
    // of the buffer.
    files.setUrls(
        {QUrl::fromLocalFile(dir.filePath("gone.syx")), QUrl::fromLocalFile(File("b.syx"))});
    Drop(files);
    EXPECT_EQ(opened, QStringList{"syx b.syx"});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("File Open Error"));
    EXPECT_EQ(BufferState, BufferIdle);
}

TEST_F(MDITest, CloseAsksTheNewestSetFirstAndStopsAtCancel) {
    // A QPointer turns null when its widget is deleted, which is how the test tells closed sets
    // from those still there.
    QPointer<FakeSet> oldest = AddSet("Syx901", false);
    QPointer<FakeSet> middle = AddSet("Syx902", true);
    QPointer<FakeSet> newest = AddSet("Syx903", false);
    mdi->show();
    EXPECT_FALSE(mdi->close());
    // A deletion put off with deleteLater waits for the event loop, which does not run here; the
    // pending ones are carried out by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Syx903 agrees and closes, Syx902 refuses, and Syx901 is not asked any more.
    EXPECT_EQ(asked, (QStringList{"Syx903", "Syx902"}));
    EXPECT_TRUE(newest.isNull());
    EXPECT_FALSE(middle.isNull());
    EXPECT_FALSE(oldest.isNull());
    EXPECT_TRUE(mdi->isVisible());
    int32_t left = 0;
    EXPECT_FALSE(GetRegistryValue(*store, "Window", "Left", left)) << "no unload, no place stored";

    // Answering No everywhere: everything closes, and the place is stored.
    asked.clear();
    // Syx903 is already gone, so this second close asks the two that are left, again the newer
    // first.
    middle->refuse = false;
    // Four different numbers, so that two values stored under each other's names would show.
    mdi->move(30, 40);
    mdi->resize(600, 400);
    EXPECT_TRUE(mdi->close());
    EXPECT_EQ(asked, (QStringList{"Syx902", "Syx901"}));
    int32_t v[4] = {};
    EXPECT_TRUE(GetRegistryValue(*store, "Window", "Left", v[0]));
    EXPECT_TRUE(GetRegistryValue(*store, "Window", "Top", v[1]));
    EXPECT_TRUE(GetRegistryValue(*store, "Window", "Width", v[2]));
    EXPECT_TRUE(GetRegistryValue(*store, "Window", "Height", v[3]));
    // The stored numbers are 15 times the pixels: left 450, top 600, width 9000 and height 6000.
    EXPECT_EQ(v[0], 30 * 15);
    EXPECT_EQ(v[1], 40 * 15);
    EXPECT_EQ(v[2], 600 * 15);
    EXPECT_EQ(v[3], 400 * 15);
}

TEST_F(MDITest, AMinimisedCloseStoresNoPlace) {
    mdi->show();
    mdi->setWindowState(Qt::WindowMinimized);
    // If the platform did not take the minimised state, the close below would be an ordinary one
    // and the test would show nothing.
    ASSERT_TRUE(mdi->isMinimized());
    EXPECT_TRUE(mdi->close());
    int32_t left = 0;
    EXPECT_FALSE(GetRegistryValue(*store, "Window", "Left", left));
}

TEST_F(MDITest, ExecuteStringsFromASecondStart) {
    const QString set = File("My Set.syx");
    EXPECT_TRUE(mdi->LinkExecute("[LOAD] " + set));
    // A LOAD without a name is accepted though it opens nothing; the unknown marker below is
    // refused, and its file does not open either.
    EXPECT_TRUE(mdi->LinkExecute("[LOAD]"));
    EXPECT_TRUE(mdi->LinkExecute("[ACTIVATE]"));
    EXPECT_FALSE(mdi->LinkExecute("[OPEN] " + set));
    EXPECT_EQ(opened, QStringList{"syx My Set.syx"});
}

TEST_F(MDITest, StatusPanels) {
    mdi->SetPanelText(MDI::PanelRx, "Rx");
    mdi->SetPanelText(MDI::PanelDrag, "Move patch");
    EXPECT_EQ(mdi->PanelText(MDI::PanelRx), "Rx");
    // A panel whose text was not set reads as empty, and the texts of its neighbours do not spill
    // into it.
    EXPECT_EQ(mdi->PanelText(MDI::PanelTx), "");
    EXPECT_EQ(mdi->PanelText(MDI::PanelDrag), "Move patch");
    EXPECT_EQ(mdi->windowTitle(), "Quillmoor - Rigwright");
}

TEST_F(MDITest, WhatTheMidiTransportAsksOfTheWindow) {
    // The window is used through the interface, so the calls below are those a transport can make.
    IMidiHost& host = *mdi;
    host.StatusPanel(MDI::PanelTx, "Tx");
    EXPECT_EQ(mdi->PanelText(MDI::PanelTx), "Tx");

    // Sets up a download in progress by hand. The request must fail without changing the owner,
    // and succeed once the buffer is released.
    FileBuffer = {1, 2};
    BufferState = BufferWebDownload;
    EXPECT_FALSE(host.TakeFileBuffer()) << "a download holds the buffer";
    EXPECT_EQ(BufferState, BufferWebDownload);
    ReleaseFileBuffer();
    EXPECT_TRUE(host.TakeFileBuffer());
    EXPECT_EQ(BufferState, BufferMidiIn);

    // The buffer is still held for MIDI input from the request above. Opening the dump must give
    // it back, idle and empty, or the next user would be refused. The document gets no file name,
    // hence the bare "syx " expected here.
    host.OpenReceivedDump({0xF0, 0x41, 0xF7});
    EXPECT_EQ(opened, QStringList{"syx "}) << "a new set from the dump";
    EXPECT_EQ(BufferState, BufferIdle);
    EXPECT_TRUE(FileBuffer.empty());
}

// What the transport tells of a port that does not open becomes one box each, naming the
// port, once the transport has finished.
TEST_F(MDITest, EachMidiPortReportIsOneBoxNamingThePort) {
    IMidiHost& host = *mdi;
    // The first argument tells the direction: true is the output, false the input.
    const struct {
        std::function<void()> report;
        QString text;
    } cases[] = {
        {[&] { host.MidiPortWontOpen(true, "Unit Out"); },
         "The MIDI output port \"Unit Out\" could not be opened, and nothing can be sent without "
         "an output."},
        {[&] { host.MidiPortWontOpen(false, "Unit In"); },
         "The MIDI input port \"Unit In\" could not be opened, and nothing can be received "
         "without an input."},
        // A port gone, a connection cut, a MIDI system stopped: each in its own words.
        {[&] { host.MidiPortLost(true, "Unit Out", PortLoss::Device); },
         "The MIDI output port is not there any more:\r\n\"Unit Out\"\r\nThe unit was "
         "unplugged or switched off.\r\nThe next send looks for it again."},
        {[&] { host.MidiPortLost(true, "Unit Out", PortLoss::Connection); },
         "The connection from the MIDI output to \"Unit Out\" was cut by another program; the "
         "port is still there.\r\nWhat was being sent did not all reach the unit. The "
         "connection is made again for the next send."},
        {[&] { host.MidiPortLost(false, "Unit In", PortLoss::System); },
         "The MIDI system is not running (its server stopped or ended), so the MIDI input port "
         "\"Unit In\" cannot be reached.\r\nThe next receive connects to it again."},
    };
    for (const auto& c : cases) {
        boxes.clear();
        c.report();
        // Nothing may show during the call itself: the report only leaves the box for the event
        // loop, which runs in the next line.
        EXPECT_TRUE(boxes.isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes, QStringList{c.text});
    }
}

// Each port the sign names is named in the words of the box that told it, and only until
// it is there again (opened, or its device listed once more).
TEST_F(MDITest, TheSignNamesEachPortInTheWordsOfItsBoxUntilItIsThere) {
    IMidiHost& host = *mdi;
    mdi->show();
    const auto* sign = mdi->findChild<StatusPanel*>("MidiPortSign");
    ASSERT_NE(sign, nullptr);
    // Here text is the whole wording of the sign, while box is just a part that must occur
    // somewhere in the boxes shown.
    const struct {
        const char* what;
        std::function<void()> steps;
        QString text; // "" : no sign
        const char* box;
    } cases[] = {
        {"the output stalls", [&] { host.MidiOutputStalled("Unit Out"); },
         "MIDI output port takes no more messages: \"Unit Out\"", "takes no more messages"},
        {"the output will not open, the input is gone",
         [&] {
             // The output is reported first, yet the sign names the input first: its order does
             // not follow that of the reports.
             host.MidiPortWontOpen(true, "Unit Out");
             host.MidiPortLost(false, "Unit In", PortLoss::Device);
         },
         "MIDI input port not there: \"Unit In\"; MIDI output port will not open: \"Unit Out\"",
         "could not be opened"},
        {"the input gone, then listed again",
         [&] {
             host.MidiPortLost(false, "Unit In", PortLoss::Device);
             // The device is listed again without being opened, which is enough to clear the sign.
             // The box for the loss still comes, though the port is back before the event loop has
             // run.
             host.MidiPortBack(false);
         },
         "", "not there any more"},
        {"the output stalled, then open again",
         [&] {
             host.MidiOutputStalled("Unit Out");
             host.MidiPortOpened(true);
         },
         "", "takes no more messages"},
        {"the output's connection cut",
         [&] { host.MidiPortLost(true, "Unit Out", PortLoss::Connection); },
         "MIDI output port's connection cut: \"Unit Out\"", "was cut by another program"},
        {"the output's connection cut, then made again",
         [&] {
             host.MidiPortLost(true, "Unit Out", PortLoss::Connection);
             host.MidiPortOpened(true);
         },
         "", "was cut by another program"},
        {"the MIDI system stopped under both",
         [&] {
             // One cause for both ports, but the sign still gives each port a clause of its own,
             // joined by a semicolon.
             host.MidiPortLost(false, "Unit In", PortLoss::System);
             host.MidiPortLost(true, "Unit Out", PortLoss::System);
         },
         "MIDI system not running: input port \"Unit In\"; MIDI system not running: output port "
         "\"Unit Out\"",
         "MIDI system is not running"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.steps();
        QCoreApplication::processEvents();
        ASSERT_FALSE(boxes.isEmpty());
        // A case may raise more than one box, so they are joined and searched together.
        EXPECT_TRUE(boxes.join(" | ").contains(c.box)) << boxes.join(" | ").toStdString();
        // isHidden() asks about the sign itself; isVisible() would also be false when a parent is
        // not shown.
        EXPECT_EQ(sign->isHidden(), c.text.isEmpty()) << sign->WholeText().toStdString();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(sign->WholeText(), c.text);
        }
        boxes.clear();
        host.MidiPortOpened(true); // clears it for the next case
        host.MidiPortOpened(false);
    }
}

// What start-up finds missing is a lasting sign, never a box: it names the ports, its
// tooltip gives the whole account, and a port leaves it when it opens.
TEST_F(MDITest, MissingPortsAtStartUpAreASignThatGoesAsThePortsOpen) {
    IMidiHost& host = *mdi;
    mdi->show();
    const auto* sign = mdi->findChild<StatusPanel*>("MidiPortSign");
    ASSERT_NE(sign, nullptr);
    EXPECT_TRUE(sign->isHidden()) << "nothing missing yet";
    // Two missing ports share one phrase; when one of them opens, the sign changes to the wording
    // for a single port, as in outOnly.
    const QString both = "MIDI ports not there: input \"Unit In\", output \"Unit Out\"";
    const QString outOnly = "MIDI output port not there: \"Unit Out\"";
    const struct {
        const char* what;
        std::function<void()> steps;
        QString text; // "" : no sign
        QString tip;
    } cases[] = {
        {"no port at all", [&] { host.NoMidiPorts(); },
         "No MIDI port: nothing can be sent or received",
         "No MIDI port was found, so nothing can be sent to the unit or received from it.\n"
         "Once the unit is connected, choose its ports in Tools > Connections."},
        {"no port at all, then an output opens",
         [&] {
             host.NoMidiPorts();
             // With no port found, the sign names none, and one port that opens takes the whole
             // sign away, though no input has opened.
             host.MidiPortOpened(true);
         },
         "", ""},
        {"both chosen ports missing", [&] { host.MidiPortsMissing("Unit In", "Unit Out"); }, both,
         "The MIDI ports chosen in Tools > Connections are not there:\ninput \"Unit In\"\n"
         "output \"Unit Out\"\nThe unit may be switched off or unplugged.\nThe next send or "
         "receive looks for them again."},
        {"both missing, the input opens",
         [&] {
             host.MidiPortsMissing("Unit In", "Unit Out");
             // Opening the input takes just that port out: the sign and its tooltip are worded
             // anew for the output, down to "The next send" in place of "The next send or
             // receive".
             host.MidiPortOpened(false);
         },
         outOnly,
         "The MIDI output port chosen in Tools > Connections is not there:\n\"Unit Out\"\n"
         "The unit may be switched off or unplugged.\nThe next send looks for it again."},
        {"both missing, both open",
         [&] {
             host.MidiPortsMissing("Unit In", "Unit Out");
             host.MidiPortOpened(true);
             host.MidiPortOpened(false);
         },
         "", ""},
        {"the input missing, the output opens",
         [&] {
             // An empty name means that this port is not missing. The output that opens next must
             // therefore leave the sign for the input as it is.
             host.MidiPortsMissing("Unit In", "");
             host.MidiPortOpened(true);
         },
         "MIDI input port not there: \"Unit In\"",
         "The MIDI input port chosen in Tools > Connections is not there:\n\"Unit In\"\n"
         "The unit may be switched off or unplugged.\nThe next receive looks for it again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.steps();
        QCoreApplication::processEvents();
        // Checked after the events have run, since a box left for the event loop would not have
        // shown before.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
        EXPECT_EQ(sign->isHidden(), c.text.isEmpty()); // the status bar shows once start-up ends
        if (!c.text.isEmpty()) {
            EXPECT_EQ(sign->WholeText(), c.text);
            EXPECT_EQ(sign->toolTip(), c.tip);
        }
        host.StatusPanel(MDI::PanelTx, "Tx"); // clears it for the next case
        host.StatusPanel(MDI::PanelRx, "Rx");
    }
}
