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
#include "platform/MessageBox.h"
#include "platform/MidiQtScheduler.h"
#include "platform/MidiRtPorts.h"
#include "platform/ProgramMidiPorts.h"
#include "platform/SingleInstance.h"
#include "shell/DocumentWindow.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/LinkExecute.h"
#include "shell/MidiDialogs.h"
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

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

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
    TheMainWindow = this;
    ports_ = std::make_unique<ProgramMidiPorts>(ChooseMidiApi(""));
    midi_ = std::make_unique<MidiTransport>(*scheduler_, ports_->In(), ports_->Out(), *this);
    connect(&ports_->Arrivals(), &MidiRtIn::Message, this, [this] { midi_->ProcessMidiInput(); });

    setWindowTitle("Quillmoor - Rigwright");
    setWindowIcon(ProgramIcon());
    setCentralWidget(area_);
    setGeometry(PlaceInPixels({}, TwipsPerPixelX(), TwipsPerPixelY()));
    setAcceptDrops(true);
    menus_ = BuildMainMenus(*menuBar());
    menuStyle_ = new OwnerDrawnMenuStyle;
    menuStyle_->setParent(this);
    windowList_ = new WindowList(*area_, menus_, *this);
    KeepWindowsInSight(*area_);
    KeepCaptionsApart(*area_);
    ConnectCommands();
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
    UpdateClock();
}

MDI::~MDI() {
    if (TheMainWindow == this) TheMainWindow = nullptr;
    DocumentWindows().Text = nullptr;
}

