// The commands behind the main window's menu items. Most are thin routers to the
// active child window, reached through its document-window interface.

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUrl>
#include <QWhatsThis>

#include "midi/MidiTransport.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBox.h"
#include "shell/DocumentWindow.h"
#include "shell/FileBuffer.h"
#include "shell/FileDialogs.h"
#include "shell/FileMenus.h"
#include "shell/MDI.h"
#include "shell/MidiDialogs.h"
#include "shell/OpenDocument.h"
#include "shell/OptionsForm.h"
#include "shell/SaveStatusPanel.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/WebCommands.h"
#include "shell/WindowCascade.h"
#include "shell/WindowTile.h"

namespace rw {

// The window itself decides nothing here: the form is reduced to its kind, and the choice of items
// is left to ApplyFileMenus. The last argument is true once a MIDI input port is chosen in the
// settings, whether or not that port is open. midi_ is used unchecked, so it must exist before the
// first call.
void MDI::CheckFileMenus(const QObject* form, int16_t syxFmt) {
    ApplyFileMenus(menus_, FormKindOf(form), syxFmt, midi_->Settings().MidiInPortID != NoMidiPort);
}

// The current child stays the same while the main window is not in front, so a command still finds
// its document after a dialog has had the focus. A child whose widget is not a document window
// gives null just as no child does, and callers must test for it.
IDocumentWindow* MDI::ActiveDocument() const {
    QMdiSubWindow* child = area_->currentSubWindow();
    return child ? dynamic_cast<IDocumentWindow*>(child->widget()) : nullptr;
}

void MDI::ChildActivated(QMdiSubWindow* child) {
    // Qt sends null when no child is active any more. activated_ is kept then, so the sequence A,
    // null, A activates A once, while A, B, A activates three times. As a QPointer it clears
    // itself when its child is deleted, so a later child at the same address is not taken for the
    // old one.
    if (!child || child == activated_) return;
    activated_ = child;
    // The status panel hears of every newly active child, including one that is not a document
    // window.
    saveStatus_->Activated(child->widget());
    if (auto* document = dynamic_cast<IDocumentWindow*>(child->widget())) document->Activate();
}

// Needs area_ and menus_ filled beforehand. Each connection has this window as its context, so it
// ends with the window. The plug-in items, About PlugIns and the window list get no connection
// here.
void MDI::ConnectCommands() {
    const MainMenus& m = menus_;
    connect(area_, &QMdiArea::subWindowActivated, this, &MDI::ChildActivated);
    connect(m.mnuNewGT3, &QAction::triggered, this, [this] { NewFile(3); });
    connect(m.mnuNewGT5, &QAction::triggered, this, [this] { NewFile(5); });
    connect(m.mnuNewGT6, &QAction::triggered, this, [this] { NewFile(6); });
    connect(m.mnuFileOpen, &QAction::triggered, this, &MDI::FileOpen);
    connect(m.mnuFileSave, &QAction::triggered, this, [this] { FileSave(false); });
    connect(m.mnuFileSaveAs, &QAction::triggered, this, [this] { FileSave(true); });
    connect(m.mnuFileClose, &QAction::triggered, this, &MDI::FileClose);
    connect(m.mnuBulkRx, &QAction::triggered, this, &MDI::BulkRx);
    connect(m.mnuSendToGT, &QAction::triggered, this, &MDI::SendToGT);
    connect(m.mnuConnections, &QAction::triggered, this, &MDI::Connections);
    // Exit takes the same way as the window's own close button, through closeEvent, which can
    // still refuse.
    connect(m.mnuFileExit, &QAction::triggered, this, &QWidget::close);
    // The hook is looked up at each click and not when connecting, so it may be set later. With
    // none set the item does nothing.
    connect(m.mnuWebOpen, &QAction::triggered, this, [] {
        if (WebCommands().Open) WebCommands().Open();
    });
    connect(m.mnuWebDisconnect, &QAction::triggered, this, [] {
        if (WebCommands().Disconnect) WebCommands().Disconnect();
    });
    connect(m.mnuWebGT3, &QAction::triggered, this, &MDI::OpenHomePage);
    connect(m.mnuConvertToGT3, &QAction::triggered, this, [this] { ConvertTo(3); });
    connect(m.mnuConvertToGT5, &QAction::triggered, this, [this] { ConvertTo(5); });
    connect(m.mnuConvertToGT6, &QAction::triggered, this, [this] { ConvertTo(6); });
    connect(m.mnuWindowCascade, &QAction::triggered, this, [this] { CascadeWindows(*area_); });
    connect(m.mnuWindowTile, &QAction::triggered, this, [this] { TileHorizontally(*area_); });
    connect(m.mnuWhatsThis, &QAction::triggered, this, &MDI::WhatsThis);
    connect(m.mnuHelpContents, &QAction::triggered, this, &MDI::HelpContents);
    connect(m.mnuHelpABout, &QAction::triggered, this, &MDI::HelpAbout);
    connect(m.mnuOptions, &QAction::triggered, this, &MDI::ShowOptions);
}

// The model travels in the shared NewFileModel and not as an argument, so it must be set before
// OpenDocument runs: F5 stores 5, then opens with an empty path. Errors end in a box here because
// an exception must not leave a Qt slot.
void MDI::NewFile(int16_t model) {
    NewFileModel = model;
    try {
        OpenDocument("", "", false, DocumentByName, true);
    } catch (const std::exception& e) {
        ShowMessage({"File Open Error\r\n" + QString::fromStdString(e.what()) + " / 0",
                     MsgIcon::Exclamation, MsgButtons::Ok, 2008});
    }
}

void MDI::FileOpen() {
    QString path;
    QString title;
    int16_t filter = 0;
    // The dialog starts where the active window's file is.
    const IDocumentWindow* document = ActiveDocument();
    // A document without a file on disk gives an empty name and so an empty folder. A file
    // "/sets/live/a.syx" gives "/sets/live".
    const QString shown = document ? document->DiskFile() : QString();
    const QString folder = shown.isEmpty() ? QString() : QFileInfo(shown).absolutePath();
    try {
        // A cancelled dialog ends the command without a message.
        if (!ShowFileDialog(path, title, filter, false, folder)) return;
        // The filter chosen, not the name's extension, decides how the file opens.
        if (!path.isEmpty()) OpenDocument(path, path, false, filter, false);
    } catch (const std::exception& e) {
        ShowMessage({"File Open Error\r\n" + QString::fromStdString(e.what()) + " / 0",
                     MsgIcon::Exclamation, MsgButtons::Ok, 2008});
        // A failed read can stop halfway, with the cursor changed and the buffer still marked as
        // being read. Left that way, BulkRx would go on reporting a busy system.
        unsetCursor();
        // Only a file read's hold is released, so a buffer that MIDI input has taken stays taken.
        // The rw:: picks the free function over this class's method of the same name.
        if (BufferState == BufferFileRead) rw::ReleaseFileBuffer();
    }
}

// Routes both save items by the document's kind. Other kinds are passed over without a message, as
// is the case of no document.
void MDI::FileSave(bool saveAs) {
    IDocumentWindow* document = ActiveDocument();
    if (!document) return;
    switch (document->Kind()) {
    case FormKind::Librarian:
    case FormKind::Text:
        document->SaveFile(saveAs);
        break;
    case FormKind::Archive:
        // An archive's save always asks for a name.
        document->SaveFile(false);
        break;
    default:
        break;
    }
}

// Closes the current child whether or not it is a document window. The child gets a close event
// and may refuse it.
void MDI::FileClose() {
    if (QMdiSubWindow* child = area_->currentSubWindow()) child->close();
}

void MDI::BulkRx() {
    const Message busy{"System is busy, try MIDI input again?", MsgIcon::Question,
                       MsgButtons::RetryCancel, 2012};
    // The box lets other owners run; a Cancel ends the command even when the buffer
    // became free while it was open.
    while (BufferState != BufferIdle)
        if (ShowMessage(busy) == MsgAnswer::Cancel) return;
    // The port is opened first, and the dialog appears only if that worked. The buffer is idle at
    // this point but not yet taken; TakeFileBuffer is what marks it for MIDI input.
    if (midi_->OpenMidiIn() && MidiDialogs().BulkReceive) MidiDialogs().BulkReceive();
}

void MDI::Connections() {
    if (MidiDialogs().Connections) MidiDialogs().Connections();
    activateWindow();
}

// Checks the kind again instead of relying on the menu state, because the shortcut and the menu
// both end here.
void MDI::SendToGT() {
    IDocumentWindow* document = ActiveDocument();
    if (document && document->Kind() == FormKind::Librarian) document->TransmitFile();
}

void MDI::ConvertTo(int16_t model) {
    IDocumentWindow* document = ActiveDocument();
    if (document && document->Kind() == FormKind::Librarian) document->ConvertTo(model);
}

void MDI::OpenHomePage() {
    // The address is a setting: only a web address is handed to the browser.
    const QUrl url(Settings.HomePage);
    // QUrl puts the scheme in lower case, so "HTTP" passes too. An address typed without a scheme
    // has an empty one and is ignored, like "file" and the rest.
    if (url.isValid() && (url.scheme() == "http" || url.scheme() == "https"))
        QDesktopServices::openUrl(url);
}

void MDI::WhatsThis() {
    if (area_->currentSubWindow()) QWhatsThis::enterWhatsThisMode();
}

void MDI::HelpContents() {
    if (!ShowHelpContents(this))
        ShowMessage({"Unable to display Help Contents.", MsgIcon::Information, MsgButtons::Ok, 0});
}

void MDI::ShowOptions() {
    // Without rw:: the name would find this method itself, which takes no arguments, and the call
    // would not compile.
    rw::ShowOptions(store_, this);
}

// The version is fixed when the program is built. Its QString wrapper makes the + join texts; two
// plain character pointers cannot be added.
void MDI::HelpAbout() {
    ShowMessage(
        {"Rigwright\r\nPatch librarian and editor for the GT-3, GT-5 and GT-6.\r\nVersion " +
             QString(RIGWRIGHT_VERSION),
         MsgIcon::Information, MsgButtons::Ok, 0});
    activateWindow();
}

} // namespace rw
