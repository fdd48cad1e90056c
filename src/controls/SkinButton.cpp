/*
 * Implements the push buttons: one class handles mouse, caption, face and persistence, and the
 * subclasses supply the size and what lies behind the face. Mouse events go to the model, which
 * decides whether the face shows down and whether a release is a click; a repaint follows each of
 * them. Painting runs from the backdrop in pixels to the face and caption in twips.
 */
#include "controls/SkinButton.h"

#include "controls/Backdrop.h"
#include "controls/ControlPaint.h"
#include "controls/WinColour.h"

#include <QMouseEvent>

namespace rw {

namespace {
constexpr int CaptionHeight = 225;
constexpr QRect StripPlace(0, 30, 735, 270);
} // namespace

SkinButton::SkinButton(QSize face, int captionTop, QWidget* parent)
    : TwipsWidget(face, parent), face_(face), captionTop_(captionTop),
      model_(face.width(), face.height()) {
    // Tells Qt not to clear the widget before painting, so each PaintBackdrop has to cover the
    // whole surface or old pixels remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinButton::SetButtonText(const QString& text) {
    text_ = text;
    update();
}

void SkinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintBackdrop(p);
    ScaleToTwips(p);
    PaintPicture(p, QRect(QPoint(), face_),
                 Picture(SkinKind::ButtonFace, model_.ShowsDown() ? ButtonDown : 0, 0, face_));
    PaintCaption(p, QRect(0, captionTop_, face_.width(), CaptionHeight), text_);
}

void SkinButton::mousePressEvent(QMouseEvent* e) {
    model_.Press(e->button() == Qt::LeftButton);
    update();
}

void SkinButton::mouseMoveEvent(QMouseEvent* e) {
    const QPointF at = ToTwips(e->position());
    // True only when the left button alone is held; left and right together count as not pressed.
    // The position goes along in twips, the unit the model was given its size in.
    model_.Move(e->buttons() == Qt::LeftButton, at.x(), at.y());
    update();
}

void SkinButton::mouseReleaseEvent(QMouseEvent*) {
    const bool click = model_.Release();
    update();
    // Emitted last, when the model is already released and the repaint is requested, so a handler
    // finds the button in its new state.
    if (click) emit Click();
}

void PlainSkinButton::PaintBackdrop(QPainter& p) {
    if (!PaintWindowPicture(p, *this)) p.fillRect(rect(), AmbientColour(*this));
}

// At 15 twips per pixel 735 by 315 is 49 by 21 pixels, as in the class name; likewise 795 by 315
// is 53 by 21 and 975 by 375 is 65 by 25.
Button49x21::Button49x21(QWidget* parent) : SkinButton(QSize(735, 315), 60, parent) {}

QString Button49x21::BackColour() const {
    return QString::fromStdString(WinColourText(backColour_));
}

void Button49x21::SetBackColour(const QString& text) {
    // Text that does not parse leaves the colour as it was.
    if (const auto colour = ParseColourText(text.toStdString())) {
        backColour_ = *colour;
        update();
    }
}

void Button49x21::PaintBackdrop(QPainter& p) {
    if (PaintImageBackdrop(p, *this, "TopImage")) {
        // The painter arrives in pixels, while the strip is placed in twips. The scale must be
        // undone again, because paintEvent applies its own afterwards and the face would shrink
        // twice.
        p.save();
        ScaleToTwips(p);
        PaintPicture(p, StripPlace, Picture(SkinKind::ButtonStrip, 0, 0, StripPlace.size()));
        p.restore();
        return;
    }
    // The fill uses rect(), which is in pixels and fits the unscaled painter.
    p.fillRect(rect(), backColour_ == -1 ? AmbientColour(*this) : FromWinColour(backColour_));
}

Button53x21::Button53x21(QWidget* parent) : PlainSkinButton(QSize(795, 315), 60, parent) {}

Button65x25::Button65x25(QWidget* parent) : PlainSkinButton(QSize(975, 375), 90, parent) {}

void SkinButton::ReadProperties(const PropertyBag& bag) {
    if (const auto text = ReadText(bag, "ButtonText", QString())) SetButtonText(*text);
    if (const auto enabled = ReadBool(bag, "Enabled", true)) SetEnabled(*enabled);
}

PropertyBag SkinButton::WriteProperties() const {
    PropertyBag bag;
    Write(bag, "ButtonText", text_, QString());
    Write(bag, "Enabled", Enabled(), true);
    return bag;
}

// Read as the 32-bit value it is written as, so that every stored colour comes back.
void Button49x21::ReadProperties(const PropertyBag& bag) {
    // The shared properties are read first; WriteProperties likewise starts from the base's bag
    // and adds the colour.
    SkinButton::ReadProperties(bag);
    if (const auto colour = ReadInt32(bag, "BackColour", -1)) backColour_ = *colour;
}

PropertyBag Button49x21::WriteProperties() const {
    PropertyBag bag = SkinButton::WriteProperties();
    Write(bag, "BackColour", backColour_, -1);
    return bag;
}

} // namespace rw
