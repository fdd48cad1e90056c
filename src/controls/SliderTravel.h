#pragma once
// Where a slider knob stands for a value, and what value a dragged knob stands for.
// Travel and positions are in twips; max is at least 1.

#include "controls/ControlMath.h"

#include <cstdint>

namespace rw {

// Horizontal: 0 at the left end, the full travel at max.
inline int32_t KnobLeftFor(int32_t value, int32_t max, int32_t travel) {
    return FloorToInt(static_cast<double>(travel) / max * value + 0.5);
}

// Vertical: 0 (the top) at max, the full travel at 0.
inline int32_t KnobTopFor(int32_t value, int32_t max, int32_t travel) {
    return FloorToInt(static_cast<double>(travel) / max *
                          (static_cast<double>(max) - static_cast<double>(value)) +
                      0.5);
}

// The value of a horizontal knob whose left edge is dragged to a.
inline int32_t ValueAtLeft(int32_t a, int32_t max, int32_t travel) {
    if (a > travel) return max;
    if (a < 0) return 0;
    return FloorToInt(static_cast<double>(a) / travel * max + 0.5);
}

// The value of a vertical knob whose top edge is dragged to a.
inline int32_t ValueAtTop(int32_t a, int32_t max, int32_t travel) {
    if (a > travel) return 0;
    if (a < 0) return max;
    return FloorToInt(max - static_cast<double>(max) * a / travel + 0.5);
}

// Max as the controls hold it: a Max below 1 would make every position divide by zero.
inline int16_t UsableMax(int16_t max) {
    return max < 1 ? int16_t{1} : max;
}

} // namespace rw
