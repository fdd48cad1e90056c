/*
 * Draws a captioned button and turns a left press and release over it into Clicked. The press
 * starts the tracking, moves switch the pressed look as the pointer leaves and returns, and the
 * release acts if the button still looks pressed.
 */
#include "librarian/SideButton.h"

#include "controls/FitText.h"

#include <QMouseEvent>
#include <QPainter>

namespace rw {

SideButton::SideButton(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void SideButton::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    update();
}

void SideButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // One pixel less on the right and bottom keeps the outline inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, pressed_ ? QColor(150, 150, 160) : QColor(235, 235, 240));
    face.setColorAt(1, pressed_ ? QColor(190, 190, 200) : QColor(170, 170, 180));
    p.setPen(QColor(60, 60, 70));
    p.setBrush(face);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::black);
    p.setFont(CaptionFont());
    p.drawText(rect().translated(pressed_ ? 1 : 0, pressed_ ? 1 : 0), Qt::AlignCenter, caption_);
}

QFont SideButton::CaptionFont() const {
    return FittingFont(font(), caption_, width() - FitMargin);
}

void SideButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    tracking_ = true;
    SetPressed(true);
}

void SideButton::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_ || !(event->buttons() & Qt::LeftButton)) return;
    SetPressed(rect().contains(event->position().toPoint()));
}

void SideButton::mouseReleaseEvent(QMouseEvent*) {
    // Whether to act is decided before SetPressed clears the flag it depends on. Clicked is
    // emitted last, so its handlers find the button already released.
    const bool act = tracking_ && pressed_;
    SetPressed(false);
    tracking_ = false;
    if (act) emit Clicked();
}

} // namespace rw
