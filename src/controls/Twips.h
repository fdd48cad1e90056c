#pragma once
// Twips, the unit every control position, size and mouse coordinate is given in.

#include <cstdint>

namespace rw {

// Twips per pixel at 96 dpi, used when no screen is there to ask.
constexpr double DefaultTwipsPerPixel = 15.0;

// Horizontal twips per pixel of the primary screen (1440 / logical dpi).
double ScreenTwipsPerPixel();

// A length fixed in pixels, turned into twips once as the controls do when created.
int16_t PixelsToTwips(int pixels, double twipsPerPixel);

} // namespace rw
