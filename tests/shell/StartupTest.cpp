/*
 * Runs the whole start-up through Main and looks at what it leaves: the result, the main window,
 * the settings, the boxes shown and the favourites file. The fixture puts every path into a new
 * temporary folder and notes message boxes instead of showing them. A test first provides the
 * model data and whatever should be stored already, then calls Main with a Program object, and
 * closes the main window, if there is one, before that object goes. Several tests start the
 * program more than once in the same folder, so they clear or rewrite what the run before left
 * there.
 */
#include "shell/Startup.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "ModelDataFiles.h"
#include "TestPrint.h"
#include "midi/MidiTransport.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/MDI.h"
#include "shell/MainMenus.h"
#include "shell/PathHelpers.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/WindowLimits.h"
#include "webcore/WebLinksFile.h"

using namespace rw;

namespace {

// The message handler, the document hooks and the program folder are process-wide and refer to
// this fixture or to locals of a test. TearDown resets all three so that nothing calls into
// objects that are gone.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        options.programFolder = dir.filePath("program");
        options.dataFolder = dir.filePath("data");
        options.settingsFile = dir.filePath("config/Rigwright.conf");
        // The temporary path makes the name unique, so a start here doesn't meet another running
        // instance with the same name.
        options.instanceName = dir.filePath("Rigwright|DDE");
        // Only the program folder is made here. The data folder is left to start-up, which the
        // test of a normal start relies on when it looks for Plugins.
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
    // Passing false for one flag leaves that file out. QFile::copy doesn't overwrite, so a second
    // call needs an emptied folder. As in other helpers, a failed ASSERT_TRUE returns from here
    // and not from the test.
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
        // The first round leaves DO356.ui behind. Without this the second round, which must lack
        // that file, would find it.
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
        // The splash is a top-level window too, so this also shows that it doesn't stay up after a
        // failed start.
        for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(StartupTest, ANormalStartShowsTheMainWindowWithTheCommandLineFileOpen) {
    ProvideModelData();
    QStringList opened;
    bool shownSeen = false;
    // The hook takes the place of the code that opens a set and only notes the name, so one byte
    // is enough as the file's content.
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
    // This runs inside Main. The order can only be checked here: once Main has returned, the file
    // is open and the window visible whichever came first.
    options.shown = [&](MDI& mdi) {
        shownSeen = true;
        EXPECT_EQ(opened, QStringList{set}) << "the file opened before the window showed";
        EXPECT_TRUE(mdi.isVisible());
        EXPECT_TRUE(mdi.statusBar()->isVisible());
    };

    Program program;
    ASSERT_EQ(Main(options, program), StartupResult::Running);
    // Without this check, a start that never called the shown hook would skip the tests in it and
    // still pass.
    EXPECT_TRUE(shownSeen);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QFileInfo(options.dataFolder + "/Plugins").isDir());
    EXPECT_TRUE(program.mainWindow->IsInstanceServerListening());
    // With nothing stored: the design place, grown to show a GT-6 set window whole
    // (11970 twips inside its frame), within the screen.
    const QRect place(program.mainWindow->pos(), program.mainWindow->size());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(place)) << place.width() << "x" << place.height();
    // At 15 twips to a pixel, 11970 twips are 798 pixels, and 4 more go to the frame. On a screen
    // 800 pixels wide the limit is the screen, so 800 is enough there and 802 is not asked for.
    EXPECT_GE(place.width(), std::min(screen.width(), 798 + 4));
    EXPECT_GE(place.height(), 384);
    int32_t n = 0;
    std::string defaultValue;
    // An empty name asks for the key's default value. It is there, so the key was made, while the
    // next check shows that no port number was stored along with it.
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

