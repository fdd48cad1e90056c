/*
 * Keeps the state of a two-knob vertical slider and turns presses, drags and scrolling into value
 * changes. A press or hover picks the active knob, and the later Drag or Scroll works on that one.
 * User changes pass through SetActiveNotify, which reports whether the value really changed, and
 * then through SetKnobValue, which keeps value, knob position and label in step. A drag runs from
 * a Press on a knob until EndDrag.
 */
#include "controls/RangeSliderModel.h"

#include "controls/SliderTravel.h"

namespace rw {

// Both knobs start at the full travel, which is the bottom and so the place of value 0. The travel
// must be above 0, because ValueAtTop divides by it.
RangeSliderModel::RangeSliderModel(int16_t travel, LabelTextFunction labelText)
    : travel_(travel), knobTops_{travel, travel}, labelText_(std::move(labelText)) {}

void RangeSliderModel::SetMax(int16_t max) {
    max_ = UsableMax(max);
    for (int k = 0; k < 2; ++k) {
        if (values_[k] > max_) {
            values_[k] = max_;
            labels_[k] = labelText_(values_[k], tformat_, ptype_);
        }
        // Redone even for an unclipped value, since the position depends on max: with a travel of
        // 1000, value 50 stands at 500 for max 100 and at 750 for max 200.
        knobTops_[k] = KnobTopFor(values_[k], max_, travel_);
    }
}

void RangeSliderModel::SetTFormat(int16_t format) {
    tformat_ = format;
    for (int k = 0; k < 2; ++k) labels_[k] = labelText_(values_[k], tformat_, ptype_);
}

// Left edge plus width is 900 for every code, so label 0 grows leftwards and ends where label 1
// begins. Any code other than 0 and 1, negative ones included, is stored as 2.
void RangeSliderModel::SetLabelWidth(int16_t code) {
    switch (code) {
    case 0:
        labelWidthCode_ = 0;
        labelWidth_ = 660;
        label0Left_ = 240;
        break;
    case 1:
        labelWidthCode_ = 1;
        labelWidth_ = 780;
        label0Left_ = 120;
        break;
    default:
        labelWidthCode_ = 2;
        labelWidth_ = 900;
        label0Left_ = 0;
        break;
    }
}

bool RangeSliderModel::Press(bool leftButton, float x, float y) {
    if (!leftButton || !enabled_ || x < PressLeft || x > PressRight) return false;
    active_ = x >= UpperHalf ? 1 : 0;
    const int32_t top = knobTops_[active_];
    const int32_t value = values_[active_];
    if (y >= top && y <= top + KnobHeight) {
        drag_ = true;
        // Where in the knob it was gripped, 0 to 135. Drag takes this off again so the knob does
        // not jump: top 300 pressed at 360 gives 60, and a move to 400 asks for top 340.
        grab_ = static_cast<int16_t>(RoundToInt(y - top));
        return false;
    }
    // The knob itself is ruled out by now, so this is a press below it, which steps down; a press
    // above steps up.
    if (y >= top) return value >= 1 && SetActiveNotify(value - 1);
    return value < max_ && SetActiveNotify(value + 1);
}

bool RangeSliderModel::Drag(float y) {
    if (!drag_) return false;
    int32_t v = ValueAtTop(RoundToInt(y - grab_), max_, travel_);
    if (nonOverlap_) {
        // The dragged knob pushes the other one ahead of it, silently.
        if (active_ == 1) {
            // Leaves room for the lower knob at v - 1, which must not go below 0. With values 40
            // and 60, dragging the upper knob to 30 first sets the lower one to 29.
            if (v == 0) v = 1;
            if (values_[0] >= v) SetKnobValue(0, v - 1);
        } else {
            if (v == max_) v = max_ - 1;
            if (v >= values_[1]) SetKnobValue(1, v + 1);
        }
    }
    return SetActiveNotify(v);
}

bool RangeSliderModel::LabelPress(int index, bool leftButton) {
    // The knob becomes active even when the slider is disabled. Unlike Press, a button other than
    // the left one counts here and steps up.
    active_ = index == 1 ? 1 : 0;
    if (!enabled_) return false;
    const int32_t value = values_[active_];
    if (leftButton) return value > 0 && SetActiveNotify(value - 1);
    return value < max_ && SetActiveNotify(value + 1);
}

bool RangeSliderModel::Scroll(int32_t amount) {
    return SetActiveNotify(ClampedStep(values_[active_], amount, max_));
}

// Does not clip: the value is stored as given, so callers keep it within 0 to max. The label is
// made with the format and model code in force now.
void RangeSliderModel::SetKnobValue(int knob, int32_t value) {
    values_[knob] = value;
    knobTops_[knob] = KnobTopFor(value, max_, travel_);
    labels_[knob] = labelText_(value, tformat_, ptype_);
}

bool RangeSliderModel::SetActiveNotify(int32_t value) {
    if (value == values_[active_]) return false;
    SetKnobValue(active_, value);
    return true;
}

} // namespace rw
