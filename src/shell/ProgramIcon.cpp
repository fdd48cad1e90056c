#include "shell/ProgramIcon.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace rw {

QPixmap ProgramIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;

    // The unit's body: a dark rounded case with a lighter top edge.
    QLinearGradient body(0, 0, 0, s);
    body.setColorAt(0, QColor(0x4a, 0x4f, 0x5a));
    body.setColorAt(1, QColor(0x1c, 0x1f, 0x26));
    p.setPen(QPen(QColor(0x10, 0x12, 0x16), s / 32));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.16, s * 0.16);

    // The knob, with its pointer at two o'clock.
    const QPointF centre(s * 0.5, s * 0.44);
    const double r = s * 0.25;
    QRadialGradient knob(centre - QPointF(r * 0.3, r * 0.3), r * 1.3);
    knob.setColorAt(0, QColor(0xf4, 0xc2, 0x4a));
    knob.setColorAt(1, QColor(0xb0, 0x6a, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(knob);
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(0x20, 0x14, 0x04), s / 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(r * 0.62, -r * 0.52));

    // Three switch lamps along the bottom.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 1 ? QColor(0xff, 0x50, 0x40) : QColor(0x60, 0xd0, 0x70));
        p.drawEllipse(QPointF(s * (0.3 + 0.2 * i), s * 0.8), s * 0.05, s * 0.05);
    }
    return pixmap;
}

QIcon ProgramIcon() {
    // Drawn once while the application runs: every window shares the same pictures.
    static QIcon* drawn = nullptr;
    if (!drawn) {
        drawn = new QIcon;
        for (int size : {16, 24, 32, 48, 64, 128}) drawn->addPixmap(ProgramIconPixmap(size));
        qAddPostRoutine([] {
            delete drawn;
            drawn = nullptr;
        });
    }
    return *drawn;
}

} // namespace rw
