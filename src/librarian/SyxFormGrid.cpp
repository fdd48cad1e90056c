// The grid half of the librarian window: its layout per model, the paint of rows,
// labels and cells, the resize rule, and the mouse and keys on the grid.

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "controls/FitText.h"
#include "controls/WinColour.h"
#include "librarian/DetailsPanel.h"
#include "librarian/EditorHook.h"
#include "librarian/SideButton.h"
#include "librarian/SyxForm.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"

namespace rw {

namespace {

// Windows colour order, with blue in the high byte: 0xFFD0D0 below is the #d0d0ff of the fifth
// header.
constexpr int32_t kBackColour = 0x202020;
constexpr int32_t kLabelColour = 0xFFD0D0;
// Twips from the content's left edge: the word "Bank" starts at 60, the row's label ends at 735
// and the stripe starts at 840.
constexpr int kLabelRight = 735;
constexpr int kBankLeft = 60;
constexpr int kStripeLeft = 840;

QColor Win(uint32_t colour) {
    return FromWinColour(int32_t(colour));
}

} // namespace

QPointF SyxForm::ToTwips(const QPointF& pixels) const {
    // The origin is in pixels, so it comes off before scaling. With origin_ at x -40, a pointer at
    // x 10 is over content pixel 50.
    const QPointF content = pixels - QPointF(origin_);
    return {content.x() * TwipsPerPixelX(), content.y() * TwipsPerPixelY()};
}

// The result is relative to the content. Add origin_ for a place in the window, except in
// paintEvent, whose painter is already moved there.
QRect SyxForm::ToPixels(const TwipsBox& box) const {
    return TwipsRect(box.left, box.top, box.width, box.height);
}

QPoint SyxForm::CellCentre(int screenRow, int col) const {
    return ToPixels(CellBox(set_.Layout(), screenRow, col)).center() + origin_;
}

void SyxForm::SetupLayout() {
    const GridLayout& g = set_.Layout();
    const int w = g.windowWidth;
    for (int k = 0; k < 4; ++k)
        Place(headers_[std::size_t(k)], TwipsRect(g.headerLeft[std::size_t(k)], 60, 1395, 255));
    Place(headers_[4], TwipsRect(6810, 60, 1395, 255));
    headers_[4]->setVisible(g.fifthHeader);
    Place(details_, TwipsRect(w - 3270, 0, 3105, 4965));
    Place(vScroll_, TwipsRect(w - 3630, ScrollBarTop, 255, ScrollBarHeightFor(lastVisibleRow_)));
    // The notices end where the Details button begins, so the button takes every click.
    const int buttonLeft = w - 4140;
    // The notice is 1950 twips wide for every model: it starts at w - 6090 and ends at w - 4140.
    const int noticeLeft = w - 3630 - 2460;
    for (QLabel* n : notices_) {
        Place(n, TwipsRect(noticeLeft, 0, buttonLeft - noticeLeft, 255));
        SetFittingText(n, n->text());
    }
    Place(detailsButton_, TwipsRect(buttonLeft, 0, 735, 315));
    detailsButton_->raise();
    // Comes last because it keeps the x positions set above and works out only heights and
    // vertical places. It also replaces the bar height above, which used the previous row count.
    Resize();
}

void SyxForm::resizeEvent(QResizeEvent*) {
    // Skips events that arrive during construction, and a minimised window, whose size says
    // nothing about how many rows to show.
    if (!isLoading_ && !isMinimized()) Resize();
}

void SyxForm::Resize() {
    // Goes first: the page bars change the room left to the content and its origin_, which the
    // lines below use.
    FitPage();
    const GridLayout& g = set_.Layout();
    const int clientHeight = ContentHeight() * TwipsPerPixelY();
    lastVisibleRow_ = LastVisibleRowFor(clientHeight, g.tempRow);
    // If the current value is above the new maximum, the bar pulls it back and its valueChanged
    // repaints the grid.
    vScroll_->setMaximum(ScrollMaxFor(g.tempRow, lastVisibleRow_));
    // The bar runs beside the rows shown, down to the foot of the last, and has nothing
    // to move while every row is shown.
    const QRect bar = vScroll_->geometry();
    vScroll_->setGeometry(bar.x(), bar.y(), bar.width(),
                          TwipsToPixelsY(ScrollBarHeightFor(lastVisibleRow_)));
    vScroll_->setEnabled(vScroll_->maximum() > 0);
    for (QLabel* n : notices_) n->move(n->x(), origin_.y() + TwipsToPixelsY(clientHeight - 345));
    detailsButton_->move(detailsButton_->x(), origin_.y() + TwipsToPixelsY(clientHeight - 405));
    PlaceBottomStrip(clientHeight);
    // PlaceBottomStrip raises the Details button, so the page bars are raised after it to stay on
    // top.
    hPage_->raise();
    vPage_->raise();
}

void SyxForm::DrawPatchCell(int row, int col) {
    // The row given is a bank row. With the bar at 10, row 12 is screen row 2; a row out of view
    // is skipped and gets painted when it scrolls in.
    const int screenRow = row - vScroll_->value();
    if (screenRow < 0 || screenRow > lastVisibleRow_) return;
    // A text wider than its cell overflows both sides: the whole row is drawn again.
    const TwipsBox box = CellBox(set_.Layout(), screenRow, col);
    // This only queues a repaint. paintEvent reads the state later, so change the selection or
    // drop target in the same handler.
    update(ToPixels({0, box.top, set_.Layout().windowWidth, box.height}).translated(origin_));
}

void SyxForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FromWinColour(kBackColour));
    p.translate(origin_);
    const GridLayout& g = set_.Layout();
    const int v = vScroll_->value();
    const int last = lastVisibleRow_;
    // Scrolled to the end, the last row shown is the temporary row, with its own label and a
    // single cell.
    const bool atEnd = v == vScroll_->maximum();
    const QColor labelColour = FromWinColour(kLabelColour);
    // With last at 7, the end position labels screen rows 0 to 6 as banks and leaves 7 for "tmp";
    // elsewhere 0 to 7 are all banks.
    const int labelled = atEnd ? last : last + 1;
    const int stripeRight = g.gridLeft + g.lastCol * g.colPitch;

    auto label = [&](int s, const QString& text) {
        p.drawText(TwipsRect(0, GridTop + s * RowPitch, kLabelRight, 255),
                   Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, text);
    };
    p.setPen(labelColour);
    for (int s = 0; s < labelled; ++s) {
        // The stripes are drawn before the cells, which then cover them, so a stripe shows only
        // between and beside the boxes.
        p.fillRect(TwipsRect(kStripeLeft, 450 + s * RowPitch, stripeRight - kStripeLeft, 75),
                   labelColour);
        p.drawText(TwipsRect(kBankLeft, GridTop + s * RowPitch, 600, 255),
                   Qt::AlignLeft | Qt::AlignTop, "Bank");
        label(s, QString::fromStdString(RowLabel(set_.PatchFormat(), v + s)));
    }
    if (atEnd) {
        p.fillRect(TwipsRect(kStripeLeft, 450 + last * RowPitch, g.gridLeft - 15 - kStripeLeft, 75),
                   labelColour);
        label(last, "tmp");
    }

    const PatchBoxColours& c = Settings.Colours;
    for (int s = 0; s <= last; ++s) {
        const int row = v + s;
        // The temporary row has column 0 only; the others run through lastCol inclusive.
        const int cols = s == last && atEnd ? 0 : g.lastCol;
        for (int col = 0; col <= cols; ++col) {
            // A cell can be stored, drop target, drag source and selected at once; ColoursOf
            // settles which colours win.
            const CellState state{set_.SlotIndex(row, col) > 0,
                                  dropScreenRow_ >= 0 && row == dropRow_ && col == dropCol_,
                                  drag_.Source() == row * SlotCols + col,
                                  row == set_.SelRow() && col == set_.SelCol()};
            QColor box, text;
            switch (ColoursOf(state)) {
            case CellColours::Preset:
                box = Win(c.PresetBoxColour), text = Win(c.PresetTextColour);
                break;
            case CellColours::Stored:
                box = Win(c.StoredBoxColour), text = Win(c.StoredTextColour);
                break;
            case CellColours::Current:
                box = Win(c.CurrentBoxColour), text = Win(c.CurrentTextColour);
                break;
            case CellColours::Drag:
                box = Win(c.DragBoxColour), text = Win(c.DragTextColour);
                break;
            }
            const QRect cell = ToPixels(CellBox(g, s, col));
            p.fillRect(cell, box);
            // Painted after the box, which would hide it, and before the text, which must stay
            // readable over it.
            if (set_.SlotModified(row, col))
                p.fillRect(ToPixels(ModifiedBar(g, s, col)), Win(c.ModifiedMarkerColour));
            p.setPen(text);
            p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                       QString::fromStdString(set_.CellText(row, col)));
        }
    }
}

