/*
 * Paints three backgrounds into new pixmaps: a vertical gradient with streaks, another with a dark
 * bottom line, and a diagonal one. Each result depends on the size alone, so repeated runs draw
 * the same picture.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace gallery {

QPixmap PanelPicture(QSize size) {
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0x3b, 0x40, 0x4b));
    fill.setColorAt(1, QColor(0x22, 0x25, 0x2c));
    p.fillRect(picture.rect(), fill);
    // A brushed finish: faint horizontal streaks from a fixed seed.
    QRandomGenerator streaks(356);
    for (int y = 0; y < size.height(); ++y) {
        // The upper bound is exclusive, so the opacity is 4 to 13 out of 255.
        p.setPen(QColor(255, 255, 255, streaks.bounded(4, 14)));
        // Needs a width above 0. A streak that starts near the right edge is simply clipped there.
        const int x = streaks.bounded(size.width());
        p.drawLine(x, y, x + streaks.bounded(40, 200), y);
    }
    return picture;
}

QPixmap TopBandPicture(QSize size) {
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(0x5a, 0x5f, 0x6b));
    fill.setColorAt(1, QColor(0x33, 0x36, 0x3e));
    p.fillRect(picture.rect(), fill);
    p.setPen(QColor(0x14, 0x15, 0x18));
    p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return picture;
}

QPixmap DialogPicture(QSize size) {
    QPixmap picture(size);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, QColor(0xe9, 0xe4, 0xd8));
    fill.setColorAt(1, QColor(0xc9, 0xc2, 0xb0));
    p.fillRect(picture.rect(), fill);
    return picture;
}

} // namespace gallery
