// The librarian window's page: its content is its model's width and at least the design
// height; a window made smaller (dragged, or tiled among many) shows page bars along its
// bottom and right edges that scroll it to every cell, the details panel and the bin.

#include <algorithm>

#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>

#include "librarian/SyxForm.h"
#include "shell/ScreenTwips.h"
#include "shell/WindowLimits.h"

namespace rw {

namespace {

// The window's design height and the part of it its title bar and borders take: the
// limits apply to the window, this widget is its client area.
constexpr int DesignHeight = 5370;
constexpr int FrameHeight = 420;
// The least it shows beside the bars: the row labels and the first column of cells, the
// headers and two rows.
constexpr int LeastWidth = 2280, LeastHeight = 1080;

int DesignClientHeight() {
    return TwipsToPixelsY(DesignHeight - FrameHeight);
}

} // namespace

QSize SyxForm::sizeHint() const {
    return {TwipsToPixelsX(set_.Layout().windowWidth), DesignClientHeight()};
}

void SyxForm::Place(QWidget* child, const QRect& content) {
    child->setGeometry(content.translated(origin_));
}

int SyxForm::ContentHeight() const {
    return std::max(room_.height(), DesignClientHeight());
}

void SyxForm::FitPage() {
    const QSize content = sizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize room = size();
    bool across = room.width() < content.width();
    if (across) room.rheight() -= bar;
    const bool down = room.height() < content.height();
    if (down) {
        room.rwidth() -= bar;
        if (!across && room.width() < content.width()) {
            across = true;
            room.rheight() -= bar;
        }
    }
    room_ = room;
    hPage_->setGeometry(0, height() - bar, room.width(), bar);
    vPage_->setGeometry(width() - bar, 0, bar, room.height());
    hPage_->setRange(0, across ? content.width() - room.width() : 0);
    vPage_->setRange(0, down ? content.height() - room.height() : 0);
    hPage_->setPageStep(std::max(1, room.width()));
    vPage_->setPageStep(std::max(1, room.height()));
    hPage_->setVisible(across);
    vPage_->setVisible(down);
    ScrollPage();
}

void SyxForm::ScrollPage() {
    const QPoint origin(-hPage_->value(), -vPage_->value());
    const QPoint by = origin - origin_;
    if (by.isNull()) return;
    origin_ = origin;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != hPage_ && child != vPage_) child->move(child->pos() + by);
    update();
}

void SyxForm::SetHook() {
    // Never wider than its content nor taller than its model's grid needs; smaller, it
    // scrolls. Held on the frame, so dragging an edge or tiling keeps to them.
    const GridLayout& g = set_.Layout();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    WindowLimits limits;
    limits.minimum = QSize(TwipsToPixelsX(LeastWidth) + bar, TwipsToPixelsY(LeastHeight) + bar);
    limits.maximum =
        QSize(TwipsToPixelsX(g.windowWidth), TwipsToPixelsY(g.largestHeight - FrameHeight));
    QMdiSubWindow* frame = Frame();
    if (!frame) {
        setMinimumSize(limits.minimum);
        setMaximumSize(limits.maximum);
        return;
    }
    // A new window opens at its content's size; one that showed its whole width (its
    // set converted to a wider model) takes the new width, keeping its height.
    const bool wholeWidth = width() >= HeldWindowLimits(*frame).maximum.width();
    HoldWindowLimits(*frame, limits);
    const QMargins m = frame->contentsMargins();
    if (!hooked_)
        frame->resize(sizeHint().grownBy(m));
    else if (wholeWidth)
        frame->resize(limits.maximum.width() + m.left() + m.right(), frame->height());
    hooked_ = true;
}

} // namespace rw
