/*
 * Paints the range slider and hands mouse points, turned into twips, to a RangeSliderModel that
 * holds both values and decides what a press, drag or hover means. The model's answer to a press
 * or drag goes to Changed. Painting reads knob places, label texts and the marker back from the
 * same model, so the widget keeps no copy of them.
 */
#include "controls/DblVSlider.h"

#include "controls/ControlPaint.h"
#include "controls/Twips.h"

#include <QMouseEvent>

namespace rw {

namespace {
constexpr QSize ControlSize(1800, 2790);
constexpr QRect TrackPlace(735, 0, 330, 2475);
constexpr int TravelPixels = 156;
} // namespace

DblVSlider::DblVSlider(QWidget* parent, LabelTextFunction labelText)
    : ValueControl(ControlSize, parent, [&](double twipsPerPixel) {
          // labelText is captured by reference and moved into the model, so this function serves
          // one call, made while the constructor runs.
          return RangeSliderModel(PixelsToTwips(TravelPixels, twipsPerPixel), std::move(labelText));
      }) {
    // Without tracking, Qt sends moves only while a button is down, and Hover and MouseMove would
    // miss the rest.
    setMouseTracking(true);
}

QRect DblVSlider::LabelPlace(int index) const {
    return {model_.LabelLeft(index), RangeSliderModel::LabelTop, model_.LabelWidthTwips(),
            RangeSliderModel::LabelHeight};
}

void DblVSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintEditorBackdrop(p);
    ScaleToTwips(p);
    PaintPicture(p, TrackPlace, Picture(SkinKind::RangeTrack, 0, 0, TrackPlace.size()));
    for (int k = 0; k < 2; ++k) {
        const QRect knob(RangeSliderModel::KnobLefts[k], model_.KnobTop(k),
                         RangeSliderModel::KnobWidth, RangeSliderModel::KnobHeight);
        PaintPicture(p, knob, Picture(SkinKind::SliderKnob, 0, k + 1, knob.size()));
    }
    for (int k = 0; k < 2; ++k)
        PaintValueLabel(p, LabelPlace(k), QString::fromStdString(model_.Label(k)));
    // A negative VLine means no marker. The painter is scaled, so a pen of TwipsPerPixel is one
    // pixel wide and the height in pixels is turned into twips.
    if (model_.VLine() >= 0) {
        p.setPen(QPen(Qt::black, TwipsPerPixel()));
        p.drawLine(QPointF(model_.VLine(), 0), QPointF(model_.VLine(), height() * TwipsPerPixel()));
    }
}

void DblVSlider::mousePressEvent(QMouseEvent* e) {
    const QPointF at = ToTwips(e->position());
    const bool left = e->button() == Qt::LeftButton;
    for (int k = 0; k < 2; ++k) {
        // Labels are tried first, and a press on one never reaches the track.
        if (Contains(LabelPlace(k), at)) {
            Changed(model_.LabelPress(k, left));
            return;
        }
    }
    Changed(model_.Press(left, at.x(), at.y()));
}

void DblVSlider::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = ToTwips(e->position());
    if (!model_.Dragging()) {
        model_.Hover(at.x());
        emit MouseMove();
        return;
    }
    Changed(model_.Drag(at.y()));
}

void DblVSlider::ReadProperties(const PropertyBag& bag) {
    if (const auto v = ReadInt16(bag, "Max", 127)) SetMax(*v);
    if (const auto v = ReadInt32(bag, "MinValue", 0)) SetMinValue(*v);
    if (const auto v = ReadInt32(bag, "MaxValue", 0)) SetMaxValue(*v);
    if (const auto v = ReadInt16(bag, "TFormat", 2)) SetTFormat(*v);
    if (const auto v = ReadBool(bag, "Enabled", true)) SetEnabled(*v);
    if (const auto v = ReadInt16(bag, "LabelWidth", 2)) SetLabelWidth(*v);
    if (const auto v = ReadInt16(bag, "PType", 3)) SetPType(*v);
    if (const auto v = ReadBool(bag, "NOverlap", false)) SetNonOverlap(*v);
}

// Names and defaults match those in ReadProperties; change both together.
PropertyBag DblVSlider::WriteProperties() const {
    PropertyBag bag;
    Write(bag, "Max", Max(), int16_t{127});
    Write(bag, "MinValue", MinValue(), 0);
    Write(bag, "MaxValue", MaxValue(), 0);
    Write(bag, "TFormat", TFormat(), int16_t{2});
    Write(bag, "Enabled", Enabled(), true);
    Write(bag, "LabelWidth", LabelWidth(), int16_t{2});
    Write(bag, "PType", model_.PType(), int16_t{3});
    Write(bag, "NOverlap", NonOverlap(), false);
    return bag;
}

} // namespace rw
