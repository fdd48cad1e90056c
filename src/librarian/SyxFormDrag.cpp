// The drag-and-drop half of the librarian window: starting a drag from a cell, the
// record supplied when a target asks for it, the grid, strips and bin as targets, and
// the source's side when the drag ends. The decisions live in the SetDrag.

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "librarian/DetailsPanel.h"
#include "librarian/DragDrop.h"
#include "librarian/SideButton.h"
#include "librarian/SyxForm.h"
#include "shell/MDI.h"
#include "shell/ScreenTwips.h"

namespace rw {

namespace {

// Announces the record and builds it only when a target asks for the data.
class PatchClipMime : public QMimeData {
  public:
    explicit PatchClipMime(SyxForm* source) : source_(source) {}
    QStringList formats() const override { return {PatchClipMimeType}; }
    bool hasFormat(const QString& type) const override { return type == PatchClipMimeType; }

  protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (type != PatchClipMimeType || !source_) return {};
        return source_->SupplyPatchClip();
    }

  private:
    QPointer<SyxForm> source_;
};

int ShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? ShiftBit : 0) | (m & Qt::ControlModifier ? CtrlBit : 0) |
           (m & Qt::AltModifier ? AltBit : 0);
}

Qt::DropAction ActionOf(int effect) {
    switch (effect) {
    case EffectCopy:
        return Qt::CopyAction;
    case EffectMove:
        return Qt::MoveAction;
    case EffectSwap:
        return Qt::LinkAction;
    default:
        return Qt::IgnoreAction;
    }
}

bool OffersClip(const QDropEvent* event) {
    return event->mimeData() && event->mimeData()->hasFormat(PatchClipMimeType);
}

std::vector<uint8_t> BytesOf(const QMimeData* data) {
    const QByteArray b = data->data(PatchClipMimeType);
    return std::vector<uint8_t>(b.begin(), b.end());
}

void SetStatus(const std::string& text) {
    if (MDI* mdi = MainWindow()) mdi->SetPanelText(MDI::PanelDrag, QString::fromStdString(text));
}

DragRunner& Runner() {
    static DragRunner runner;
    return runner;
}

} // namespace

DragRunner SyxForm::SetDragRunner(DragRunner runner) {
    std::swap(Runner(), runner);
    return runner;
}

void SyxForm::SetupDragAndDrop() {
    setAcceptDrops(true);
    for (int k = 0; k < 2; ++k) {
        auto* strip = new DropArea(false, this);
        strip->OnDragOver = [this, k](QDragMoveEvent* e, DragState s) { StripDragOver(k, e, s); };
        strip->OnDrop = [this](QDropEvent* e) {
            droppedHere_ = true;
            timer1_->stop();
            Report(e, EffectNone);
        };
        strips_[std::size_t(k)] = strip;
    }
    strips_[0]->setGeometry(TwipsRect(60, 0, 7035, 375));
    DropArea* bin = details_->Bin();
    bin->OnDragOver = [this](QDragMoveEvent* e, DragState) { BinDragOver(e); };
    bin->OnDrop = [this](QDropEvent* e) { BinDrop(e); };
    timer1_ = new QTimer(this);
    timer1_->setInterval(150);
    connect(timer1_, &QTimer::timeout, this, &SyxForm::ScrollTick);
}

void SyxForm::PlaceBottomStrip(int clientHeight) {
    const int top = GridTop + lastVisibleRow_ * RowPitch + CellHeight + 15;
    const int width = set_.Layout().windowWidth - 3630 - 60;
    Place(strips_[1], TwipsRect(60, top, width, std::max(clientHeight - top, 15)));
    // The Details button stays clickable where the strip lies under it.
    detailsButton_->raise();
}

void SyxForm::mouseMoveEvent(QMouseEvent* event) {
    // The patch dragged is the one pressed, wherever the pointer is when the platform
    // first reports it moving: a quick hand may be rows away by then.
    if (!press_ || event->buttons() != Qt::LeftButton) return;
    const int shift = ShiftOf(event->modifiers());
    if (shift == 0) return;
    const QPoint moved = event->position().toPoint() - press_->at;
    if (moved.manhattanLength() < QApplication::startDragDistance()) return;
    const DragPress from = *press_;
    press_.reset();
    if (!drag_.Start(set_, from.row, from.col)) return;
    if (const std::string text = DragStatusText(shift); !text.empty()) SetStatus(text);
    RunDrag();
}

void SyxForm::mouseReleaseEvent(QMouseEvent*) {
    press_.reset();
}

void SyxForm::RunDrag() {
    ReportedDropEffect = EffectNone;
    const int scrolled = vScroll_->value();
    droppedHere_ = false;
    auto* data = new PatchClipMime(this);
    if (Runner()) {
        Runner()(*this, data);
    } else {
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    }
    // A drag that ended elsewhere leaves the grid as it found it: on its way out past
    // a strip it scrolled, and the next press on the same place would take another patch.
    timer1_->stop();
    if (!droppedHere_) vScroll_->setValue(scrolled);
    // The hint names what the drag under way would do: it ends with the drag, however
    // that ended (dropped, refused, or given up with Escape).
    SetStatus("");
    // Only what this program's own targets reported counts.
    CompleteDrag(ReportedDropEffect);
}

