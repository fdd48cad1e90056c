// The rotary knob's body, 765 x 720 twips around the centre (375, 375): a scale of eleven
// marks over the 300 degrees, a knurled rim and a domed cap in one of five colours. The
// pointer disc is drawn by the knob itself.

#include "controls/ControlMath.h"
#include "controls/SkinPainters.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace rw {

namespace {
constexpr double Px = 15; // one pixel at 100%, in twips
constexpr double Cx = 375;
constexpr double Cy = 375;

QColor CapColour(int colour) {
    switch (colour) {
    case 1:
        return QColor(0xc4, 0x6a, 0x7c); // rose
    case 2:
        return QColor(0x4f, 0x9a, 0x62); // green
    case 3:
        return QColor(0x45, 0x74, 0xc0); // blue
    case 4:
        return QColor(0x8c, 0x8f, 0x96); // grey
    default:
        return QColor(0x8e, 0x6c, 0xaa); // mauve
    }
}

// A point at a scale angle (degrees clockwise on screen from straight down).
QPointF AtAngle(double degrees, double radius) {
    const double a = degrees * TwoPi / 360;
    return {Cx - radius * std::sin(a), Cy + radius * std::cos(a)};
}
} // namespace

void PaintKnobBody(QPainter& p, QSize, int colour) {
    // Scale: 0 at 30 degrees, Max at 330, the gap at the bottom.
    // Light marks edged in black, so that they read on a dark panel and on a light one.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= 10; ++i) {
            const double angle = 30 + 30.0 * i;
            const bool major = i == 0 || i == 5 || i == 10;
            const double width = (major ? 2 * Px : 1.2 * Px) + (pass == 0 ? 1.2 * Px : 0);
            p.setPen(QPen(pass == 0 ? QColor(0, 0, 0, 170) : QColor(0xe8, 0xea, 0xef), width,
                          Qt::SolidLine, Qt::RoundCap));
            p.drawLine(AtAngle(angle, 320), AtAngle(angle, major ? 352 : 342));
        }
    }

    // Shadow, then the knurled rim.
    p.setPen(Qt::NoPen);
    QRadialGradient shadow(Cx + 12, Cy + 18, 310);
    shadow.setColorAt(0.85, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(QPointF(Cx + 12, Cy + 18), 310, 310);

    const double rim = 292;
    QRadialGradient rimFill(Cx - 90, Cy - 110, 420);
    rimFill.setColorAt(0, QColor(0x6a, 0x6c, 0x74));
    rimFill.setColorAt(1, QColor(0x1c, 0x1d, 0x22));
    p.setBrush(rimFill);
    p.drawEllipse(QPointF(Cx, Cy), rim, rim);
    p.setPen(QPen(QColor(255, 255, 255, 45), Px));
    for (int i = 0; i < 48; ++i) p.drawLine(AtAngle(i * 7.5, rim - 36), AtAngle(i * 7.5, rim - 4));
    p.setPen(QPen(QColor(0, 0, 0, 200), Px));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(Cx, Cy), rim, rim);

    // The domed cap, lit from the top left.
    const double cap = 250;
    const QColor base = CapColour(colour);
    QRadialGradient dome(Cx - 80, Cy - 95, 330);
    dome.setColorAt(0, base.lighter(165));
    dome.setColorAt(0.55, base);
    dome.setColorAt(1, base.darker(190));
    p.setPen(QPen(QColor(0, 0, 0, 150), Px));
    p.setBrush(dome);
    p.drawEllipse(QPointF(Cx, Cy), cap, cap);
}

} // namespace rw
