#include "controls/KnobModel.h"

#include "controls/ControlMath.h"
#include "controls/SliderTravel.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {
constexpr float GapDy = 182;
constexpr TwipPoint GapLeft{270, 557};
constexpr TwipPoint GapRight{480, 557};
// From the point on the circle to the pointer's top-left corner.
constexpr int PointerOffset = 75;
} // namespace

KnobModel::KnobModel(LabelTextFunction labelText)
    : pointer_(PointerFor(0)), labelText_(std::move(labelText)) {}

void KnobModel::SetMax(int16_t max) {
    max_ = UsableMax(max);
    // The pointer stays: it is placed only when a value is set.
    if (value_ > max_) {
        value_ = max_;
        Retext();
    }
}

void KnobModel::SetValue(int32_t value) {
    pointer_ = PointerFor(value);
    value_ = value;
    Retext();
}

void KnobModel::SetOff(bool off) {
    off_ = off;
    if (off)
        label_ = "off";
    else
        Retext();
}

TwipPoint KnobModel::PointerFor(int32_t value) const {
    const double angle = static_cast<double>(value) * 300 / max_ + 30;
    const double radians = angle * TwoPi / 360;
    return {FloorToInt(CentreX - PointerOffset - Radius * std::sin(radians)),
            FloorToInt(CentreY - PointerOffset + Radius * std::cos(radians))};
}

bool KnobModel::Press(bool leftButton, float x, float y) {
    if (!leftButton || off_) return false;
    lastX_ = -1;
    lastY_ = -1;
    drag_ = true;
    return TrackPoint(x, y);
}

bool KnobModel::Drag(float x, float y) {
    if (!drag_ || (x == lastX_ && y == lastY_)) return false;
    lastX_ = x;
    lastY_ = y;
    return TrackPoint(x, y);
}

bool KnobModel::TrackPoint(float x, float y) {
    float dx = x - CentreX;
    float dy = y - CentreY;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r < DeadZone) return false;
    dx = dx * Radius / r;
    dy = dy * Radius / r;

    int32_t value;
    double px, py;
    if (dy > GapDy) {
        const TwipPoint end = dx < 0 ? GapLeft : GapRight;
        value = dx < 0 ? 0 : max_;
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
            angle = px < CentreX ? 90 * (s + 1) : 90 * (3 - s);
        }
        value = static_cast<int32_t>(std::trunc((angle - 30) * max_ / 300));
    }

    // A knob at one end is not thrown to the far side in one move.
    if ((value_ == 0 && value > 0.2 * max_) || (value_ == max_ && value < 0.8 * max_)) return false;
    if (!quantize_) pointer_ = {FloorToInt(px) - PointerOffset, FloorToInt(py) - PointerOffset};
    if (value == value_) return false;
    if (quantize_) {
        SetValue(value);
    } else {
        value_ = value;
        Retext();
    }
    return true;
}

bool KnobModel::LabelPress(bool leftButton) {
    if (off_) return false;
    if (leftButton) return value_ > 0 && SetValueNotify(value_ - 1);
    return value_ < max_ && SetValueNotify(value_ + 1);
}

bool KnobModel::Scroll(int32_t amount) {
    return !off_ && SetValueNotify(ClampedStep(value_, amount, max_));
}

bool KnobModel::SetValueNotify(int32_t value) {
    if (value == value_) return false;
    SetValue(value);
    return true;
}

void KnobModel::Retext() {
    label_ = labelText_(value_, tformat_, ptype_);
}

} // namespace rw
