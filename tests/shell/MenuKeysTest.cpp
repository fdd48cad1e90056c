// Every command reached from the keyboard, as the user does it: a shortcut key, or Alt
// and the menu's mnemonic followed by the item's.

#include <deque>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "TestPrint.h"
#include "midi/MidiTransport.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindow.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

using namespace rw;

namespace {

// Stands in for the browser. QDesktopServices calls Open by its name through the meta-object, so
// the class needs Q_OBJECT, the slot must keep its name and its QUrl argument, and the .moc file
// is included at the end.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QStringList opened;
  public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

// Activate is not overridden, so window activation adds nothing to calls and a route's effect
// holds just what its command did.
class Librarian : public QWidget, public IDocumentWindow {
  public:
    explicit Librarian(QStringList& calls) : calls_(calls) {}
    FormKind Kind() const override { return FormKind::Librarian; }
    bool SaveFile(bool saveAs) override {
        calls_ << (saveAs ? "SaveFile(True)" : "SaveFile()");
        return true;
    }
    void ConvertTo(int16_t model) override { calls_ << QString("ConvertTo %1").arg(model); }
    void TransmitFile() override { calls_ << "TransmitFile"; }

  private:
    QStringList& calls_;
};

// The default modifier lets a plain key be written as braces around the key alone.
struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Holds one main window, with the global hooks replaced for the length of a test. Boxes, new
// documents, dialogs and calls on the child window go to one list, calls; opened addresses go to
// urls.
class MenuKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = std::make_unique<RegistryStore>(dir.filePath("Rigwright.conf"));
        mdi = std::make_unique<MDI>(*store);
        DocumentWindows().Syx = [this](const QString&, const QString&, const std::vector<uint8_t>*,
                                       bool,
                                       bool) { calls << QString("New %1").arg(NewFileModel); };
        previous = SetMessageHandler([this](const Message& m) {
            // Keeps the first line of the text, so About gives "box Rigwright" without its version
            // line.
            calls << "box " + m.text.section("\r\n", 0, 0);
            // Cancel ends the busy question after one box, where Retry would bring it up again.
            return MsgAnswer::Cancel;
        });
        keptHelp = HelpFolder();
        SetHelpFolder(dir.filePath("no-help"));
        // Sends https addresses to urls.Open instead of the browser, which is why HomePage below
        // needs that scheme.
        QDesktopServices::setUrlHandler("https", &urls, "Open");
        Settings.HomePage = "https://home.example/";

