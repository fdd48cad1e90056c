#pragma once
// The librarian window: one child window of the main window per open patch set. It
// draws the set's grid, fills the details panel, sends the selected patch to the
// unit's edit buffer, and carries the set's public members that the main window, the
// editor and plug-ins use. The set itself lives in a PatchSet.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QWidget>

#include "librarian/DropArea.h"
#include "librarian/LoadMessages.h"
#include "librarian/OverflowSets.h"
#include "librarian/PatchSet.h"
#include "librarian/SetDrag.h"
#include "platform/NameBytes.h"
#include "shell/DocumentWindow.h"

class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QMdiSubWindow;
class QMimeData;
class QScrollBar;
class QTimer;

namespace rw {

class DetailsPanel;
class MidiTransport;
class SideButton;

// Runs a drag of the data the window offers (and owns it from then on) until it is
// dropped or given up. The platform's drag is the default; tests deliver the events.
using DragRunner = std::function<void(class SyxForm& source, QMimeData* data)>;

class SyxForm : public QWidget, public IDocumentWindow {
    Q_OBJECT
  public:
    // midi: where the selected patch goes; none sends nothing.
    SyxForm(const QString& myKey, MidiTransport* midi, QWidget* parent = nullptr);
    ~SyxForm() override;

    // The public members, in the order the other windows know them.
    uint8_t Data(int i, int j = -1) const { return set_.Data(i, j); }
    void Data(int i, int j, uint8_t b);
    bool SaveStatus() const { return set_.SaveStatus(); }
    void SaveStatus(bool shown);
    int16_t PatchFormat() const { return set_.PatchFormat(); }
    uint8_t SysData(int i) const { return set_.SysData(i); }
    void SysData(int i, uint8_t b);
    SysInfoValue SysInfo(int i) const { return set_.SysInfo(i); }
    void SysInfo(int i, const SysInfoValue& d);
    // The editor's and the plug-ins' name for SendSelectedPatch.
    void ReSendData() { SendSelectedPatch(); }
    void PlugInExiting();
    bool IsVisible(int i) const { return set_.IsVisible(i); }
    void PatchNumber(int32_t i) { set_.PatchNumber(i); }
    int32_t PatchNumber() const { return set_.PatchNumber(); }
    PatchPtr OnePatch(int i) const { return set_.OnePatch(i); }
    QString FileName() const { return QString::fromStdString(set_.FileName()); }
    // Loads the set from bytes (none for a new empty set).
    void LoadSyxFile(const QString& fileName, const std::vector<uint8_t>* bytes,
                     bool alreadyInMemory, bool setCreator = false);
    // The two halves of LoadSyxFile, so that a document can be read before a window is
    // made for it: the reading into a set, and the window taking the set read.
    static SyxReadReport ReadSet(PatchSet& set, const QString& fileName,
                                 const std::vector<uint8_t>* bytes, bool alreadyInMemory,
                                 bool setCreator);
    void LoadSet(PatchSet&& set);
    // True only when the file holds every patch of the set.
    bool SaveFile(bool saveAs) override;
    // Puts the window's size limits on its frame: fixed width, height between the
    // design height and the model's largest.
    void SetHook();
    void TransmitFile() override;
    void ConvertTo(int16_t fmt) override;
    // Patches this window has no cell for, each set in a new window of its model with
    // this set's system data; from: the model they were converted from, 0 for none.
    // The windows opened, in the order of the sets.
    std::vector<OverflowWindow> OpenOverflow(std::vector<OverflowGroup> groups, int16_t from);
    // A set received from the unit: the grid scrolls to the first patch that arrived, and
    // the status bar says how many arrived whole.
    void ShowArrival(int wholePatches);
    QMdiSubWindow* Frame() const;

    // The document window.
    FormKind Kind() const override { return FormKind::Librarian; }
    QString DiskFile() const override { return NameFromBytes(set_.DiskFile()); }
    void LetGoOfFile() override;
    void UpdateCaption() override;
    void Activate() override;
    // Another window became active: coming back sends the current patch again.
    void Deactivate() { set_.Deactivate(); }

