/*
 * Ties the MIDI transport, the menus, the document windows and the status bar together in the main
 * window. The constructor builds them, then Load opens the start-up documents and only afterwards
 * serves the requests of other starts. Those requests, through LinkExecute, and dropped files take
 * the same path to open documents. Closing has two steps: QueryUnload closes the documents and can
 * be refused, and only when it succeeds does Unload close the ports, save the settings and drop
 * the server.
 */
#include "shell/MDI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include "midi/MidiTransport.h"
#include "platform/MidiQtScheduler.h"
#include "platform/MidiRtPorts.h"
#include "platform/ProgramMidiPorts.h"
#include "platform/SingleInstance.h"
#include "shell/DocumentWindow.h"
#include "shell/DocumentWindows.h"
#include "shell/LinkExecute.h"
#include "shell/MidiPortSign.h"
#include "shell/OpenDocument.h"
#include "shell/OwnerDrawnMenus.h"
#include "shell/PlugInHooks.h"
#include "shell/ProgramIcon.h"
#include "shell/SaveFailedBox.h"
#include "shell/SaveStatusPanel.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/StatusPanel.h"
#include "shell/SyxForms.h"
#include "shell/TextForm.h"
#include "shell/WindowCaptions.h"
#include "shell/WindowList.h"
#include "shell/WindowPlace.h"
#include "shell/Workspace.h"
#include "webcore/WebLinksFile.h"

namespace rw {

namespace {

MDI* TheMainWindow = nullptr;

QLabel* MakePanel(QWidget* parent, int minimumWidth) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

MDI* MainWindow() {
    return TheMainWindow;
}

MDI::MDI(RegistryStore& store)
    : store_(store), area_(new QMdiArea(this)), time_(nullptr), date_(nullptr),
      clock_(new QTimer(this)), scheduler_(std::make_unique<MidiQtScheduler>()) {
    // Set first, so code called from the rest of the constructor can already find the window
    // through MainWindow().
    TheMainWindow = this;
    ports_ = std::make_unique<ProgramMidiPorts>(ChooseMidiApi(""));
    // The scheduler and the ports must exist before the transport, which is built on them.
    midi_ = std::make_unique<MidiTransport>(*scheduler_, ports_->In(), ports_->Out(), *this);
    // The signal only prompts the transport to process its input; nothing is taken from the signal
    // itself.
    connect(&ports_->Arrivals(), &MidiRtIn::Message, this, [this] { midi_->ProcessMidiInput(); });

    setWindowTitle("Quillmoor - Rigwright");
    setWindowIcon(ProgramIcon());
    setCentralWidget(area_);
    setGeometry(PlaceInPixels({}, TwipsPerPixelX(), TwipsPerPixelY()));
    setAcceptDrops(true);
    menus_ = BuildMainMenus(*menuBar());
    menuStyle_ = new OwnerDrawnMenuStyle;
    // A widget does not take ownership of a style set on it, so the window has to own this one.
    menuStyle_->setParent(this);
    // Has to follow BuildMainMenus, since it takes the finished menus.
    windowList_ = new WindowList(*area_, menus_, *this);
    KeepWindowsInSight(*area_);
    KeepCaptionsApart(*area_);
    ConnectCommands();
    // The hook is program-wide and captures this window, so the destructor has to clear it.
    DocumentWindows().Text = [this](const QString& fileName, const std::vector<uint8_t>& text,
                                    bool inMemory) {
        ShowTextForm(*area_, fileName, text, inMemory);
    };

    QStatusBar* bar = statusBar();
    panels_[0] = MakePanel(bar, 32);
    panels_[1] = MakePanel(bar, 32);
    panels_[2] = MakePanel(bar, 120);
    panels_[2]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addWidget(panels_[0]);
    bar->addWidget(panels_[1]);
    bar->addWidget(panels_[2], 1);
    // Each kind of message has a panel of its own, so none is ever drawn over another.
    saveStatus_ = new SaveStatusPanel(bar);
    // The stretch factors share the spare width 1 : 3 : 4 between the third panel, the save status
    // and the port sign.
    bar->addWidget(saveStatus_, 3);
    auto* sign = new rw::StatusPanel(bar);
    sign->setObjectName("MidiPortSign");
    sign->setFrameShape(QFrame::Panel);
    sign->setFrameShadow(QFrame::Sunken);
    sign->setMinimumWidth(120);
    // A message in the status bar is read whole, on more lines where it is long.
    sign->SetWraps(true);
    bar->addWidget(sign, 4);
    portSign_ = std::make_unique<MidiPortSign>(*sign);
    time_ = MakePanel(bar, 60);
    date_ = MakePanel(bar, 90);
    bar->addPermanentWidget(time_);
    bar->addPermanentWidget(date_);
    bar->setSizeGripEnabled(true);
    bar->hide(); // start-up shows it when it ends

    connect(clock_, &QTimer::timeout, this, &MDI::UpdateClock);
    clock_->start(1000);
    // Fills the panels at once instead of after the first second. It uses time_ and date_
    // unchecked, so both must exist by now.
    UpdateClock();
}

MDI::~MDI() {
    // Another window may have taken the pointer over since, and its entry must stay.
    if (TheMainWindow == this) TheMainWindow = nullptr;
    DocumentWindows().Text = nullptr;
}

void MDI::Load(const QStringList& files, std::unique_ptr<InstanceServer> server) {
    CheckFileMenus(this, 0);
    OpenDocumentsReporting(files);
    // The requests of starts since this one began have waited in the queue until now.
    server_ = std::move(server);
    // Without a server the window works as usual but takes no requests from other starts.
    if (!server_) return;
    // Connected before Serve, so that the waiting requests find a receiver.
    connect(server_.get(), &InstanceServer::Executed, this,
            [this](const QString& s) { LinkExecute(s); });
    server_->Serve();
}

void MDI::SetupOwnerDrawnMenus() {
    rw::SetupOwnerDrawnMenus(menus_, *menuStyle_);
    windowList_->UpdateWindowMenu();
    menus_.mnuAddIn[0]->setVisible(false);
    menus_.mnuToolsSep->setVisible(false);
}

void MDI::UpdateWindowMenu() {
    windowList_->UpdateWindowMenu();
}

bool MDI::IsInstanceServerListening() const {
    return server_ && server_->IsListening();
}

// Returns false only for a refused string; a "[LOAD]" without names passes on an empty list and
// still returns true.
bool MDI::LinkExecute(const QString& executeString) {
    const LinkCommand command = ParseLinkExecute(executeString);
    switch (command.kind) {
    case LinkCommand::Load:
        OpenDocumentsReporting(command.fileNames);
        return true;
    case LinkCommand::Activate:
        // Only a minimised window is restored, since showNormal would also take a maximised one
        // back to its normal size.
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        return true;
    case LinkCommand::Refused:
        break;
    }
    return false;
}

// Panels are numbered from 1, so panel 2 is panels_[1]. A number outside the range is ignored here
// and gives an empty text in PanelText.
void MDI::SetPanelText(int panel, const QString& text) {
    if (panel < 1 || panel > int(panels_.size())) return;
    panels_[std::size_t(panel - 1)]->setText(text);
}

QString MDI::PanelText(int panel) const {
    if (panel < 1 || panel > int(panels_.size())) return {};
    return panels_[std::size_t(panel - 1)]->text();
}

void MDI::ShowSaveStatus(QWidget* form, const QString& text) {
    saveStatus_->Show(form, text);
}

// Runs every second, but sets a text only when it differs, which spares the status bar needless
// updates.
void MDI::UpdateClock() {
    const QLocale locale;
    const QString time = locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    const QString date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    if (time_->text() != time) time_->setText(time);
    if (date_->text() != date) date_->setText(date);
}

// Qt delivers a drop only after the drag was accepted. Any content is accepted here, and dropEvent
// picks out the local files.
void MDI::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MDI::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MDI::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    // Reported as a copy, so a source that also offers a move has no reason to remove its files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OpenDocumentsReporting(files);
}

bool MDI::QueryUnload() {
    // The sets report a refusal through this shared flag, so one left from an earlier attempt has
    // to be cleared first.
    CloseCancelled = false;
    // A local copy, so the walk does not depend on SyxForms staying unchanged while windows close.
    const QList<QWidget*> sets = SyxForms.Windows();
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        QWidget* window = *it;
        // A set with a parent is closed through that parent; one without is closed directly.
        QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
        frame->close();
        if (CloseCancelled) {
            RestoreActiveMenus();
            return false;
        }
    }
    // The windows still left refuse through the result of close() instead of the flag. Those
    // closed before a refusal stay closed.
    for (QMdiSubWindow* child : area_->subWindowList())
        if (!child->close()) {
            RestoreActiveMenus();
            return false;
        }
    return true;
}

