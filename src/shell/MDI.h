#pragma once
// The main window: the frame that holds every document window, its status bar, the
// files dropped on it, its close with the questions of unsaved sets, what it puts away
// when it unloads, and the server a second start hands its command line to.

#include <array>
#include <functional>
#include <memory>

#include <QMainWindow>
#include <QPointer>

#include "midi/MidiHost.h"
#include "shell/MainMenus.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace rw {

class IDocumentWindow;
class InstanceServer;
class MidiPortSign;
class MidiQtScheduler;
class ProgramMidiPorts;
class MidiTransport;
class OwnerDrawnMenuStyle;
class RegistryStore;
class SaveStatusPanel;
class WindowList;

class MDI : public QMainWindow, public IMidiHost {
    Q_OBJECT
  public:
    // Status bar panels, counted from 1 as the program names them.
    enum Panel { PanelRx = 1, PanelTx = 2, PanelDrag = 3 };

    explicit MDI(RegistryStore& store);
    ~MDI() override;

    // The load: the menus as for no document, the files named on the command line,
    // opened at once in their order, then the server for a second start (none: a program
    // on its own) serves.
    void Load(const QStringList& files, std::unique_ptr<InstanceServer> server);

    // Start-up's step after the load: the menus take the program's own look, and the
    // plug-in template and its separator are hidden.
    void SetupOwnerDrawnMenus();
    // Rebuilds the Window menu's list; the main window does so whenever a document
    // window becomes active or has gone.
    void UpdateWindowMenu();
    WindowList& Windows() { return *windowList_; }
    RegistryStore& Store() { return store_; }

    // What a second start's execute string asks for; True when it is accepted.
    bool LinkExecute(const QString& executeString);

    QMdiArea* Area() const { return area_; }
    // The plug-in host appends its items to the Tools menu here.
    MainMenus& Menus() { return menus_; }

    // Sets the File and Tools menus for form (a window of the program, or this window
    // for no document) holding patches of model syxFmt (0 for none). Every document
    // window calls it when it becomes active; a librarian window also after a patch
    // was added or removed, and with this window when it unloads.
    void CheckFileMenus(const QObject* form, int16_t syxFmt);
    // The child window the menu commands act on, or none.
    IDocumentWindow* ActiveDocument() const;
    // The MIDI ports and their timers, which live on this window.
    MidiTransport& Midi() { return *midi_; }
    // The settings store the program was started with.
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    bool IsInstanceServerListening() const;
    // What form's save said, in the status bar's panel for it until form goes, another
    // window becomes the active one or the next save's message takes its place.
    void ShowSaveStatus(QWidget* form, const QString& text);

    // What the MIDI transport reports and asks of the window. The start-up check's
    // reports become a lasting sign in the status bar, not a box: the commands that need
    // a port say in a box that it is not there.
    void StatusPanel(int panel, std::string_view text) override;
    void MidiPortOpened(bool output) override;
    void MidiPortBack(bool output) override;
    void BulkRxStatus(uint32_t bytes) override;
    void CloseBulkDumpDialog() override;
    void BulkRxOverflow(std::size_t limit) override;
    void QueueEmpty() override;
    void MidiPortLost(bool output, std::string_view deviceName, PortLoss why) override;
    void MidiOutputStalled(std::string_view deviceName) override;
    void MidiPortWontOpen(bool output, std::string_view deviceName) override;
    void MidiMessageTooLong(std::size_t bytes, std::size_t longest) override;
    void EditBufferBehind(bool behind) override;
    void MidiPortsMissing(std::string_view input, std::string_view output) override;
    void NoMidiPorts() override;
    IPedalTarget* PedalTarget() override;
    // Where the pedals go when no plug-in runs: the editor while it is visible.
    void SetEditorPedals(std::function<IPedalTarget*()> f) { editorPedals_ = std::move(f); }
    bool TakeFileBuffer() override;
    void ReleaseFileBuffer() override;
    void OpenReceivedDump(std::vector<uint8_t> bytes) override;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ConnectCommands();
    void ChildActivated(QMdiSubWindow* child);
    void NewFile(int16_t model);
    void FileOpen();
    void FileSave(bool saveAs);
    void FileClose();
    void BulkRx();
    void Connections();
    void SendToGT();
    void ConvertTo(int16_t model);
    void OpenHomePage();
    void WhatsThis();
    void HelpContents();
    void HelpAbout();
    void ShowOptions();
    void RestoreActiveMenus();

    bool QueryUnload();
    void Unload();
    // Writes the favourites back when one was added or removed during the run.
    void SaveWebLinks();
    // A box from the event loop, once the caller has finished.
    void TellLater(const QString& text);
    void UpdateClock();

    RegistryStore& store_;
    QMdiArea* area_;
    MainMenus menus_;
    OwnerDrawnMenuStyle* menuStyle_;
    WindowList* windowList_;
    // The child that was told it became active last: the main window coming back to
    // the front does not tell it again.
    QPointer<QMdiSubWindow> activated_;
    std::array<QLabel*, 3> panels_{};
    SaveStatusPanel* saveStatus_ = nullptr;
    QLabel* time_;
    QLabel* date_;
    QTimer* clock_;
    std::unique_ptr<MidiPortSign> portSign_;
    std::unique_ptr<InstanceServer> server_;
    std::unique_ptr<MidiQtScheduler> scheduler_;
    // The ports, each call on them made on a thread of their own, so a port that does not
    // answer holds up no window.
    std::unique_ptr<ProgramMidiPorts> ports_;
    std::unique_ptr<MidiTransport> midi_;
    std::function<IPedalTarget*()> editorPedals_;
};

// The main window while one exists, for the windows that set its menus.
MDI* MainWindow();

} // namespace rw
