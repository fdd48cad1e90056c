#include "controls/VSliderModel.h"

#include "controls/SliderTravel.h"

namespace rw {

VSliderModel::VSliderModel(int16_t travel, LabelTextFunction labelText)
    : travel_(travel), knobTop_(travel), labelText_(std::move(labelText)) {}

void VSliderModel::SetMax(int16_t max) {
    max_ = UsableMax(max);
    if (value_ > max_) {
        value_ = max_;
        Retext();
    }
    knobTop_ = KnobTopFor(value_, max_, travel_);
}

void VSliderModel::SetValue(int32_t value) {
    value_ = value;
    knobTop_ = KnobTopFor(value_, max_, travel_);
    Retext();
}

void VSliderModel::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled)
        Retext();
    else
        label_ = "off";
}

void VSliderModel::SetLabelWidth(int16_t code) {
    struct Place {
        int16_t code;
        int left;
        int width;
    };
    static constexpr Place places[] = {{0, 180, 630}, {1, 120, 750}, {2, 60, 870}, {-1, 345, 300}};
    for (const Place& p : places) {
        if (p.code == code) {
            labelWidthCode_ = p.code;
            labelLeft_ = p.left;
            labelWidth_ = p.width;
            return;
        }
    }
    labelWidthCode_ = 3;
    labelLeft_ = 0;
    labelWidth_ = 990;
}

bool VSliderModel::Press(bool leftButton, float x, float y) {
    if (!leftButton || !enabled_) return false;
    if (y >= knobTop_ && y <= knobTop_ + KnobHeight && x >= KnobLeft && x <= KnobLeft + KnobWidth) {
        drag_ = true;
        grab_ = static_cast<int16_t>(RoundToInt(y - knobTop_));
        return false;
    }
    // At or below the knob's top steps down, so a press beside the knob steps down too.
    if (y >= knobTop_) return value_ > 0 && SetValueNotify(value_ - 1);
    return value_ < max_ && SetValueNotify(value_ + 1);
}

bool VSliderModel::Drag(float y) {
    if (!drag_) return false;
    return SetValueNotify(ValueAtTop(RoundToInt(y - grab_), max_, travel_));
}

bool VSliderModel::LabelPress(bool leftButton) {
    if (!enabled_) return false;
    if (leftButton) return value_ > 0 && SetValueNotify(value_ - 1);
    return value_ < max_ && SetValueNotify(value_ + 1);
}

bool VSliderModel::Scroll(int32_t amount) {
    return SetValueNotify(ClampedStep(value_, amount, max_));
}

bool VSliderModel::SetValueNotify(int32_t value) {
    if (value == value_) return false;
    SetValue(value);
    return true;
}

void VSliderModel::Retext() {
    label_ = labelText_(value_, tformat_, ptype_);
}

} // namespace rw