// A start on a machine without the unit says so without a box: a lasting sign in the
// status bar names what is missing, with the whole account in its tooltip, and the window
// answers keys at once; the first command that needs the missing port says it in a box.
TEST_F(StartupTest, MissingMidiPortsAreASignInTheStatusBarNotABox) {
    ProvideModelData();
    const struct {
        const char* what;
        QString input, output; // the stored port names; "" : none stored
        QString sign;          // how the sign begins
        QStringList tipHas;
    } cases[] = {
        {"no MIDI port at all",
         "",
         "",
         "No MIDI port",
         {"No MIDI port was found", "Tools > Connections"}},
        {"the unit's ports chosen, the unit off",
         "Unit In",
         "Unit Out",
         "MIDI ports not there: input \"Unit In\", output \"Unit Out\"",
         {"Tools > Connections are not there", "\"Unit In\"", "\"Unit Out\"", "switched off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A settings file from the round before would bring its ports into this one.
        QFile::remove(options.settingsFile);
        if (!c.input.isEmpty()) {
            // The store lives only in this block, so it is closed before Main opens the same file.
            RegistryStore store(options.settingsFile);
            for (const char* key : {"Input", "Output"}) CreateRegistryKey(store, key);
            // The number 0 can belong to a real port of the machine. Start-up must therefore go by
            // the name stored beside it, or it would open whichever port comes first.
            SetRegistryValue(store, "Input", "Port ID", 0);
            SetRegistryValue(store, "Input", "Port Name", c.input.toStdString(), false);
            SetRegistryValue(store, "Output", "Port ID", 0);
            SetRegistryValue(store, "Output", "Port Name", c.output.toStdString(), false);
        }
        QStringList opened;
        // The hook refers to the list of this round, so it has to be set anew each time; the list
        // of the round before no longer exists.
        DocumentWindows().Syx = [&](const QString&, const QString&, const std::vector<uint8_t>*,
                                    bool, bool) { opened << "new set"; };
        boxes.clear();
        Program program;
        ASSERT_EQ(Main(options, program), StartupResult::Running);
        MDI& mdi = *program.mainWindow;
        // With nothing stored, an output that is chosen all the same means the machine has a port,
        // and the sign can't be expected. GTEST_SKIP returns from the whole test, so the second
        // case isn't run then either.
        if (c.input.isEmpty() && mdi.Midi().Settings().MidiOutPortID != NoMidiPort)
            GTEST_SKIP() << "this machine has a MIDI port";
        // A box that start-up had put off until the event loop runs would appear here, before the
        // check that there is none.
        QCoreApplication::processEvents();
        // The text after << is evaluated only when the check fails, so front() is read only if
        // there is a box.
        EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const auto* sign = mdi.statusBar()->findChild<QLabel*>("MidiPortSign");
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(sign->isVisible());
        // At most 20 characters are compared. "No MIDI port" is shorter and counts in full; the
        // other sign is checked as far as "MIDI ports not there", and the port names are looked
        // for in the tooltip.
        EXPECT_TRUE(sign->text().startsWith(c.sign.left(20))) << sign->text().toStdString();
        for (const QString& part : c.tipHas)
            EXPECT_TRUE(sign->toolTip().contains(part)) << sign->toolTip().toStdString();
        // A key reaches the window at once: F6 makes a new GT-6 set.
        QTest::keyClick(&mdi, Qt::Key_F6);
        EXPECT_EQ(opened, QStringList{"new set"});

        // Load needs the input: it says it is not there, in one box.
        if (mdi.Menus().mnuBulkRx->isEnabled()) {
            mdi.Menus().mnuBulkRx->trigger();
            QCoreApplication::processEvents();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text.contains("\"" + c.input + "\""))
                << boxes[0].text.toStdString();
        }
        EXPECT_TRUE(sign->isVisible()) << "no port opened: the sign stays";
        mdi.close();
    }
}

// The first-run size shows a GT-6 set window whole. Windows of that width, as they open
// and after Window > Cascade, keep their caption buttons (the right end of the caption)
// in the workspace's view and uncovered, also once the vertical scroll bar shows.
TEST_F(StartupTest, AtTheFirstRunSizeTheCaptionButtonsOfSetWindowsStayInSight) {
    ProvideModelData();
    for (const int count : {3, 8}) {
        SCOPED_TRACE(testing::Message() << count << " sets");
        Program program;
        ASSERT_EQ(Main(options, program), StartupResult::Running);
        MDI& mdi = *program.mainWindow;
        // As on a screen that holds it (the offscreen one is 800 pixels wide).
        mdi.resize(ShowsLargestSetWindow(mdi));
        QMdiArea& area = *mdi.Area();
        QList<QMdiSubWindow*> frames;
        for (int n = 0; n < count; ++n) {
            // A plain widget will do as the content, since the checks look only at the geometry
            // and stacking of the frames.
            auto* set = new QWidget;
            set->setWindowTitle(QString("Set %1").arg(n + 1));
            QMdiSubWindow* frame = area.addSubWindow(set);
            // A GT-6 set window: 11970 twips wide, its height between the design height
            // and the model's largest.
            HoldWindowLimits(*frame, {{TwipsToPixelsX(11970), TwipsToPixelsY(4950)},
                                      {TwipsToPixelsX(11970), TwipsToPixelsY(8000)}});
            frame->show();
            frames.append(frame);
            // Events run after each window, so its place is settled before the next one is added.
            QCoreApplication::processEvents();
        }
        const int caption =
            frames[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frames[0]);
        const auto check = [&](const char* when) {
            // Layout changes that are still waiting go first, because the view gets narrower once
            // the scroll bar shows.
            QCoreApplication::processEvents();
            const QRect view = area.viewport()->rect();
            // This order runs from the bottom window to the top one, so only the windows after
            // index i can cover window i.
            const QList<QMdiSubWindow*> stack = area.subWindowList(QMdiArea::StackingOrder);
            for (qsizetype i = 0; i < stack.size(); ++i) {
                const QRect frame = stack[i]->geometry();
                // The buttons are taken as three squares of the caption's height at its right end.
                // QRect::right() is one less than left plus width, hence the + 1: a frame at 0,
                // 798 wide, with a caption of 20 gives 798 - 60 = 738 as the left edge, and the
                // area covers 738 to 797.
                const QRect buttons(frame.right() + 1 - 3 * caption, frame.top(), 3 * caption,
                                    caption);
                const std::string what = when + (" " + stack[i]->widget()->windowTitle() +
                                                 QString(" at %1,%2").arg(frame.x()).arg(frame.y()))
                                                    .toStdString();
                EXPECT_TRUE(view.contains(buttons))
                    << what << " in a view of " << view.width() << " x " << view.height();
                for (qsizetype above = i + 1; above < stack.size(); ++above)
                    EXPECT_FALSE(stack[above]->geometry().intersects(buttons))
                        << what << ": covered by "
                        << stack[above]->widget()->windowTitle().toStdString();
            }
        };
        check("opened:");
        mdi.Menus().mnuWindowCascade->trigger();
        check("cascaded:");
        // The cascade ends with the window that was in front; the others keep their order.
        area.setActiveSubWindow(frames[0]);
        mdi.Menus().mnuWindowCascade->trigger();
        check("cascaded again:");
        EXPECT_EQ(area.activeSubWindow(), frames[0]);
        for (QMdiSubWindow* frame : frames) frame->close();
        mdi.close();
    }
}

TEST_F(StartupTest, AStoredPlaceIsAppliedAndKeptOnScreen) {
    ProvideModelData();
    {
        RegistryStore store(options.settingsFile);
        CreateRegistryKey(store, "Window");
        // At 15 twips to a pixel these are a width of 600 and a left edge of 100. Top and Height
        // are left out on purpose, so the start has to fill them in.
        SetRegistryValue(store, "Window", "Width", 9000);
        SetRegistryValue(store, "Window", "Left", 1500);
    }
    {
        Program program;
        ASSERT_EQ(Main(options, program), StartupResult::Running);
        const QRect place(program.mainWindow->pos(), program.mainWindow->size());
        EXPECT_EQ(place.topLeft(), QPoint(100, 30)) << "only those stored";
        // The width stays at 600 although a first start would make the window wide enough for a
        // whole set.
        EXPECT_EQ(place.width(), 600) << "a stored width is kept";
        EXPECT_GE(place.height(), 384);
        program.mainWindow->close();
    }
    {
        // These values are stored only after the first program has closed, so nothing it writes
        // can replace them.
        RegistryStore store(options.settingsFile);
        SetRegistryValue(store, "Window", "Left", 15 * 50000);
        SetRegistryValue(store, "Window", "Top", 15 * 40000);
    }
    Program program;
    ASSERT_EQ(Main(options, program), StartupResult::Running);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Only the top left corner has to be on the screen here. The stored place is 50000 pixels to
    // the right and 40000 down.
    EXPECT_TRUE(screen.contains(program.mainWindow->geometry().topLeft()))
        << "a place on no screen comes back onto one";
    program.mainWindow->close();
}

namespace {

// Encodes a list of one. The test below strings such results together and has them read as one
// file, which works because the file is a plain row of records.
std::vector<uint8_t> FavouriteRecord(const std::string& name, const std::string& url,
                                     int32_t filter) {
    return EncodeWebLinks({{name, url, filter}});
}

QByteArray QBytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

// A file that can't be opened gives no bytes, the same as an empty one.
std::vector<uint8_t> FileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return {all.begin(), all.end()};
}

} // namespace

