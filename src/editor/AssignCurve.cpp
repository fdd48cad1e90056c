/*
 * Turns slider values into pixel heights, y growing downwards, and joins two ranges into a
 * four-cornered shape.
 */
#include "editor/AssignCurve.h"

#include <cmath>

namespace rw {

int CurveY(int value, int max, int h) {
    // Also keeps the division below from dividing by zero.
    if (max <= 0) return h;
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(double(h) - double(value) * double(h) / double(max)));
}

std::array<CurvePoint, 4> AssignCurveCorners(const CurveRange& source, const CurveRange& target,
                                             int w, int h) {
    return {CurvePoint{0, CurveY(source.maxValue, source.max, h)},
            CurvePoint{w, CurveY(target.maxValue, target.max, h)},
            CurvePoint{w, CurveY(target.minValue, target.max, h)},
            CurvePoint{0, CurveY(source.minValue, source.max, h)}};
}

} // namespace rw