void MDI::Load(const QStringList& files, std::unique_ptr<InstanceServer> server) {
    CheckFileMenus(this, 0);
    OpenDocumentsReporting(files);
    // The requests of starts since this one began have waited in the queue until now.
    server_ = std::move(server);
    if (!server_) return;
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

bool MDI::LinkExecute(const QString& executeString) {
    const LinkCommand command = ParseLinkExecute(executeString);
    switch (command.kind) {
    case LinkCommand::Load:
        OpenDocumentsReporting(command.fileNames);
        return true;
    case LinkCommand::Activate:
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        return true;
    case LinkCommand::Refused:
        break;
    }
    return false;
}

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

void MDI::UpdateClock() {
    const QLocale locale;
    const QString time = locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    const QString date = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    if (time_->text() != time) time_->setText(time);
    if (date_->text() != date) date_->setText(date);
}

void MDI::StatusPanel(int panel, std::string_view text) {
    SetPanelText(panel, Text(text));
    statusBar()->repaint();
}

void MDI::MidiPortOpened(bool output) {
    portSign_->Found(output);
}

void MDI::MidiPortBack(bool output) {
    portSign_->Found(output);
}

void MDI::BulkRxStatus(uint32_t bytes) {
    if (MidiDialogs().BulkRxStatus) MidiDialogs().BulkRxStatus(bytes);
}

void MDI::CloseBulkDumpDialog() {
    if (MidiDialogs().CloseBulkDumpDialog) MidiDialogs().CloseBulkDumpDialog();
}

void MDI::QueueEmpty() {
    if (MidiDialogs().QueueEmpty) MidiDialogs().QueueEmpty();
}

void MDI::BulkRxOverflow(std::size_t limit) {
    ShowMessage({QString("The bulk dump was larger than %1 bytes and was ended there.\r\n"
                         "What the unit sent after that was not received.")
                     .arg(limit),
                 MsgIcon::Exclamation, MsgButtons::Ok, 0});
}

void MDI::MidiPortLost(bool output, std::string_view deviceName, PortLoss why) {
    using Trouble = MidiPortSign::Trouble;
    const QString port = output ? "output" : "input", next = output ? "send" : "receive";
    QString text, stop;
    Trouble trouble = Trouble::Missing;
    switch (why) {
    case PortLoss::Connection:
        trouble = Trouble::Cut;
        stop = "The connection to the unit was cut.";
        text = "The connection from the MIDI %1 to \"%2\" was cut by another program; the "
               "port is still there.\r\nWhat was being sent did not all reach the unit. The "
               "connection is made again for the next %3.";
        break;
    case PortLoss::System:
        trouble = Trouble::Stopped;
        stop = "The MIDI system stopped.";
        text = "The MIDI system is not running (its server stopped or ended), so the MIDI %1 "
               "port \"%2\" cannot be reached.\r\nThe next %3 connects to it again.";
        break;
    case PortLoss::Device:
        stop = "The MIDI output port went away.";
        text = "The MIDI %1 port is not there any more:\r\n\"%2\"\r\nThe unit was unplugged "
               "or switched off.\r\nThe next %3 looks for it again.";
        break;
    }
    portSign_->Lost(output, Text(deviceName), trouble);
    if (output && MidiDialogs().MidiOutputLost) MidiDialogs().MidiOutputLost(stop);
    TellLater(text.arg(port, Text(deviceName), next));
}

void MDI::MidiOutputStalled(std::string_view deviceName) {
    portSign_->Lost(true, Text(deviceName), MidiPortSign::Trouble::Stalled);
    if (MidiDialogs().MidiOutputLost)
        MidiDialogs().MidiOutputLost("The MIDI system stopped taking messages.");
    TellLater(QString("The MIDI output port \"%1\" takes no more messages: the MIDI system "
                      "has stopped running.\r\nWhat was still to be sent is dropped. The next "
                      "send tries the port again.")
                  .arg(Text(deviceName)));
}

void MDI::MidiPortWontOpen(bool output, std::string_view deviceName) {
    portSign_->Lost(output, Text(deviceName), MidiPortSign::Trouble::WontOpen);
    TellLater(
        QString("The MIDI %1 port \"%2\" could not be opened, and nothing can be %3 "
                "without an %1.")
            .arg(output ? "output" : "input", Text(deviceName), output ? "sent" : "received"));
}

void MDI::MidiMessageTooLong(std::size_t bytes, std::size_t longest) {
    TellLater(QString("A MIDI message of %1 bytes was not sent: the MIDI output takes %2 "
                      "bytes at the most in one message.")
                  .arg(bytes)
                  .arg(longest));
}

void MDI::EditBufferBehind(bool behind) {
    portSign_->Behind(behind);
}

void MDI::MidiPortsMissing(std::string_view input, std::string_view output) {
    portSign_->Missing(Text(input), Text(output));
}

void MDI::NoMidiPorts() {
    portSign_->NoPorts();
}

void MDI::TellLater(const QString& text) {
    // Told after the transport has finished, not from inside it.
    QTimer::singleShot(0, this, [text] {
        ShowMessage({text, MsgIcon::Exclamation, MsgButtons::Ok, 0});
    });
}

IPedalTarget* MDI::PedalTarget() {
    if (PlugIns().pedals)
        if (IPedalTarget* plugIn = PlugIns().pedals()) return plugIn;
    return editorPedals_ ? editorPedals_() : nullptr;
}

bool MDI::TakeFileBuffer() {
    if (BufferState != BufferIdle) return false;
    BufferState = BufferMidiIn;
    return true;
}

void MDI::ReleaseFileBuffer() {
    rw::ReleaseFileBuffer();
}

void MDI::OpenReceivedDump(std::vector<uint8_t> bytes) {
    FileBuffer = std::move(bytes);
    try {
        OpenDocument("", "", true, DocumentByName, true);
    } catch (const DocumentError& e) {
        ShowMessage({"File Open Error\r\n" + QString::fromStdString(e.what()), MsgIcon::Exclamation,
                     MsgButtons::Ok, 2008});
    }
}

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
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OpenDocumentsReporting(files);
}

bool MDI::QueryUnload() {
    CloseCancelled = false;
    const QList<QWidget*> sets = SyxForms.Windows();
    for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
        QWidget* window = *it;
        QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
        frame->close();
        if (CloseCancelled) {
            RestoreActiveMenus();
            return false;
        }
    }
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
    if (!isMinimized())
        StoreWindowPlace(store_,
                         PlaceInTwips(QRect(pos(), size()), TwipsPerPixelX(), TwipsPerPixelY()));
    server_.reset();
}

void MDI::SaveWebLinks() {
    if (!WebLinksChanged || WebLinksPath.empty()) return;
    std::string error;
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
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

} // namespace rw