// The windows closed before the refusal have set the menus for no document; the window
// still active sets them for itself again.
void MDI::RestoreActiveMenus() {
    if (IDocumentWindow* document = ActiveDocument())
        document->Activate();
    else
        CheckFileMenus(this, 0);
}

void MDI::Unload() {
    if (midi_->InputPort().IsOpen()) midi_->CloseMidiIn();
    if (midi_->OutputPort().IsOpen()) midi_->CloseMidiOut();
    SaveWebLinks();
    // A minimised window has no useful place to store, so the one stored earlier is kept.
    if (!isMinimized())
        StoreWindowPlace(store_,
                         PlaceInTwips(QRect(pos(), size()), TwipsPerPixelX(), TwipsPerPixelY()));
    // From here on no request of another start can reach LinkExecute and open a document in a
    // window that is going away.
    server_.reset();
}

void MDI::SaveWebLinks() {
    // Favourites that did not change, or have no path, are not written.
    if (!WebLinksChanged || WebLinksPath.empty()) return;
    std::string error;
    // The qualifier is needed because this method hides the free function of the same name. A
    // failure is shown but does not stop the exit.
    if (!rw::SaveWebLinks(WebLinksPath, error))
        ShowSaveFailed("Unable to save the web favourites.\r\n" + QString::fromStdString(error));
}

void MDI::closeEvent(QCloseEvent* event) {
    // A running plug-in is inside a call from this window and may hold its windows.
    if (PlugIns().running && PlugIns().running()) {
        QApplication::beep();
        event->ignore();
        return;
    }
    // Must come before Unload, which closes the ports and drops the server: after a refusal the
    // program goes on and still needs both.
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

} // namespace rw
