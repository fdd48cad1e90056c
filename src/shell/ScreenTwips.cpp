/*
 * Derives whole twips per pixel from the primary screen and divides by them: at 96 dpi, 1440 / 96
 * = 15, so 1000 twips give 66 pixels.
 */
#include "shell/ScreenTwips.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

#include "controls/Twips.h"

namespace rw {

namespace {

int Whole(double twipsPerPixel) {
    const long n = std::lround(twipsPerPixel);
    // At least 1, because the conversions divide by it.
    return n > 0 ? int(n) : 1;
}

} // namespace

int TwipsPerPixelX() {
    return Whole(ScreenTwipsPerPixel());
}

int TwipsPerPixelY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0;
    // With no screen, or no usable dpi, the default count stands in.
    return dpi > 0 ? Whole(1440.0 / dpi) : Whole(DefaultTwipsPerPixel);
}

int TwipsToPixelsX(int twips) {
    return twips / TwipsPerPixelX();
}
int TwipsToPixelsY(int twips) {
    return twips / TwipsPerPixelY();
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}

} // namespace rw
