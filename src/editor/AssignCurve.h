#pragma once
// The corner points of an assign's curve: the source range on the left edge, the
// target range on the right edge, value 0 at the bottom of the box.

#include <array>

namespace rw {

struct CurvePoint {
    int x = 0;
    int y = 0;
    bool operator==(const CurvePoint&) const = default;
};

struct CurveRange {
    int minValue = 0;
    int maxValue = 0;
    int max = 0; // the slider's largest value
};

// Height h - v * h / max of a value, rounded to the nearest whole number, halves to
// even; a range without a largest value stands at the bottom.
int CurveY(int value, int max, int h);

// Top left, top right, bottom right, bottom left, in a box w by h pixels.
std::array<CurvePoint, 4> AssignCurveCorners(const CurveRange& source, const CurveRange& target,
                                             int w, int h);

} // namespace rw
