/*
 * Paints the horizontal fader and passes mouse points in twips to an HSliderModel, which holds the
 * value and the knob's place. The two colours live in the widget as integers and cross its
 * interface as text, also when properties are loaded. Painting goes from back to front: back
 * colour, window picture, ticks, track, knob and label.
 */
#include "controls/HSlider.h"

#include "controls/Backdrop.h"
#include "controls/ControlPaint.h"
#include "controls/Twips.h"
#include "controls/WinColour.h"

#include <QMouseEvent>

namespace rw {

namespace {
constexpr QSize ControlSize(2565, 315);
constexpr QRect TrackPlace(0, 0, 1755, 315);
constexpr QRect LabelPlace(1920, 30, 615, 255);
constexpr int TickXs[] = {60, 465, 870, 1275, 1680};
constexpr int TickTop = 255;
constexpr int TickBottom = 315;
// At 15 twips to the pixel this is 1620 twips, the distance from the first tick at 60 to the last
// at 1680.
constexpr int TravelPixels = 108;
} // namespace

HSlider::HSlider(QWidget* parent, LabelTextFunction labelText)
    : ValueControl(ControlSize, parent, [&](double twipsPerPixel) {
          return HSliderModel(PixelsToTwips(TravelPixels, twipsPerPixel), std::move(labelText));
      }) {}

QString HSlider::TickColour() const {
    return QString::fromStdString(WinColourText(tickColour_));
}

void HSlider::SetTickColour(const QString& text) {
    // Text that does not parse leaves the colour as it was.
    if (const auto colour = ParseColourText(text.toStdString())) tickColour_ = *colour;
    update();
}

QString HSlider::BackColour() const {
    return QString::fromStdString(WinColourText(backColour_));
}

void HSlider::SetBackColour(const QString& text) {
    if (const auto colour = ParseColourText(text.toStdString())) backColour_ = *colour;
    update();
}

void HSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The fill comes before ScaleToTwips because rect() is in pixels.
    p.fillRect(rect(), FromWinColour(backColour_));
    PaintWindowPicture(p, *this);
    ScaleToTwips(p);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(FromWinColour(tickColour_), TwipsPerPixel()));
    for (int x : TickXs) p.drawLine(x, TickTop, x, TickBottom);
    PaintPicture(p, TrackPlace, Picture(SkinKind::HSliderTrack, 0, 0, TrackPlace.size()));
    const QRect knob(model_.KnobLeft(), HSliderModel::KnobTop, HSliderModel::KnobWidth,
                     HSliderModel::KnobHeight);
    PaintPicture(p, knob, Picture(SkinKind::HSliderKnob, 0, 0, knob.size()));
    PaintValueLabel(p, LabelPlace, QString::fromStdString(model_.Label()));
}

void HSlider::mousePressEvent(QMouseEvent* e) {
    PressLabelOrTrack(e, LabelPlace);
}

void HSlider::mouseMoveEvent(QMouseEvent* e) {
    // Move answers false unless a drag is on, so stray moves change nothing.
    Changed(model_.Move(ToTwips(e->position()).x()));
}

void HSlider::ReadProperties(const PropertyBag& bag) {
    if (const auto v = ReadInt16(bag, "Max", 100)) SetMax(*v);
    if (const auto v = ReadInt32(bag, "Value", 0)) SetValue(*v);
    if (const auto v = ReadInt16(bag, "TFormat", 2)) SetTFormat(*v);
    // The setter takes text, so the number goes through decimal: 0xFFFFFF becomes "16777215".
    if (const auto v = ReadInt32(bag, "TickColour", 0xFFFFFF)) SetTickColour(QString::number(*v));
    if (const auto v = ReadInt32(bag, "BackColour", 0)) SetBackColour(QString::number(*v));
}

PropertyBag HSlider::WriteProperties() const {
    PropertyBag bag;
    Write(bag, "Max", Max(), int16_t{100});
    Write(bag, "Value", Value(), 0);
    Write(bag, "TFormat", TFormat(), int16_t{2});
    Write(bag, "TickColour", tickColour_, 0xFFFFFF);
    Write(bag, "BackColour", backColour_, 0);
    return bag;
}

} // namespace rw