QByteArray SyxForm::SupplyPatchClip() {
    const auto clip = drag_.SourceClip(set_);
    if (!clip) return {};
    ++payloadsBuilt_;
    return QByteArray(reinterpret_cast<const char*>(clip->data()), qsizetype(clip->size()));
}

void SyxForm::CompleteDrag(int effect) {
    const auto r = drag_.Complete(set_, effect, SwapBuffer);
    switch (r.what) {
    case SetDrag::Completion::Nothing:
        return;
    case SetDrag::Completion::ShowCurrent:
        ShowPatch(-1, 0);
        SendSelectedPatch();
        return;
    case SetDrag::Completion::ShowCell:
        ShowSaveFlag();
        update(); // a removed patch renumbers the cells after it
        ShowPatch(r.row, r.col);
        if (r.sendsCurrent) SendSelectedPatch();
        CheckMenus();
        return;
    }
}

void SyxForm::Report(QDropEvent* event, int effect) {
    ReportedDropEffect = effect;
    event->setDropAction(ActionOf(effect));
    if (effect == EffectNone)
        event->ignore();
    else
        event->accept();
}

void SyxForm::dragEnterEvent(QDragEnterEvent* event) {
    GridDragOver(event, DragEntering);
}

void SyxForm::dragMoveEvent(QDragMoveEvent* event) {
    GridDragOver(event, DragMovingOver);
}

void SyxForm::dragLeaveEvent(QDragLeaveEvent*) {
    GridDragOver(nullptr, DragLeaving);
}

void SyxForm::GridDragOver(QDragMoveEvent* event, DragState state) {
    if (event) {
        if (!OffersClip(event)) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        const int shift = ShiftOf(event->modifiers());
        SetStatus(DragStatusText(shift));
        // Without the left button and a modifier the highlight stays where it was.
        if (event->buttons() != Qt::LeftButton || shift == 0) return;
    }
    if (state == DragLeaving) {
        ClearDropTarget();
        return;
    }
    if (state == DragEntering) setFocus();
    const QPointF t = ToTwips(event->position());
    const auto hit = HitTest(set_.Layout(), lastVisibleRow_, vScroll_->value(), t.x(), t.y());
    if (!hit) {
        ClearDropTarget();
        return;
    }
    if (dropScreenRow_ >= 0 &&
        (dropScreenRow_ != hit->screenRow || dropRow_ != hit->row || dropCol_ != hit->col))
        ClearDropTarget();
    dropScreenRow_ = hit->screenRow;
    dropRow_ = hit->row;
    dropCol_ = hit->col;
    DrawPatchCell(hit->row, hit->col);
}

void SyxForm::ClearDropTarget() {
    if (dropScreenRow_ < 0) return;
    dropScreenRow_ = -1;
    DrawPatchCell(dropRow_, dropCol_);
}

void SyxForm::dropEvent(QDropEvent* event) {
    droppedHere_ = true;
    ClearDropTarget();
    SetStatus("");
    const QPointF t = ToTwips(event->position());
    const auto hit = HitTest(set_.Layout(), lastVisibleRow_, vScroll_->value(), t.x(), t.y());
    std::optional<std::pair<int, int>> cell;
    if (hit) cell = {hit->row, hit->col};
    std::function<std::vector<uint8_t>()> payload;
    if (OffersClip(event)) payload = [data = event->mimeData()] { return BytesOf(data); };
    const int effect = drag_.Drop(set_, cell, ShiftOf(event->modifiers()), payload, SwapBuffer);
    Report(event, effect);
    if (effect == EffectNone) return;
    ShowSaveFlag();
    CheckMenus();
    ShowPatch(hit->row, hit->col);
    SendSelectedPatch();
}

void SyxForm::StripDragOver(int index, QDragMoveEvent* event, DragState state) {
    if (event) {
        if (!OffersClip(event)) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
    }
    QScrollBar* bar = vScroll_;
    if (state == DragEntering) {
        scrollTarget_ = index == 0 ? bar->minimum() : bar->maximum();
        scrollStep_ = index == 0 ? -1 : 1;
        if (bar->value() == scrollTarget_) return;
        bar->setValue(bar->value() + scrollStep_);
        if (!timer1_->isActive()) timer1_->start();
        return;
    }
    if (state == DragLeaving || bar->value() == scrollTarget_) {
        timer1_->stop();
        return;
    }
    const double y = event->position().y() * TwipsPerPixelY();
    const double h = strips_[std::size_t(index)]->height() * TwipsPerPixelY();
    scrollStep_ = index == 0 ? TopStripStep(y, h, bar->value())
                             : BottomStripStep(y, h, bar->value(), bar->maximum());
}

void SyxForm::ScrollTick() {
    QScrollBar* bar = vScroll_;
    bar->setValue(std::clamp(bar->value() + scrollStep_, bar->minimum(), bar->maximum()));
    if (bar->value() == scrollTarget_) timer1_->stop();
}

void SyxForm::BinDragOver(QDragMoveEvent* event) {
    if (!event) return;
    if (!OffersClip(event)) {
        event->ignore();
        return;
    }
    SetStatus("Delete patch");
    event->acceptProposedAction();
}

void SyxForm::BinDrop(QDropEvent* event) {
    droppedHere_ = true;
    SetStatus("");
    // The bin takes only a whole record; the modifier keys do not matter here.
    const bool whole = OffersClip(event) && ReadPatchClip(BytesOf(event->mimeData()));
    Report(event, whole ? EffectMove : EffectNone);
}

} // namespace rw
