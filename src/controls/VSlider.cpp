#include "controls/VSlider.h"

#include "controls/Backdrop.h"
#include "controls/ControlPaint.h"
#include "controls/Twips.h"

#include <QMouseEvent>

namespace rw {

namespace {
constexpr QSize ControlSize(990, 1215);
constexpr QRect TrackPlace(345, 0, 300, 915);
constexpr int TravelPixels = 52;
} // namespace

VSlider::VSlider(QWidget* parent, LabelTextFunction labelText)
    : TwipsWidget(ControlSize, parent),
      model_(PixelsToTwips(TravelPixels, TwipsPerPixel()), std::move(labelText)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

void VSlider::SetMax(int16_t max) {
    model_.SetMax(max);
    update();
}

void VSlider::SetValue(int32_t value) {
    model_.SetValue(value);
    update();
}

void VSlider::SetEnabled(bool enabled) {
    model_.SetEnabled(enabled);
    update();
}

void VSlider::SetLabelWidth(int16_t code) {
    model_.SetLabelWidth(code);
    update();
}

void VSlider::Scroll(int32_t amount) {
    Changed(model_.Scroll(amount));
}

QRect VSlider::LabelPlace() const {
    return {model_.LabelLeft(), VSliderModel::LabelTop, model_.LabelWidthTwips(),
            VSliderModel::LabelHeight};
}

void VSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!PaintImageBackdrop(p, *this, "BackImage")) p.fillRect(rect(), AmbientColour(*this));
    ScaleToTwips(p);
    PaintPicture(p, TrackPlace, Picture(SkinKind::VSliderTrack, 0, 0, TrackPlace.size()));
    const QRect knob(VSliderModel::KnobLeft, model_.KnobTop(), VSliderModel::KnobWidth,
                     VSliderModel::KnobHeight);
    PaintPicture(p, knob, Picture(SkinKind::SliderKnob, 0, 0, knob.size()));
    PaintValueLabel(p, LabelPlace(), QString::fromStdString(model_.Label()));
}

void VSlider::mousePressEvent(QMouseEvent* e) {
    const QPointF at = ToTwips(e->position());
    const bool left = e->button() == Qt::LeftButton;
    if (Contains(LabelPlace(), at))
        Changed(model_.LabelPress(left));
    else
        Changed(model_.Press(left, at.x(), at.y()));
}

void VSlider::mouseMoveEvent(QMouseEvent* e) {
    if (!model_.Dragging()) {
        emit MouseMove();
        return;
    }
    Changed(model_.Drag(ToTwips(e->position()).y()));
}

void VSlider::mouseReleaseEvent(QMouseEvent*) {
    model_.EndDrag();
}

void VSlider::focusOutEvent(QFocusEvent* e) {
    model_.EndDrag();
    TwipsWidget::focusOutEvent(e);
}

void VSlider::Changed(bool changed) {
    update();
    if (changed) emit Change(static_cast<int16_t>(model_.Value()));
}

void VSlider::ReadProperties(const PropertyBag& bag) {
    if (const auto v = ReadInt16(bag, "Max", 100)) SetMax(*v);
    if (const auto v = ReadInt32(bag, "Value", 0)) SetValue(*v);
    if (const auto v = ReadInt16(bag, "TFormat", 2)) SetTFormat(*v);
    if (const auto v = ReadBool(bag, "Enabled", true)) SetEnabled(*v);
    if (const auto v = ReadInt16(bag, "LabelWidth", -1)) SetLabelWidth(*v);
    if (const auto v = ReadInt16(bag, "PType", 3)) SetPType(*v);
}

PropertyBag VSlider::WriteProperties() const {
    PropertyBag bag;
    Write(bag, "Max", Max(), int16_t{100});
    Write(bag, "Value", Value(), 0);
    Write(bag, "TFormat", TFormat(), int16_t{2});
    Write(bag, "Enabled", Enabled(), true);
    Write(bag, "LabelWidth", LabelWidth(), int16_t{-1});
    Write(bag, "PType", model_.PType(), int16_t{3});
    return bag;
}

} // namespace rw
