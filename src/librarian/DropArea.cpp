/*
 * A widget that accepts drags but decides nothing about them: it hands each drag event to the
 * callback its owner has set. OnDragOver serves entering, moving and leaving, told apart by the
 * DragState, and OnDrop serves the drop. Painting happens just for the bin.
 */
#include "librarian/DropArea.h"

#include <QDragEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace rw {

DropArea::DropArea(bool bin, QWidget* parent) : QWidget(parent), bin_(bin) {
    setAcceptDrops(true);
    // Qt then fills no background, so what lies beneath a strip stays visible.
    setAttribute(Qt::WA_NoSystemBackground);
    if (bin) setToolTip("Drop a patch here to delete it");
}

void DropArea::paintEvent(QPaintEvent*) {
    if (!bin_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The picture is laid out in fractions of the widget's size, so it scales with the panel.
    const QRectF r =
        QRectF(rect()).adjusted(width() * 0.2, height() * 0.12, -width() * 0.2, -height() * 0.08);
    const qreal lid = r.top() + r.height() * 0.18;
    p.setPen(QPen(QColor(200, 200, 215), 1.5));
    p.setBrush(QColor(90, 90, 110));
    QPainterPath body;
    body.moveTo(r.left() + r.width() * 0.08, lid);
    body.lineTo(r.right() - r.width() * 0.08, lid);
    body.lineTo(r.right() - r.width() * 0.16, r.bottom());
    body.lineTo(r.left() + r.width() * 0.16, r.bottom());
    body.closeSubpath();
    p.drawPath(body);
    p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.08, r.width(), r.height() * 0.1));
    p.drawRect(
        QRectF(r.center().x() - r.width() * 0.15, r.top(), r.width() * 0.3, r.height() * 0.08));
    // Three ribs, at a quarter, half and three quarters of the width.
    for (int k = 1; k <= 3; ++k) {
        const qreal x = r.left() + r.width() * k / 4.0;
        p.drawLine(QPointF(x, lid + r.height() * 0.12), QPointF(x, r.bottom() - r.height() * 0.1));
    }
}

void DropArea::dragEnterEvent(QDragEnterEvent* event) {
    // An unset std::function throws when called, hence the test. The callback must accept the
    // event for Qt to go on sending moves.
    if (OnDragOver) OnDragOver(event, DragEntering);
}

void DropArea::dragMoveEvent(QDragMoveEvent* event) {
    if (OnDragOver) OnDragOver(event, DragMovingOver);
}

void DropArea::dragLeaveEvent(QDragLeaveEvent*) {
    if (OnDragOver) OnDragOver(nullptr, DragLeaving);
}

void DropArea::dropEvent(QDropEvent* event) {
    if (OnDrop) OnDrop(event);
}

} // namespace rw
