/*
 * Draws the window's small pictures in code and caches the results. EditorPixmap looks for a
 * picture under its kind, size and pixel ratio; on a miss it prepares a transparent pixmap, and
 * Paint passes it to the drawing function for that kind. The drawing functions work in device
 * independent pixels and scale their shapes to the size given, so the ratio matters to
 * EditorPixmap alone. Cached pictures are kept until the program ends.
 */
#include "editor/EditorPictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rw {

namespace {

// The gradient runs across the bar, top to bottom for a horizontal piece and left to right for a
// vertical one, with a lighter line along the top or left edge.
void Frame(QPainter& p, QSize s, bool horizontal) {
    QLinearGradient g(0, 0, horizontal ? 0 : s.width(), horizontal ? s.height() : 0);
    g.setColorAt(0, QColor(0x5a, 0x5a, 0x66));
    g.setColorAt(0.5, QColor(0x30, 0x30, 0x3a));
    g.setColorAt(1, QColor(0x48, 0x48, 0x52));
    p.fillRect(QRect(QPoint(), s), g);
    p.setPen(QColor(0x70, 0x70, 0x7c));
    if (horizontal)
        p.drawLine(0, 0, s.width(), 0);
    else
        p.drawLine(0, 0, 0, s.height());
}

void Block(QPainter& p, QSize s, bool on) {
    // The half pixel inset keeps the one pixel outline inside the picture instead of cutting it at
    // the edges.
    const QRectF r(0.5, 0.5, s.width() - 1.0, s.height() - 1.0);
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(0x60, 0x60, 0x68));
    g.setColorAt(1, QColor(0x28, 0x28, 0x2e));
    p.setPen(QColor(0x18, 0x18, 0x1c));
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    // The lamp in the middle: lit red when the block is on.
    const qreal d = std::min(s.width(), s.height()) * 0.5;
    // The lamp is as wide as the picture's shorter side and half as high. In 30 by 20, d is 10 and
    // the lamp is 20 by 10 at (5, 5).
    const QRectF lamp(s.width() / 2.0 - d, s.height() / 2.0 - d / 2, d * 2, d);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? QColor(0xff, 0x30, 0x20) : QColor(0x50, 0x18, 0x14));
    p.drawRoundedRect(lamp, d / 3, d / 3);
}

void Arrow(QPainter& p, QSize s, bool left) {
    const qreal w = s.width(), h = s.height();
    QPainterPath path;
    if (left) {
        path.moveTo(w * 0.8, h * 0.15);
        path.lineTo(w * 0.2, h * 0.5);
        path.lineTo(w * 0.8, h * 0.85);
    } else {
        path.moveTo(w * 0.2, h * 0.15);
        path.lineTo(w * 0.8, h * 0.5);
        path.lineTo(w * 0.2, h * 0.85);
    }
    path.closeSubpath();
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setBrush(QColor(0xe0, 0xe0, 0xe0));
    p.drawPath(path);
}

void Help(QPainter& p, QSize s) {
    const QRectF r(0.5, 0.5, s.width() - 1.0, s.height() - 1.0);
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setBrush(QColor(0xf0, 0xe0, 0x60));
    p.drawEllipse(r);
    QFont f = p.font();
    f.setBold(true);
    // Three quarters of the height, so 15 for an icon 20 high, but not under 6, since Qt needs a
    // pixel size above zero.
    f.setPixelSize(std::max(6, int(s.height() * 0.75)));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, "?");
}

void Corner(QPainter& p, QSize s) {
    p.setPen(Qt::black);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawEllipse(QRectF(0.5, 0.5, s.width() - 1.0, s.height() - 1.0));
}

void Paint(QPainter& p, EditorPicture kind, QSize s) {
    switch (kind) {
    case EditorPicture::FrameTop:
    case EditorPicture::FrameBottom:
        Frame(p, s, true);
        break;
    case EditorPicture::FrameLeft:
    case EditorPicture::FrameRight:
        Frame(p, s, false);
        break;
    case EditorPicture::BlockOff:
    case EditorPicture::BlockOn:
        Block(p, s, kind == EditorPicture::BlockOn);
        break;
    case EditorPicture::ArrowLeft:
    case EditorPicture::ArrowRight:
        Arrow(p, s, kind == EditorPicture::ArrowLeft);
        break;
    case EditorPicture::HelpIcon:
        Help(p, s);
        break;
    case EditorPicture::CornerMark:
        Corner(p, s);
        break;
    }
}

} // namespace

QPixmap EditorPixmap(EditorPicture kind, QSize pixels, qreal ratio) {
    static QHash<QString, QPixmap> cache;
    const QString key =
        QString("%1:%2x%3@%4").arg(int(kind)).arg(pixels.width()).arg(pixels.height()).arg(ratio);
    if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;
    // At least one pixel each way: an empty size would make a null pixmap, which cannot be painted
    // on.
    QPixmap pm(std::max(1, int(std::lround(pixels.width() * ratio))),
               std::max(1, int(std::lround(pixels.height() * ratio))));
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is copied into the cache.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        Paint(p, kind, pixels);
    }
    cache.insert(key, pm);
    return pm;
}

} // namespace rw