    const QString& MyKey() const { return myKey_; }
    QString Caption() const { return windowTitle(); }
    const PatchSet& Set() const { return set_; }
    const SetDrag& Drag() const { return drag_; }
    DetailsPanel* Details() const { return details_; }
    QScrollBar* VScroll1() const { return vScroll_; }
    // The window's content: its model's width and the design height. A window smaller
    // than that scrolls over it with these bars, shown only while it is smaller.
    QSize sizeHint() const override;
    // The pixel centre of a grid cell on screen, for a pointer aimed at it.
    QPoint CellCentre(int screenRow, int col) const;
    int LastVisibleRow() const { return lastVisibleRow_; }

    // Drag and drop. The source's side once its drag ended with the effect reported.
    void CompleteDrag(int effect);
    // The record of the dragged patch, built when a target asks for it.
    QByteArray SupplyPatchClip();
    int PayloadsBuilt() const { return payloadsBuilt_; }
    // One auto-scroll step, every 150 ms while a strip scrolls.
    void ScrollTick();
    QTimer* Timer1() const { return timer1_; }
    DropArea* ScrollUpDown(int index) const { return strips_.at(std::size_t(index)); }
    int DropScreenRow() const { return dropScreenRow_; }
    int ScrollStep() const { return scrollStep_; }
    static DragRunner SetDragRunner(DragRunner runner);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    SaveResult SaveSet(bool saveAs);
    // The close question of a changed set, and the question that says how many patches
    // a close loses while the file lacks some.
    bool MayClose();
    void SetupLayout();
    void Resize();
    // Fills the panel from the current patch and draws the cell (row, col) (-1: the
    // current patch's).
    void ShowPatch(int row, int col);
    // Queues the selected patch to the unit's edit buffer, so that the unit plays the
    // patch the window shows; with none selected, or no MIDI, nothing.
    void SendSelectedPatch();
    void DrawPatchCell(int row, int col);
    void ShowSaveFlag();
    void ButtonAction(int index);
    void ShowReport(const ConversionReport& report);
    void CheckMenus();
    void SetupDragAndDrop();
    void PlaceBottomStrip(int clientHeight);
    void RunDrag();
    void GridDragOver(QDragMoveEvent* event, DragState state);
    void StripDragOver(int index, QDragMoveEvent* event, DragState state);
    void BinDragOver(QDragMoveEvent* event);
    void BinDrop(QDropEvent* event);
    void ClearDropTarget();
    void Report(QDropEvent* event, int effect);
    // From a point of the window to twips of its content, and from twips to pixels of the
    // content, which lies at origin_ in the window.
    QPointF ToTwips(const QPointF& pixels) const;
    QRect ToPixels(const TwipsBox& box) const;
    // Puts a child at its place in the content.
    void Place(QWidget* child, const QRect& content);
    // Shows the page bars the window's size needs, with their ranges, and moves the
    // content to their values.
    void FitPage();
    void ScrollPage();
    // The height the grid and the details panel are laid out in, pixels.
    int ContentHeight() const;

    QString myKey_;
    MidiTransport* midi_;
    PatchSet set_;
    SetDrag drag_; // a drag from this window's grid, and drops on it
    int lastVisibleRow_ = 0;
    bool isLoading_ = true;

    QScrollBar* vScroll_;
    DetailsPanel* details_;
    QScrollBar* hPage_ = nullptr;
    QScrollBar* vPage_ = nullptr;
    QPoint origin_;
    QSize room_; // the part of the window the page bars leave to the content
    bool hooked_ = false;
    std::array<QLabel*, 5> headers_{};
    std::array<QLabel*, 3> notices_{}; // imported from GT-3, GT-5, GT-6
    SideButton* detailsButton_;

    // The left press on a cell that a drag starts from once the pointer has gone the
    // platform's drag distance from it with a modifier held, until the button is let go.
    struct DragPress {
        QPoint at;
        int row, col;
    };
    std::optional<DragPress> press_;
    int dropScreenRow_ = -1, dropRow_ = 0, dropCol_ = 0;
    int scrollStep_ = 0, scrollTarget_ = 0;
    int payloadsBuilt_ = 0;
    bool droppedHere_ = false; // the drag under way ended on this window
    QTimer* timer1_ = nullptr;
    std::array<DropArea*, 2> strips_{};
};

} // namespace rw
