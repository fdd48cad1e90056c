/*
 * Draws and runs one box whose stored value, shown tick and enabled flag are held apart. Left
 * clicks and loaded properties go through the setters, which end in a repaint; a click alone
 * raises the event. In a group, ticking one box unticks its fellows through their own SetValue.
 */
#include "controls/CheckRadio.h"

#include <QMouseEvent>

namespace rw {

CheckRadio::CheckRadio(QWidget* parent) : TwipsWidget(QSize(195, 195), parent) {}

void CheckRadio::SetValue(bool value) {
    if (optionGroup_ && value && !objectName().isEmpty()) {
        // Clearing cannot loop back here, as a call with false skips this block. Boxes sharing
        // this Index are left alone.
        for (CheckRadio* other : window()->findChildren<CheckRadio*>(objectName()))
            if (other != this && other->Index() != index_) other->SetValue(false);
    }
    value_ = value;
    Show(value);
}

void CheckRadio::SetOptionGroup(bool on) {
    optionGroup_ = on;
    update();
}

void CheckRadio::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling hides the tick but keeps value_, so enabling again brings it back.
    Show(enabled && value_);
}

void CheckRadio::Show(bool ticked) {
    showsTicked_ = ticked;
    update();
}

void CheckRadio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int state = (showsTicked_ ? BoxTicked : 0) | (enabled_ ? 0 : BoxDisabled) |
                      (optionGroup_ ? BoxRadio : 0);
    // Both pictures are stretched over the whole control.
    const QPixmap picture = Picture(SkinKind::Box, state, 0, SizeTwips());
    p.drawPixmap(QRectF(rect()), picture, QRectF(picture.rect()));
}

void CheckRadio::mousePressEvent(QMouseEvent* e) {
    leftPressed_ = e->button() == Qt::LeftButton;
}

// A click: a left press and its release on the box.
void CheckRadio::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = leftPressed_ && e->button() == Qt::LeftButton && rect().contains(e->pos());
    leftPressed_ = false;
    // A click on a ticked radio button changes nothing and raises no event, so the user cannot
    // empty a group.
    if (!click || !enabled_ || (optionGroup_ && value_)) return;
    SetValue(!value_);
    emit Click(value_);
}

// Value comes before OptionGroup, so loading a box never clears the rest of its group.
void CheckRadio::ReadProperties(const PropertyBag& bag) {
    if (const auto v = ReadBool(bag, "Value", false)) SetValue(*v);
    if (const auto v = ReadBool(bag, "OptionGroup", false)) SetOptionGroup(*v);
    if (const auto v = ReadBool(bag, "Enabled", true)) SetEnabled(*v);
}

PropertyBag CheckRadio::WriteProperties() const {
    PropertyBag bag;
    Write(bag, "Value", value_, false);
    Write(bag, "OptionGroup", optionGroup_, false);
    Write(bag, "Enabled", enabled_, true);
    return bag;
}

} // namespace rw
