/*
 * Renders controls off screen with grab() and compares single pixels to check what shows behind
 * them: the window colour, their own BackColour or a picture lying beneath. The same pixel checks
 * cover the blinking knob label, and the last test checks that skin pictures are cached by key and
 * scale.
 */
#include "controls/Backdrop.h"
#include "WidgetTesting.h"
#include "controls/HSlider.h"
#include "controls/RKnob.h"
#include "controls/Skin.h"
#include "controls/SkinButton.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace rw {
namespace {

QColor Corner(QWidget* w) {
    return w->grab().toImage().pixelColor(0, 0);
}

std::unique_ptr<QWidget> HostIn(QColor background) {
    auto host = test::Host();
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, background);
    host->setPalette(palette);
    return host;
}

TEST(Backdrop, FallbackColourShowsWhereNoPictureIs) {
    const QColor ambient(0x20, 0x60, 0x40);
    auto host = HostIn(ambient);
    auto* plain = new Button53x21(host.get());
    auto* own = new Button49x21(host.get());
    // The digits run blue, green, red: &HD0C0C0& is blue D0, green C0, red C0, so the corner must
    // read QColor(C0, C0, D0).
    own->SetBackColour("&HD0C0C0&");
    auto* inherits = new Button49x21(host.get());
    auto* knob = new RKnob(host.get());
    auto* slider = new HSlider(host.get());
    slider->SetBackColour("&H8080FF&");

    EXPECT_EQ(Corner(plain), ambient);
    EXPECT_EQ(Corner(own), QColor(0xC0, 0xC0, 0xD0));
    EXPECT_EQ(Corner(inherits), ambient);
    EXPECT_EQ(Corner(knob), ambient);
    EXPECT_EQ(Corner(slider), QColor(0xFF, 0x80, 0x80));
}

TEST(Backdrop, PictureUnderTheControlShowsAtItsOffset) {
    auto host = test::Host();
    // Red and green of each pixel hold its own x and y modulo 256, so a grabbed colour tells which
    // picture point lies under the control.
    QImage picture(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) picture.setPixelColor(x, y, QColor(x % 256, y % 256, 99));
    auto* back = new QLabel(host.get());
    back->setObjectName("BackImage");
    back->setPixmap(QPixmap::fromImage(picture));
    back->setGeometry(10, 20, 400, 300);
    host->setProperty(HostPictureProperty, QPixmap::fromImage(picture));

    auto* knob = new RKnob(host.get());
    knob->move(110, 70);
    EXPECT_EQ(Corner(knob), QColor(100, 50, 99)) << "knob offset from BackImage: (100, 50)";
    // The button reads the host's picture property from the window's origin. Measured from
    // BackImage at (10, 20), its corner would be (20, 20) instead.
    auto* button = new Button65x25(host.get());
    button->move(30, 40);
    EXPECT_EQ(Corner(button), QColor(30, 40, 99)) << "the window picture at the button's place";
}

TEST(ValueLabel, BlinkingKnobLabelTurnsLightRed) {
    auto host = test::Host();
    auto* knob = new RKnob(host.get());
    knob->SetLabelWidth(1);
    const QPoint inLabel(2, 53); // twips (30, 795): inside the wide label, left of its text
    EXPECT_EQ(knob->grab().toImage().pixelColor(inLabel), QColor(Qt::white));
    knob->ToggleColour();
    EXPECT_EQ(knob->grab().toImage().pixelColor(inLabel), QColor(0xFF, 0x80, 0x80));
    knob->RestoreColour();
    EXPECT_EQ(knob->grab().toImage().pixelColor(inLabel), QColor(Qt::white));
}

TEST(Skin, EachPictureIsDrawnOncePerKey) {
    const QSize face(975, 375);
    const QPixmap a = SkinPixmap(SkinKind::ButtonFace, ButtonDown, 0, face, 15, 1);
    // Counted after the first request, so it makes no difference whether that call drew the
    // picture or found it cached.
    const int drawn = SkinPicturesDrawn();
    const QPixmap b = SkinPixmap(SkinKind::ButtonFace, ButtonDown, 0, face, 15, 1);
    EXPECT_EQ(SkinPicturesDrawn(), drawn);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    // The scale is part of the key, so 2 draws anew: 975 x 375 twips at 15 per pixel is 65 x 25,
    // doubled to 130 x 50.
    const QPixmap sharp = SkinPixmap(SkinKind::ButtonFace, ButtonDown, 0, face, 15, 2);
    EXPECT_EQ(SkinPicturesDrawn(), drawn + 1);
    EXPECT_EQ(sharp.size(), QSize(130, 50));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(65, 25));
    // Corners stay clear for the backdrop; the middle of the face is opaque.
    EXPECT_EQ(a.toImage().pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(a.toImage().pixelColor(32, 12).alpha(), 255);
}

} // namespace
} // namespace rw
