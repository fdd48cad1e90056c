#include "controls/HSliderModel.h"

#include "controls/SliderTravel.h"
#include "patchdata/Models.h"

namespace rw {

HSliderModel::HSliderModel(int16_t travel, LabelTextFunction labelText)
    : travel_(travel), labelText_(std::move(labelText)) {}

void HSliderModel::SetMax(int16_t max) {
    max_ = UsableMax(max);
    if (value_ > max_) {
        value_ = max_;
        Retext();
    }
    knobLeft_ = KnobLeftFor(value_, max_, travel_);
}

void HSliderModel::SetTFormat(int16_t format) {
    tformat_ = format;
    Retext();
}

void HSliderModel::SetValue(int32_t value) {
    value_ = value;
    knobLeft_ = KnobLeftFor(value_, max_, travel_);
    Retext();
}

bool HSliderModel::Press(bool leftButton, float x, float y) {
    if (!leftButton) return false;
    if (x >= knobLeft_ && x <= knobLeft_ + KnobWidth && y <= KnobHeight) {
        drag_ = true;
        grab_ = static_cast<int16_t>(RoundToInt(x - knobLeft_));
        return false;
    }
    if (x >= knobLeft_) return value_ < max_ && SetValueNotify(value_ + 1);
    return value_ > 0 && SetValueNotify(value_ - 1);
}

bool HSliderModel::Move(float x) {
    if (!drag_) return false;
    return SetValueNotify(ValueAtLeft(RoundToInt(x - grab_), max_, travel_));
}

bool HSliderModel::LabelPress(bool leftButton) {
    if (leftButton) return value_ > 0 && SetValueNotify(value_ - 1);
    return value_ < max_ && SetValueNotify(value_ + 1);
}

bool HSliderModel::SetValueNotify(int32_t value) {
    if (value == value_) return false;
    SetValue(value);
    return true;
}

// The Connections dialog's sliders are not tied to a model: their texts are the GT-3's.
void HSliderModel::Retext() {
    label_ = labelText_(value_, tformat_, FormatGT3);
}

} // namespace rw
