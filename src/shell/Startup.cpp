#include "shell/Startup.h"

#include <functional>

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>

#include "midi/MidiTransport.h"
#include "patchdata/ModelData.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "platform/SingleInstance.h"
#include "shell/FileBuffer.h"
#include "shell/HandOverWait.h"
#include "shell/LinkExecute.h"
#include "shell/MDI.h"
#include "shell/PathHelpers.h"
#include "shell/PlugInHooks.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/SplashForm.h"
#include "shell/TemporaryArchives.h"
#include "shell/WindowPlace.h"
#include "webcore/WebLinksFile.h"

#include <QGuiApplication>
#include <QScreen>

namespace rw {

Program::Program() = default;
Program::~Program() = default;
Program::Program(Program&&) noexcept = default;
Program& Program::operator=(Program&&) noexcept = default;

namespace {

constexpr int WebHelpTopic = 2015;
// The pause before a launch hands over again to a program that took the socket first.
constexpr int InstanceRoundPauseMs = 50;

// A launch hands over to the running instance, or becomes it by taking the instance socket
// before it does anything else; a launch that finds the socket taken hands over to the
// instance that took it. So of two launches at the same moment one runs and the other
// hands over, and while an instance is there a launch never runs beside it: it waits,
// telling the user after a while, for as long as the instance does not take its
// hand-over. handedOver (or the user gave up waiting: the launch ends just the same), or
// the server holding the socket (none when it can't be had: the launch runs on its own).
struct Instance {
    bool handedOver = false;
    std::unique_ptr<InstanceServer> server;
    bool notOwn = false; // the socket or its folder is not the user's: nothing was sent
};

Instance HandOverOrClaim(const QStringList& executeStrings, const QString& name) {
    HandOverWait wait;
    for (;;) {
        switch (HandOverToRunningInstance(executeStrings, name, std::ref(wait))) {
        case HandOverResult::Accepted:
        case HandOverResult::GaveUp: // the launch ends all the same
            return {true, nullptr};
        case HandOverResult::Refused: // the socket is held by something else
            return {};
        case HandOverResult::NotOwn:
            return {false, nullptr, true};
        case HandOverResult::NoInstance:
        case HandOverResult::Lost:
            break;
        }
        auto server = std::make_unique<InstanceServer>(
            [](const QString& s) { return ParseLinkExecute(s).kind != LinkCommand::Refused; });
        switch (server->ClaimName(name)) {
        case InstanceServer::Claim::Mine:
            return {false, std::move(server)};
        case InstanceServer::Claim::Failed:
            return {};
        case InstanceServer::Claim::Taken:
            break;
        }
        if (!wait(-1, 0, InstanceRoundPauseMs)) return {true, nullptr};
    }
}

QString DataFolder(const StartupOptions& options) {
    if (!options.dataFolder.isEmpty()) return options.dataFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

void ApplyWindowPlace(MDI& window, RegistryStore& store) {
    const WindowPlace stored = ReadWindowPlace(store);
    QRect place = PlaceInPixels(stored, TwipsPerPixelX(), TwipsPerPixelY());
    const QList<QRect> screens = ScreenAreas();
    if (!screens.isEmpty())
        place = FirstRunPlace(stored, place, ShowsLargestSetWindow(window), screens.first());
    const QRect onScreen = KeepOnScreen(place, screens);
    window.move(onScreen.topLeft());
    window.resize(onScreen.size());
}

// A file that could not be read whole keeps the favourites before the damage; the user
// is told, and the file is kept aside before the favourites are next saved.
void ReadWebFavourites() {
    if (LoadWebLinks(WebLinksPath)) return;
    std::string why;
    WebLinksBackupPath = BackupPathFor(WebLinksPath, why);
    ShowMessage({QString::fromStdString(UnreadWebLinksText(WebLinksPath, WebFavourites.size(),
                                                           WebLinksBackupPath, why)),
                 MsgIcon::Exclamation, MsgButtons::Ok, WebHelpTopic});
}

// Said at start, so that the user can free the file before favourites are added in
// vain: a save at the end would fail the same way.
void TellIfWebFavouritesCantBeSaved() {
    const std::string why = WhyWebLinksCantBeSaved(WebLinksPath);
    if (why.empty()) return;
    ShowMessage({"The web favourites file\r\n" + QString::fromStdString(WebLinksPath) +
                     "\r\ncan't be written (" + QString::fromStdString(why) +
                     "): favourites added or removed will last for this session only, unless "
                     "the file can be written when the program ends.",
                 MsgIcon::Exclamation, MsgButtons::Ok, WebHelpTopic});
}

} // namespace

QSize ShowsLargestSetWindow(MDI& window) {
    QMdiSubWindow probe;
    const QStyle* style = probe.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &probe);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &probe);
    const int areaFrame = 2 * window.Area()->frameWidth();
    const int scrollBar = window.Area()->verticalScrollBar()->sizeHint().width();
    return {TwipsToPixelsX(11970) + 2 * border + areaFrame + scrollBar,
            TwipsToPixelsY(4950) + title + border + areaFrame +
                window.menuBar()->sizeHint().height() + window.statusBar()->sizeHint().height()};
}