TEST_F(StartupTest, NoFavouriteIsLostToAFileThatCouldNotBeReadWhole) {
    ProvideModelData();
    const std::vector<std::string> names{"Alpha site", "Bravo", "Charlie", "Delta", "Echo"};
    std::vector<uint8_t> five;
    // Holds the offset of each record, counted from 0: starts[1] is where the second begins, and
    // starts[2] is also the length of the first two together.
    std::vector<std::size_t> starts;
    for (const std::string& n : names) {
        starts.push_back(five.size());
        const auto r = FavouriteRecord(n, "http://" + n.substr(0, 1) + ".example/", 3);
        five.insert(five.end(), r.begin(), r.end());
    }
    std::vector<uint8_t> flipped = five;
    // The length is stored low byte first, so its fourth byte holds the sign. With that length
    // lost, the start of the next record can't be found either, which is why only one favourite is
    // read.
    flipped[starts[1] + 3] ^= 0x80; // record 2's name length turns negative
    std::vector<uint8_t> cut = five;
    // Two bytes are missing from the fifth record only, so the four before it must still be read.
    cut.resize(cut.size() - 2);
    std::vector<cWebFav> many;
    // Each entry has 245 characters of text plus twice the digits of its number, so the texts
    // alone come to about 1.6 million bytes. The filters run from 0 to 7.
    for (int i = 0; i < 6361; ++i)
        many.push_back({"Favourite number " + std::to_string(i) + std::string(200, 'n'),
                        "http://sets.example/page" + std::to_string(i) + ".htm", i % 8});
    std::vector<uint8_t> zeros(five.begin(), five.begin() + std::ptrdiff_t(starts[2]));
    // Zeros could pass for records with empty texts. They must count as damage and not turn up as
    // blank favourites.
    zeros.resize(zeros.size() + 4096, 0);
    // These records are long but whole: length alone is no damage, so both are read and no box
    // comes up.
    const std::vector<cWebFav> longTexts{
        {std::string(5000, 'N'), "http://a.example/", 1},
        {"Long address", "http://b.example/" + std::string(9000, 'u'), 2}};

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::size_t read; // favourites the list shows after start-up
        bool told;        // the user is told and the old file kept aside
    };
    const std::vector<Case> cases{
        {"a length byte flipped in record 2", flipped, 1, true},
        {"a record cut short at the end", cut, 4, true},
        {"two good entries and 4 KB of zeros", zeros, 2, true},
        {"a 5,000-byte name and a 9,000-byte address", EncodeWebLinks(longTexts), 2, false},
        {"a 1.5 MB file", EncodeWebLinks(many), many.size(), false},
    };
    ASSERT_GT(EncodeWebLinks(many).size(), 1500000u);
    const QString path = options.dataFolder + "/weblinks.dat";
    const cWebFav added{"Added", "http://added.example/", 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This also removes the .old file of the round before, so the checks for it at the end
        // speak of this round alone.
        QDir(options.dataFolder).removeRecursively();
        QDir().mkpath(options.dataFolder);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QBytes(c.file));
        f.close();
        boxes.clear();

        Program program;
        ASSERT_EQ(Main(options, program), StartupResult::Running);
        // This is a copy, because the global list gets another entry further down and the list as
        // first shown is still needed.
        const std::vector<cWebFav> shown = WebFavourites;
        EXPECT_EQ(shown.size(), c.read);
        const QString kept = path + ".old";
        if (c.told) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].text.startsWith("The web favourites file could not be read whole"))
                << boxes[0].text.toStdString();
            EXPECT_TRUE(boxes[0].text.contains(path));
            EXPECT_TRUE(boxes[0].text.endsWith(kept)) << "says where the old file goes";
        } else {
            EXPECT_TRUE(boxes.empty());
            // For a whole file the list must match the decoder's result entry by entry; for a
            // damaged one only the number is checked.
            EXPECT_EQ(shown, DecodeWebLinks(c.file).favourites);
        }

        // An Add, then File > Exit.
        WebFavourites.push_back(added);
        // The entry was put straight into the list, so the mark that the list has changed must be
        // set by hand before the window closes.
        WebLinksChanged = true;
        program.mainWindow->close();

        // The new file holds the favourites that could be read and the added one. What could not
        // be read lives on only in the .old file.
        std::vector<cWebFav> expected = shown;
        expected.push_back(added);
        const DecodedWebLinks saved = DecodeWebLinks(FileBytes(path));
        EXPECT_FALSE(saved.damaged);
        EXPECT_EQ(saved.favourites, expected);
        if (c.told)
            EXPECT_EQ(FileBytes(kept), c.file) << "the old file is kept whole beside it";
        else
            EXPECT_FALSE(QFile::exists(kept));
    }
}

// A favourites file that a save at the end could not write is said at start, with the
// reason, while the user can still act; one that can be written is not.
TEST_F(StartupTest, AFavouritesFileThatCantBeWrittenIsToldAtStart) {
    ProvideModelData();
    const QString path = options.dataFolder + "/weblinks.dat";
    // A folder with the file's name can't be opened for writing by any user, root included, so the
    // test doesn't depend on who runs it.
    QDir().mkpath(path);
    {
        Program program;
        ASSERT_EQ(Main(options, program), StartupResult::Running);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(path)) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains("(Is a directory)")) << boxes[0].text.toStdString();
        program.mainWindow->close();
    }
    // Now there is nothing at that path. A file that doesn't exist yet counts as one that can be
    // written, so the second start must stay silent.
    QDir(path).removeRecursively();
    boxes.clear();
    Program program;
    ASSERT_EQ(Main(options, program), StartupResult::Running);
    EXPECT_TRUE(boxes.empty());
    program.mainWindow->close();
}