        // A GT-6 set is active and an input port is chosen, so every item is enabled;
        // the shared buffer is busy, so Load asks its question.
        mdi->Area()->addSubWindow(new Librarian(calls))->show();
        mdi->Midi().Settings().MidiInPortID = 0;
        Librarian probe(calls);
        mdi->CheckFileMenus(&probe, 6);
        BufferState = BufferWebDownload;
        mdi->resize(800, 600);
        mdi->show();
        QApplication::setActiveWindow(mdi.get());
        // Shortcuts need an active window. If this fails the test body is skipped, but TearDown
        // still runs and undoes the hooks.
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
    }
    void TearDown() override {
        // The handler points at urls, a member, so it has to be removed before the fixture goes.
        QDesktopServices::unsetUrlHandler("https");
        SetHelpFolder(keptHelp);
        SetMessageHandler(previous);
        BufferState = BufferIdle;
        mdi.reset();
        DocumentWindows() = {};
    }
    // The first stroke goes to the main window, each further one to the menu it opened.
    void Press(const QList<KeyStroke>& strokes) {
        // A dialog of the command before may have left the window inactive.
        QApplication::setActiveWindow(mdi.get());
        // A failed ASSERT leaves just this function; the caller goes on, and its trigger count
        // then fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
        for (qsizetype i = 0; i < strokes.size(); ++i) {
            // Looked up again for each stroke, because a stroke can open a further menu. For "File
            // New 3", Alt+F goes to the focus widget, N to the File menu and 3 to the submenu that
            // N opened.
            QWidget* target =
                i == 0 ? QApplication::focusWidget() : QApplication::activePopupWidget();
            // Nothing may have the focus, or the stroke before may have opened no menu; the main
            // window then takes the key.
            if (!target) target = mdi.get();
            QTest::keyClick(target, strokes[i].key, strokes[i].modifiers);
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<RegistryStore> store;
    std::unique_ptr<MDI> mdi;
    QStringList calls;
    MessageHandler previous;
    QString keptHelp;
    UrlRecorder urls;
};

struct Route {
    const char* name;
    QList<KeyStroke> strokes;
    // A pointer to member, because the table is built before a main window exists; the test
    // applies it to mdi->Menus().
    QAction* MainMenus::*item;
    QStringList effect; // what the command did, when it shows
};

const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier, Alt = Qt::AltModifier;

// The rows run in this order on one main window. File Close has to stay last: it closes the set
// that the Save, Send and Convert rows act on. Rows with an empty effect must leave calls empty
// and are otherwise checked by their trigger count; the home page also shows in urls after the
// loop.
const QList<Route> Routes = {
    {"F3", {{Qt::Key_F3}}, &MainMenus::mnuNewGT3, {"New 3"}},
    {"F5", {{Qt::Key_F5}}, &MainMenus::mnuNewGT5, {"New 5"}},
    {"F6", {{Qt::Key_F6}}, &MainMenus::mnuNewGT6, {"New 6"}},
    {"Ctrl+O", {{Qt::Key_O, Ctrl}}, &MainMenus::mnuFileOpen, {"dialog Open file..."}},
    {"Ctrl+S", {{Qt::Key_S, Ctrl}}, &MainMenus::mnuFileSave, {"SaveFile()"}},
    {"Ctrl+L",
     {{Qt::Key_L, Ctrl}},
     &MainMenus::mnuBulkRx,
     {"box System is busy, try MIDI input again?"}},
    {"Ctrl+T", {{Qt::Key_T, Ctrl}}, &MainMenus::mnuSendToGT, {"TransmitFile"}},
    {"File New 3", {{Qt::Key_F, Alt}, {Qt::Key_N}, {Qt::Key_3}}, &MainMenus::mnuNewGT3, {"New 3"}},
    {"File New 5", {{Qt::Key_F, Alt}, {Qt::Key_N}, {Qt::Key_5}}, &MainMenus::mnuNewGT5, {"New 5"}},
    {"File New 6", {{Qt::Key_F, Alt}, {Qt::Key_N}, {Qt::Key_6}}, &MainMenus::mnuNewGT6, {"New 6"}},
    {"File Open",
     {{Qt::Key_F, Alt}, {Qt::Key_O}},
     &MainMenus::mnuFileOpen,
     {"dialog Open file..."}},
    {"File Save", {{Qt::Key_F, Alt}, {Qt::Key_S}}, &MainMenus::mnuFileSave, {"SaveFile()"}},
    {"File Save As",
     {{Qt::Key_F, Alt}, {Qt::Key_A}},
     &MainMenus::mnuFileSaveAs,
     {"SaveFile(True)"}},
    {"File Load",
     {{Qt::Key_F, Alt}, {Qt::Key_L}},
     &MainMenus::mnuBulkRx,
     {"box System is busy, try MIDI input again?"}},
    {"File Send to", {{Qt::Key_F, Alt}, {Qt::Key_T}}, &MainMenus::mnuSendToGT, {"TransmitFile"}},
    {"Web home page", {{Qt::Key_B, Alt}, {Qt::Key_Q}}, &MainMenus::mnuWebGT3, {}},
    {"Web Open Page", {{Qt::Key_B, Alt}, {Qt::Key_O}}, &MainMenus::mnuWebOpen, {}},
    {"Tools About PlugIns", {{Qt::Key_T, Alt}, {Qt::Key_A}}, &MainMenus::mnuToolsAbout, {}},
    {"Tools Convert 3",
     {{Qt::Key_T, Alt}, {Qt::Key_F}, {Qt::Key_3}},
     &MainMenus::mnuConvertToGT3,
     {"ConvertTo 3"}},
    {"Tools Convert 5",
     {{Qt::Key_T, Alt}, {Qt::Key_F}, {Qt::Key_5}},
     &MainMenus::mnuConvertToGT5,
     {"ConvertTo 5"}},
    {"Tools Connections", {{Qt::Key_T, Alt}, {Qt::Key_C}}, &MainMenus::mnuConnections, {}},
    {"Tools Options", {{Qt::Key_T, Alt}, {Qt::Key_O}}, &MainMenus::mnuOptions, {"dialog Options"}},
    {"Window Cascade", {{Qt::Key_W, Alt}, {Qt::Key_C}}, &MainMenus::mnuWindowCascade, {}},
    {"Window Tile", {{Qt::Key_W, Alt}, {Qt::Key_T}}, &MainMenus::mnuWindowTile, {}},
    {"Help Contents",
     {{Qt::Key_H, Alt}, {Qt::Key_C}},
     &MainMenus::mnuHelpContents,
     {"box Unable to display Help Contents."}},
    {"Help What's this", {{Qt::Key_H, Alt}, {Qt::Key_W}}, &MainMenus::mnuWhatsThis, {}},
    {"Help About", {{Qt::Key_H, Alt}, {Qt::Key_A}}, &MainMenus::mnuHelpABout, {"box Rigwright"}},
    {"File Close", {{Qt::Key_F, Alt}, {Qt::Key_C}}, &MainMenus::mnuFileClose, {}},
};

TEST_F(MenuKeysTest, EveryCommandByItsShortcutOrMnemonic) {
    for (const Route& r : Routes) {
        QAction* item = mdi->Menus().*r.item;
        // Made anew for each row before the keys are sent, so the count starts at zero.
        QSignalSpy triggered(item, &QAction::triggered);
        calls.clear();
        // Set before the keys are sent, since a modal dialog would keep Press from returning until
        // something closes it. The Open and Options rows get their effect from here.
        WhenShown<QDialog>([this](QDialog& d) {
            calls << "dialog " + d.windowTitle();
            d.reject();
        });
        Press(r.strokes);
        // Ends the watch for a row that showed no dialog, so that it does not carry over into the
        // next.
        StopDialogWatches();
        // Undoes the "Help What's this" row; outside that mode the call does nothing.
        QWhatsThis::leaveWhatsThisMode();
        // A menu left open by a stroke that matched no item could take the next row's keys.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        EXPECT_EQ(triggered.count(), 1) << r.name;
        EXPECT_EQ(calls, r.effect) << r.name;
    }
    // One address in the whole run: the home page row opened it, and Web Open Page added none.
    EXPECT_EQ(urls.opened, QStringList{"https://home.example/"});
    EXPECT_TRUE(mdi->Area()->subWindowList().isEmpty()) << "File Close closed the set";
}

TEST_F(MenuKeysTest, ExitByCtrlXAndByItsMnemonic) {
    for (const QList<KeyStroke>& strokes :
         {QList<KeyStroke>{{Qt::Key_X, Ctrl}}, QList<KeyStroke>{{Qt::Key_F, Alt}, {Qt::Key_X}}}) {
        // The first exit hides the window, so the second round has to show and activate it again;
        // the MDI object itself lives on until TearDown.
        mdi->show();
        QApplication::setActiveWindow(mdi.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(mdi.get()));
        QSignalSpy triggered(mdi->Menus().mnuFileExit, &QAction::triggered);
        Press(strokes);
        EXPECT_EQ(triggered.count(), 1);
        EXPECT_FALSE(mdi->isVisible());
    }
}

} // namespace

#include "MenuKeysTest.moc"
