// Slider tracks (a dark groove with a light lower lip, and scale marks) and the ridged caps
// that slide on them.

#include "controls/SkinPainters.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace rw {

namespace {
constexpr double Px = 15; // one pixel at 100%, in twips

void Groove(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.addRoundedRect(r, 1.5 * Px, 1.5 * Px);
    p.fillPath(path, QColor(0x16, 0x17, 0x1b));
    p.strokePath(path, QPen(QColor(255, 255, 255, 90), Px));
    p.fillRect(r.adjusted(Px, Px, -Px, -r.height() / 2), QColor(0, 0, 0, 120));
}

void Marks(QPainter& p, double from, double to, int count, double across, double length,
           bool vertical) {
    p.setPen(QPen(QColor(0x20, 0x22, 0x28, 200), Px));
    for (int i = 0; i < count; ++i) {
        const double at = from + (to - from) * i / (count - 1);
        const double len = i == 0 || i == count - 1 || i == count / 2 ? length * 1.6 : length;
        if (vertical)
            p.drawLine(QPointF(across, at), QPointF(across + len, at));
        else
            p.drawLine(QPointF(at, across), QPointF(at, across + len));
    }
}
} // namespace

// 1755 x 315: the groove runs along the knob's centre line (y 135).
void PaintHSliderTrack(QPainter& p, QSize size) {
    Groove(p, QRectF(40, 135 - 2 * Px, size.width() - 80, 4 * Px));
}

// 300 x 915, painted at x 345: the groove runs along the knob's centre (x 495, or 150 here),
// with scale marks on both sides.
void PaintVSliderTrack(QPainter& p, QSize size) {
    const double centre = size.width() / 2.0;
    Groove(p, QRectF(centre - 2 * Px, 40, 4 * Px, size.height() - 80));
    Marks(p, 67, size.height() - 67, 11, 0, 3 * Px, true);
    Marks(p, 67, size.height() - 67, 11, size.width() - 3 * Px, 3 * Px, true);
}

// 330 x 2475, painted at x 735: the groove lies between the two knobs (x 892, or 157 here).
void PaintRangeTrack(QPainter& p, QSize size) {
    Groove(p, QRectF(157 - 2 * Px, 40, 4 * Px, size.height() - 80));
}

// 135 x 240: a vertical cap with a dark index line.
void PaintHSliderKnob(QPainter& p, QSize size) {
    const QRectF r(Px / 2, Px / 2, size.width() - Px, size.height() - Px);
    QLinearGradient fill(r.topLeft(), r.topRight());
    fill.setColorAt(0, QColor(0xfa, 0xfa, 0xfb));
    fill.setColorAt(1, QColor(0xa8, 0xab, 0xb3));
    QPainterPath cap;
    cap.addRoundedRect(r, 2 * Px, 2 * Px);
    p.fillPath(cap, fill);
    p.strokePath(cap, QPen(QColor(0x2a, 0x2c, 0x32), Px));
    p.fillRect(QRectF(size.width() / 2.0 - Px / 2, 3 * Px, Px, size.height() - 6 * Px),
               QColor(0x20, 0x20, 0x24));
}

// 240 x 135: a horizontal cap with ridges and an index line; the range slider's two caps
// carry a coloured index (blue for the minimum, red for the maximum).
void PaintSliderKnob(QPainter& p, QSize size, int variant) {
    const QRectF r(Px / 2, Px / 2, size.width() - Px, size.height() - Px);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, QColor(0xfa, 0xfa, 0xfb));
    fill.setColorAt(0.5, QColor(0xd6, 0xd8, 0xdd));
    fill.setColorAt(1, QColor(0x9c, 0x9f, 0xa8));
    QPainterPath cap;
    cap.addRoundedRect(r, 2 * Px, 2 * Px);
    p.fillPath(cap, fill);
    p.setPen(QPen(QColor(0, 0, 0, 50), Px));
    for (double x = 3 * Px; x < size.width() - 2 * Px; x += 2 * Px) {
        if (std::abs(x - size.width() / 2.0) < 2 * Px) continue;
        p.drawLine(QPointF(x, 2 * Px), QPointF(x, size.height() - 2 * Px));
    }
    const QColor index = variant == 1   ? QColor(0x1e, 0x5a, 0xc8)
                         : variant == 2 ? QColor(0xc8, 0x28, 0x28)
                                        : QColor(0x18, 0x18, 0x1c);
    p.fillRect(QRectF(1.5 * Px, size.height() / 2.0 - Px, size.width() - 3 * Px, 2 * Px), index);
    p.strokePath(cap, QPen(QColor(0x2a, 0x2c, 0x32), Px));
}

} // namespace rw
