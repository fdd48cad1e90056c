// The check and radio box: a sunken square, ticked with a check mark (check box) or a dot
// (radio button); greyed while disabled.

#include "controls/Skin.h"
#include "controls/SkinPainters.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace rw {

namespace {
constexpr double Px = 15; // one pixel at 100%, in twips
} // namespace

void PaintBox(QPainter& p, QSize size, int state) {
    const bool disabled = state & BoxDisabled;
    const QRectF outer(Px / 2, Px / 2, size.width() - Px, size.height() - Px);
    QLinearGradient well(outer.topLeft(), outer.bottomLeft());
    well.setColorAt(0, disabled ? QColor(0xc8, 0xc8, 0xcc) : QColor(0xe6, 0xe8, 0xec));
    well.setColorAt(1, disabled ? QColor(0xdc, 0xdc, 0xe0) : Qt::white);
    QPainterPath box;
    box.addRoundedRect(outer, 1.5 * Px, 1.5 * Px);
    p.fillPath(box, well);
    p.strokePath(box, QPen(disabled ? QColor(0x90, 0x90, 0x96) : QColor(0x30, 0x32, 0x3a), Px));
    // Inner shadow along the top and left: the box is sunk into the panel.
    p.setPen(QPen(QColor(0, 0, 0, disabled ? 30 : 60), Px));
    p.drawLine(QPointF(1.5 * Px, 1.5 * Px), QPointF(size.width() - 2 * Px, 1.5 * Px));
    p.drawLine(QPointF(1.5 * Px, 1.5 * Px), QPointF(1.5 * Px, size.height() - 2 * Px));

    if (!(state & BoxTicked)) return;
    const QColor mark = disabled ? QColor(0x84, 0x84, 0x8a) : QColor(0x14, 0x2c, 0x6e);
    const double w = size.width(), h = size.height();
    if (state & BoxRadio) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawEllipse(QPointF(w / 2, h / 2), w * 0.22, h * 0.22);
        return;
    }
    QPainterPath tick;
    tick.moveTo(w * 0.22, h * 0.52);
    tick.lineTo(w * 0.42, h * 0.72);
    tick.lineTo(w * 0.78, h * 0.28);
    p.strokePath(tick, QPen(mark, 2 * Px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace rw
