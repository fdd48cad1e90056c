/*
 * Converts between pixels and twips, at 1440 twips to the logical inch: a screen of 96 dpi gives
 * 15 per pixel, one of 144 dpi gives 10.
 */
#include "controls/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace rw {

double ScreenTwipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->logicalDotsPerInchX() <= 0) return DefaultTwipsPerPixel;
    return 1440.0 / screen->logicalDotsPerInchX();
}

int16_t PixelsToTwips(int pixels, double twipsPerPixel) {
    // Halves round to even in the default rounding mode. The result must fit 16 bits, which at 15
    // twips per pixel allows up to 2184 pixels.
    return static_cast<int16_t>(std::nearbyint(pixels * twipsPerPixel));
}

} // namespace rw