QStringList FileArguments(const QStringList& arguments) {
    QStringList files;
    for (const QString& argument : arguments)
        if (!argument.isEmpty()) files.append(argument);
    return files;
}

StartupResult Main(const StartupOptions& options, Program& program) {
    SplashForm splash;
    const auto step = [&](const QString& text) {
        if (options.status) options.status(text);
        splash.SetStatus(text);
    };
    const QStringList files = FileArguments(options.arguments);
    QString noFolder, elsewhere;
    const QString instanceName = options.instanceName.isEmpty()
                                     ? InstanceSocketName(&noFolder, &elsewhere)
                                     : options.instanceName;
    // Without a folder of the user's own for the socket, a second program could run
    // beside this one unnoticed, or another user's take the hand-overs.
    if (instanceName.isEmpty()) {
        ShowMessage({"Rigwright can't tell whether it is running already: it has no folder of "
                     "your own for the running instance's socket.\r\n" +
                         noFolder +
                         "\r\nRemove that folder, or set XDG_RUNTIME_DIR to a folder only you "
                         "can use, and start Rigwright again.",
                     MsgIcon::Critical, MsgButtons::Ok, 0});
        return StartupResult::Failed;
    }

    // A second start hands over and ends without a window. The running program has a
    // working folder of its own, so a relative name goes as the file it names here.
    QStringList handedOver;
    for (const QString& file : files)
        handedOver.append(QDir::isAbsolutePath(file) ? file
                                                     : QDir::current().absoluteFilePath(file));
    Instance instance = HandOverOrClaim(HandOverStrings(handedOver, MaxExecuteBytes), instanceName);
    if (instance.handedOver) return StartupResult::HandedOver;
    // Another user could take the files of the next launches, or see where they are.
    if (instance.notOwn) {
        const QString fault = InstanceFolderFault(instanceName);
        ShowMessage({"Rigwright runs on its own: the program on its socket\r\n" + instanceName +
                         "\r\nis not one of yours, or the folder is not yours alone, so your "
                         "files were not handed to it." +
                         (fault.isEmpty() ? QString() : "\r\n" + fault),
                     MsgIcon::Exclamation, MsgButtons::Ok, 0});
    } else if (!elsewhere.isEmpty())
        ShowMessage(
            {"Rigwright keeps its running instance's socket in another folder:\r\n" + elsewhere,
             MsgIcon::Information, MsgButtons::Ok, 0});

    if (!options.programFolder.isEmpty()) SetProgramFolder(options.programFolder);
    if (FileExists("backimage.jpg", "", FileAttrNormal))
        splash.SetBackImage(QPixmap(FullPath("backimage.jpg")));
    splash.ShowBackImage();
    splash.show();
    splash.repaint();

    // The per-user folder for plug-ins and web favourites; plug-in discovery finds no
    // folder when it can't be made.
    QDir().mkpath(FullPath("Plugins", DataFolder(options)));

    step("Initialising data...");
    RemoveLeftoverTemporaryArchives();
    BufferState = BufferIdle;
    WebFavourites.clear();
    WebLinksChanged = false;
    WebLinksBackupPath.clear();
    const LoadResult loaded = LoadSysFiles(ProgramFolder().toStdString());
    if (!loaded) {
        ShowMessage({QString::fromStdString(LoadFailureMessage(loaded.reason)), MsgIcon::Critical,
                     MsgButtons::Ok, 2002});
        return StartupResult::Failed;
    }
    SetHelpFolder(FullPath("help"));

    step("Retreiving registry settings...");
    // Its private copy goes where a later start removes it, should this one be killed.
    program.store = std::make_unique<RegistryStore>(
        options.settingsFile.isEmpty() ? UsersSettingsFile() : options.settingsFile,
        TemporaryRunFolder());
    MidiSettings midi;
    ReadSettings(*program.store, Settings, midi);

    program.mainWindow = std::make_unique<MDI>(*program.store);
    MDI& mdi = *program.mainWindow;
    mdi.Midi().Settings() = midi;
    mdi.Load(files, std::move(instance.server));
    mdi.SetupOwnerDrawnMenus();
    ApplyWindowPlace(mdi, *program.store);

    step("Checking MIDI settings...");
    ReadMidiSettings(*program.store, mdi.Midi().Settings());
    mdi.Midi().CheckMidiSettings();

    step("Looking for plug-ins...");
    if (PlugIns().load) PlugIns().load(mdi, FullPath("Plugins", DataFolder(options)));

    step("Loading web shortcuts...");
    WebLinksPath = FullPath("weblinks.dat", DataFolder(options)).toStdString();
    if (FileExists(QString::fromStdString(WebLinksPath), "", FileAttrNormal)) ReadWebFavourites();
    TellIfWebFavouritesCantBeSaved();

    if (options.makeEditor) options.makeEditor(mdi, step);

    step("Ready.");
    splash.HideProgress();
    mdi.statusBar()->show();
    mdi.show();
    splash.close();
    mdi.statusBar()->repaint();
    if (options.shown) options.shown(mdi);
    return StartupResult::Running;
}

} // namespace rw
