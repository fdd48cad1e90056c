/*
 * Draws the vertical one-value slider and connects it to its model. The model holds the value,
 * knob position and label; painting reads them, and a drag passes the mouse height back in twips
 * and hands the result to Changed. The travel is fixed in pixels and converted once at
 * construction, while the other places are constants in twips.
 */
#include "controls/VSlider.h"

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
    : ValueControl(ControlSize, parent, [&](double twipsPerPixel) {
          // 52 pixels are 780 twips at 15 per pixel and 520 at 10, so the knob's path keeps its
          // length in pixels. The label function is moved out of the captured parameter, so the
          // factory is good for one call.
          return VSliderModel(PixelsToTwips(TravelPixels, twipsPerPixel), std::move(labelText));
      }) {
    setMouseTracking(true);
}

// Shared by painting and pressing, so that the area that reacts is the one where the label is
// drawn.
QRect VSlider::LabelPlace() const {
    return {model_.LabelLeft(), VSliderModel::LabelTop, model_.LabelWidthTwips(),
            VSliderModel::LabelHeight};
}

void VSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintEditorBackdrop(p);
    ScaleToTwips(p);
    // The track goes first, as the knob is laid over it.
    PaintPicture(p, TrackPlace, Picture(SkinKind::VSliderTrack, 0, 0, TrackPlace.size()));
    const QRect knob(VSliderModel::KnobLeft, model_.KnobTop(), VSliderModel::KnobWidth,
                     VSliderModel::KnobHeight);
    PaintPicture(p, knob, Picture(SkinKind::SliderKnob, 0, 0, knob.size()));
    PaintValueLabel(p, LabelPlace(), QString::fromStdString(model_.Label()));
}

void VSlider::mousePressEvent(QMouseEvent* e) {
    PressLabelOrTrack(e, LabelPlace());
}

void VSlider::mouseMoveEvent(QMouseEvent* e) {
    if (!model_.Dragging()) {
        emit MouseMove();
        return;
    }
    Changed(model_.Drag(ToTwips(e->position()).y()));
}

// Max is in force before Value is set, so keep that order. A stored Max of 40000 does not fit 16
// bits and is skipped, leaving the present Max, and reading goes on with Value.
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
    // The default is -1 here, as in ReadProperties, and not the 0 of RKnob; a mismatch between the
    // two methods would lose values on a round trip.
    Write(bag, "LabelWidth", LabelWidth(), int16_t{-1});
    Write(bag, "PType", model_.PType(), int16_t{3});
    return bag;
}

} // namespace rw
