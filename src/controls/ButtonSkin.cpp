// Push button faces: a bevelled plate with rounded corners, raised when up, sunken when
// pressed. The corners stay transparent so the backdrop shows there.

#include "controls/SkinPainters.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace rw {

namespace {
constexpr double Px = 15; // one pixel at 100%, in twips
} // namespace

void PaintButtonFace(QPainter& p, QSize size, bool down) {
    const QRectF outer(Px / 2, Px / 2, size.width() - Px, size.height() - Px);
    const double radius = 3.5 * Px;

    QLinearGradient fill(0, 0, 0, size.height());
    if (down) {
        fill.setColorAt(0, QColor(0x9a, 0x9c, 0xa2));
        fill.setColorAt(1, QColor(0xc4, 0xc6, 0xcc));
    } else {
        fill.setColorAt(0, QColor(0xf4, 0xf5, 0xf7));
        fill.setColorAt(0.5, QColor(0xdc, 0xde, 0xe2));
        fill.setColorAt(1, QColor(0xb8, 0xbb, 0xc2));
    }
    QPainterPath plate;
    plate.addRoundedRect(outer, radius, radius);
    p.fillPath(plate, fill);

    // The bevel: a light edge towards the light (top left), a dark one away from it.
    const QRectF inner = outer.adjusted(Px, Px, -Px, -Px);
    QPainterPath bevel;
    bevel.addRoundedRect(inner, radius - Px, radius - Px);
    const QColor light = down ? QColor(0, 0, 0, 70) : QColor(255, 255, 255, 200);
    const QColor dark = down ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 60);
    QLinearGradient edge(inner.topLeft(), inner.bottomRight());
    edge.setColorAt(0, light);
    edge.setColorAt(0.45, Qt::transparent);
    edge.setColorAt(0.55, Qt::transparent);
    edge.setColorAt(1, dark);
    p.strokePath(bevel, QPen(QBrush(edge), Px));

    p.strokePath(plate, QPen(QColor(0x3a, 0x3c, 0x44), Px));
}

void PaintButtonStrip(QPainter& p, QSize size) {
    QLinearGradient band(0, 0, 0, size.height());
    band.setColorAt(0, QColor(0x4a, 0x4d, 0x57));
    band.setColorAt(1, QColor(0x2c, 0x2e, 0x35));
    p.fillRect(QRectF(0, 0, size.width(), size.height()), band);
}

} // namespace rw
