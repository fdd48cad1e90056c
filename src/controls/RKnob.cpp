#include "controls/RKnob.h"

#include "controls/Backdrop.h"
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
    : TwipsWidget(ControlSize, parent), model_(std::move(labelText)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

void RKnob::SetMax(int16_t max) {
    model_.SetMax(max);
    update();
}

void RKnob::SetValue(int32_t value) {
    model_.SetValue(value);
    update();
}

void RKnob::SetOff(bool off) {
    model_.SetOff(off);
    update();
}

void RKnob::SetColor(int16_t colour) {
    model_.SetColour(colour);
    update();
}

void RKnob::SetLabelWidth(int16_t code) {
    model_.SetLabelWidth(code);
    update();
}

void RKnob::ToggleColour() {
    model_.ToggleColour();
    update();
}

void RKnob::RestoreColour() {
    model_.RestoreColour();
    update();
}

void RKnob::Scroll(int32_t amount) {
    Changed(model_.Scroll(amount));
}

QRect RKnob::LabelPlace() const {
    return {model_.LabelLeft(), KnobModel::LabelTop, model_.LabelWidthTwips(),
            KnobModel::LabelHeight};
}

void RKnob::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!PaintImageBackdrop(p, *this, "BackImage")) p.fillRect(rect(), AmbientColour(*this));
    ScaleToTwips(p);
    p.setRenderHint(QPainter::Antialiasing);
    PaintPicture(p, BodyPlace, Picture(SkinKind::KnobBody, 0, model_.Colour(), BodyPlace.size()));
    const TwipPoint at = model_.Pointer();
    const double size = KnobModel::PointerSize;
    p.setPen(QPen(Qt::black, TwipsPerPixel()));
    p.setBrush(PointerFill);
    p.drawEllipse(QRectF(at.x, at.y, size, size).adjusted(7.5, 7.5, -7.5, -7.5));
    PaintValueLabel(p, LabelPlace(), QString::fromStdString(model_.Label()),
                    FromWinColour(model_.LabelBack()));
}

void RKnob::mousePressEvent(QMouseEvent* e) {
    const QPointF at = ToTwips(e->position());
    const bool left = e->button() == Qt::LeftButton;
    if (Contains(LabelPlace(), at))
        Changed(model_.LabelPress(left));
    else
        Changed(model_.Press(left, at.x(), at.y()));
}

void RKnob::mouseMoveEvent(QMouseEvent* e) {
    if (!model_.Dragging()) {
        emit MouseMove();
        return;
    }
    const QPointF at = ToTwips(e->position());
    Changed(model_.Drag(at.x(), at.y()));
}

void RKnob::mouseReleaseEvent(QMouseEvent*) {
    model_.EndDrag();
}

void RKnob::focusOutEvent(QFocusEvent* e) {
    model_.EndDrag();
    TwipsWidget::focusOutEvent(e);
}

void RKnob::Changed(bool changed) {
    update();
    if (changed) emit Change(model_.Value());
}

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