void SyxForm::mousePressEvent(QMouseEvent* event) {
    const QPointF t = ToTwips(event->position());
    const auto hit = HitTest(set_.Layout(), lastVisibleRow_, vScroll_->value(), t.x(), t.y());
    // Forgets an earlier press first, so a press off the cells can't leave an old one for
    // mouseMoveEvent to drag.
    press_.reset();
    // Recorded with or without a modifier, because mouseMoveEvent checks the modifiers only once
    // the pointer moves.
    if (hit && event->button() == Qt::LeftButton)
        press_ = DragPress{event->position().toPoint(), hit->row, hit->col};
    // A press with a modifier belongs to drag and drop.
    if (event->modifiers() != Qt::NoModifier || !hit) return;
    if (event->button() != Qt::LeftButton) {
        // Another button on the selected patch opens the editor on it.
        if (hit->row == set_.SelRow() && hit->col == set_.SelCol() && set_.Current() &&
            PatchEditor()) {
            PatchEditor()(*this);
            setFocus();
            // Picks up what the editor changed once its call has returned.
            PlugInExiting();
        }
        return;
    }
    if (set_.SlotIndex(hit->row, hit->col) > 0) {
        // Kept before SelectCell replaces them, so that the old cell can be redrawn. A row below 0
        // means there was no selection.
        const int oldRow = set_.SelRow(), oldCol = set_.SelCol();
        if (oldRow != hit->row || oldCol != hit->col) {
            set_.SelectCell(hit->row, hit->col);
            if (oldRow >= 0) DrawPatchCell(oldRow, oldCol);
        }
        // Runs for the selected cell too, so clicking it again sends the patch to the unit once
        // more.
        ShowPatch(-1, 0);
        SendSelectedPatch();
    } else if (hit->row != set_.Layout().tempRow && set_.FactoryCopy(hit->row, hit->col)) {
        // The copy changes the set, so the save flag and menus follow, but nothing is sent to the
        // unit.
        ShowSaveFlag();
        DrawPatchCell(hit->row, hit->col);
        CheckMenus();
    }
}

void SyxForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const int oldRow = set_.SelRow(), oldCol = set_.SelCol();
        // On false there was no patch to move to, and nothing is redrawn or sent.
        if (set_.SelectNext()) {
            if (oldRow >= 0) DrawPatchCell(oldRow, oldCol);
            ShowPatch(-1, 0);
            SendSelectedPatch();
        }
        break;
    }
    // Sends the current patch again without moving the selection.
    case Qt::Key_Space:
        if (set_.Count() > 0) {
            ShowPatch(-1, 0);
            SendSelectedPatch();
        }
        break;
    case Qt::Key_PageUp:
        // Five rows a key, stopping at the ends: from row 3, Page Up goes to 0.
        vScroll_->setValue(std::max(vScroll_->value() - 5, 0));
        break;
    case Qt::Key_PageDown:
        vScroll_->setValue(std::min(vScroll_->value() + 5, vScroll_->maximum()));
        break;
    default:
        // The base class lets an unhandled key travel on to the parent; returning here keeps the
        // accept below from swallowing it.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace rw
