/*
 * Draws the rotary knob and passes mouse input on to its model, which holds the value, the pointer
 * position and the label text. A move during a drag goes to the model in twips, and its result is
 * handed to Changed; any other move is only announced as MouseMove. Painting reads everything from
 * the model, and the persisted properties are read and written against one set of defaults.
 */
#include "controls/RKnob.h"

#include "controls/ControlPaint.h"
#include "controls/WinColour.h"

#include <QMouseEvent>

namespace rw {

namespace {
constexpr QSize ControlSize(765, 1065);
constexpr QRect BodyPlace(0, 0, 765, 720);
const QColor PointerFill = FromWinColour(0xE0E0E0);
} // namespace

RKnob::RKnob(QWidget* parent, LabelTextFunction labelText)
    : ValueControl(ControlSize, parent, [&](double) { return KnobModel(std::move(labelText)); }) {
    // Without tracking, Qt sends moves only while a button is held, and MouseMove would not be
    // emitted on plain hovering.
    setMouseTracking(true);
}

QRect RKnob::LabelPlace() const {
    return {model_.LabelLeft(), KnobModel::LabelTop, model_.LabelWidthTwips(),
            KnobModel::LabelHeight};
}

void RKnob::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The backdrop is painted before the painter is scaled, so it works in pixels; everything
    // after ScaleToTwips is in twips.
    PaintEditorBackdrop(p);
    ScaleToTwips(p);
    p.setRenderHint(QPainter::Antialiasing);
    PaintPicture(p, BodyPlace, Picture(SkinKind::KnobBody, 0, model_.Colour(), BodyPlace.size()));
    const TwipPoint at = model_.Pointer();
    const double size = KnobModel::PointerSize;
    p.setPen(QPen(Qt::black, TwipsPerPixel()));
    p.setBrush(PointerFill);
    // 7.5 twips is half a pixel at 15 twips per pixel. Drawing in by that much keeps the one-pixel
    // outline, centred on the ellipse's edge, inside the PointerSize square.
    p.drawEllipse(QRectF(at.x, at.y, size, size).adjusted(7.5, 7.5, -7.5, -7.5));
    PaintValueLabel(p, LabelPlace(), QString::fromStdString(model_.Label()),
                    FromWinColour(model_.LabelBack()));
}

void RKnob::mousePressEvent(QMouseEvent* e) {
    PressLabelOrTrack(e, LabelPlace());
}

void RKnob::mouseMoveEvent(QMouseEvent* e) {
    if (!model_.Dragging()) {
        emit MouseMove();
        return;
    }
    const QPointF at = ToTwips(e->position());
    Changed(model_.Drag(at.x(), at.y()));
}

// A missing key sets the default given here, so reading also resets what the bag leaves out; an
// unreadable value leaves the property as it stands.
void RKnob::ReadProperties(const PropertyBag& bag) {
    if (const auto v = ReadInt16(bag, "Max", 100)) SetMax(*v);
    if (const auto v = ReadInt16(bag, "TFormat", 2)) SetTFormat(*v);
    if (const auto v = ReadInt16(bag, "Color", 0)) SetColor(*v);
    if (const auto v = ReadInt16(bag, "LabelWidth", 0)) SetLabelWidth(*v);
    // Straight into the field: the pointer and the label stay as they are.
    if (const auto v = ReadInt32(bag, "Value", 0)) model_.StoreValue(*v);
    if (const auto v = ReadBool(bag, "Quantize", false)) SetQuantize(*v);
    if (const auto v = ReadInt16(bag, "PType", 3)) SetPType(*v);
}

PropertyBag RKnob::WriteProperties() const {
    // Each default must equal the one in ReadProperties, because a value left out here comes back
    // as that fallback. The int16_t braces are needed since Write deduces one type from both
    // arguments.
    PropertyBag bag;
    Write(bag, "Max", Max(), int16_t{100});
    Write(bag, "TFormat", TFormat(), int16_t{2});
    Write(bag, "Color", Color(), int16_t{0});
    Write(bag, "LabelWidth", LabelWidth(), int16_t{0});
    Write(bag, "Value", Value(), 0);
    Write(bag, "Quantize", Quantize(), false);
    Write(bag, "PType", model_.PType(), int16_t{3});
    return bag;
}

} // namespace rw
