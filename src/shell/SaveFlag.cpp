/*
 * Paints the marker from shapes placed as fractions of the size, each over the ones before, so it
 * scales to any size asked for.
 */
#include "shell/SaveFlag.h"

#include <QPainter>

namespace rw {

QPixmap SaveFlagPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // At 14 pixels and below the outline stays 1 pixel wide instead of fading.
    p.setPen(QPen(QColor(0x20, 0x20, 0x40), std::max(1.0, s / 14)));
    p.setBrush(QColor(0x40, 0x50, 0xA0));
    p.drawRect(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.22, s * 0.08, s * 0.56, s * 0.34));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(QRectF(s * 0.28, s * 0.6, s * 0.44, s * 0.32));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0x20, 0x20));
    p.drawEllipse(QRectF(s * 0.62, s * 0.62, s * 0.36, s * 0.36));
    return picture;
}

} // namespace rw
