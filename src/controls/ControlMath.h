#pragma once
// The number rules the control arithmetic rests on, and the program-wide angle constants.

#include <cmath>
#include <cstdint>

namespace rw {

// pi / 2 and 2 pi, as start-up computes them: twice and eight times the arc tangent of 1.
inline const double HalfPi = 2.0 * std::atan(1.0);
inline const double TwoPi = 4.0 * HalfPi;

// Int(): rounds down. Values far outside any control are held at +-1e9 so that a value set
// by code far beyond Max still gives a position, off the scale, instead of an overflow.
inline int32_t FloorToInt(double x) {
    if (!(x > -1e9)) return -1000000000;
    if (x > 1e9) return 1000000000;
    return static_cast<int32_t>(std::floor(x));
}

// Rounding a coordinate to an integer: to the nearest, halves to even.
inline int32_t RoundToInt(double x) {
    if (!(x > -1e9)) return -1000000000;
    if (x > 1e9) return 1000000000;
    return static_cast<int32_t>(std::nearbyint(x));
}

// A value plus a step, held to 0..max.
inline int32_t ClampedStep(int32_t value, int64_t step, int32_t max) {
    const int64_t v = static_cast<int64_t>(value) + step;
    return static_cast<int32_t>(v < 0 ? 0 : (v > max ? max : v));
}

} // namespace rw
