/*
 * Paints the part of a host window's picture that lies behind a control, so that the control seems
 * transparent. Both painters work out the control's offset within the picture and leave the
 * copying to CopyUnder.
 */
#include "controls/Backdrop.h"

#include <QLabel>
#include <QPixmap>

namespace rw {

namespace {

bool CopyUnder(QPainter& p, const QWidget& control, const QPixmap& picture, QPoint origin) {
    if (picture.isNull()) return false;
    const qreal ratio = picture.devicePixelRatio();
    // The source is in the pixmap's own pixels: at ratio 2, a control 20 wide at x 10 copies from
    // 20 to 60.
    const QRectF source(origin.x() * ratio, origin.y() * ratio, control.width() * ratio,
                        control.height() * ratio);
    p.drawPixmap(QRectF(0, 0, control.width(), control.height()), picture, source);
    return true;
}

} // namespace

bool PaintImageBackdrop(QPainter& p, const QWidget& control, const char* imageName) {
    const QWidget* host = control.window();
    const auto* image = host->findChild<const QLabel*>(imageName);
    if (!image) return false;
    const QPoint origin = control.mapTo(host, QPoint()) - image->mapTo(host, QPoint());
    return CopyUnder(p, control, image->pixmap(), origin);
}

bool PaintWindowPicture(QPainter& p, const QWidget& control) {
    const QWidget* host = control.window();
    // A control that is its own window has no host to take a picture from.
    if (host == &control) return false;
    const QPixmap picture = host->property(HostPictureProperty).value<QPixmap>();
    return CopyUnder(p, control, picture, control.mapTo(host, QPoint()));
}

QColor AmbientColour(const QWidget& control) {
    const QWidget* container = control.parentWidget();
    return (container ? container : &control)->palette().color(QPalette::Window);
}

} // namespace rw
