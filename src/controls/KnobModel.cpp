/*
 * Turns mouse points into a value on a 300-degree scale and back into a pointer place. Press
 * starts a drag and Drag skips repeated points; both end in TrackPoint, which pulls the point onto
 * the circle, reads its angle and takes the value.
 */
#include "controls/KnobModel.h"

#include "controls/ControlMath.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {
// The gap begins 30 degrees either side of straight down: 210 * cos 30 is about 182, and 210 * sin
// 30 = 105 puts its ends at 375 - 105 = 270 and 375 + 105 = 480.
constexpr float GapDy = 182;
constexpr TwipPoint GapLeft{270, 557};
constexpr TwipPoint GapRight{480, 557};
// From the point on the circle to the pointer's top-left corner.
constexpr int PointerOffset = 75;
} // namespace

// A new Max leaves the pointer: it is placed only when a value is set.
KnobModel::KnobModel(LabelTextFunction labelText)
    : ValueModel({.max = 100,
                  .tformat = 2,
                  .ptype = 3,
                  .label = "",
                  .placeOnMax = false,
                  .retextOnFormat = false},
                 std::move(labelText)),
      pointer_(PointerFor(0)) {}

TwipPoint KnobModel::PointerFor(int32_t value) const {
    const double angle = static_cast<double>(value) * 300 / Max() + 30;
    const double radians = angle * TwoPi / 360;
    return {FloorToInt(CentreX - PointerOffset - Radius * std::sin(radians)),
            FloorToInt(CentreY - PointerOffset + Radius * std::cos(radians))};
}

bool KnobModel::Press(bool leftButton, float x, float y) {
    if (!leftButton || Off()) return false;
    lastX_ = -1;
    lastY_ = -1;
    StartDrag();
    return TrackPoint(x, y);
}

bool KnobModel::Drag(float x, float y) {
    if (!Dragging() || (x == lastX_ && y == lastY_)) return false;
    lastX_ = x;
    lastY_ = y;
    return TrackPoint(x, y);
}

bool KnobModel::TrackPoint(float x, float y) {
    const int16_t max = Max();
    float dx = x - CentreX;
    float dy = y - CentreY;
    const float r = std::sqrt(dx * dx + dy * dy);
    // Near the centre a tiny move swings the angle widely, and r = 0 would divide by zero below.
    if (r < DeadZone) return false;
    dx = dx * Radius / r;
    dy = dy * Radius / r;

    int32_t value;
    double px, py;
    if (dy > GapDy) {
        const TwipPoint end = dx < 0 ? GapLeft : GapRight;
        value = dx < 0 ? 0 : max;
        px = end.x;
        py = end.y;
    } else {
        px = CentreX + dx;
        py = CentreY + dy;
        double angle;
        if (dy / Radius == -1) {
            angle = 180;
        } else {
            const double sine = std::clamp(static_cast<double>(-dy) / Radius, -1.0, 1.0);
            const double s = std::asin(sine) / HalfPi;
            // Level with the centre s is 0: 90 degrees on the left, 270 on the right, which with
            // max 100 give 20 and 80.
            angle = px < CentreX ? 90 * (s + 1) : 90 * (3 - s);
        }
        value = static_cast<int32_t>(std::trunc((angle - 30) * max / 300));
    }

    // A knob at one end is not thrown to the far side in one move.
    const int32_t now = Value();
    // With max 100, a knob at 0 refuses anything above 20 and one at 100 anything below 80, before
    // the pointer moves.
    if ((now == 0 && value > 0.2 * max) || (now == max && value < 0.8 * max)) return false;
    // Without quantize_ the pointer follows the mouse even where the value stays the same.
    if (!quantize_) pointer_ = {FloorToInt(px) - PointerOffset, FloorToInt(py) - PointerOffset};
    if (value == now) return false;
    if (quantize_)
        SetValue(value);
    else
        TakeValue(value);
    return true;
}

} // namespace rw
