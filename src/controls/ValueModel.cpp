/*
 * Holds the value, its limit and its label text together. User edits pass through SetValueNotify,
 * which reports whether anything moved; SetValue then places the knob before it rewrites the text.
 */
#include "controls/ValueModel.h"

#include "controls/ControlMath.h"
#include "controls/SliderTravel.h"

namespace rw {

ValueModel::ValueModel(const Rules& rules, LabelTextFunction labelText)
    : max_(rules.max), tformat_(rules.tformat), ptype_(rules.ptype), placeOnMax_(rules.placeOnMax),
      retextOnFormat_(rules.retextOnFormat), label_(rules.label), labelText_(std::move(labelText)) {
}

void ValueModel::SetMax(int16_t max) {
    max_ = UsableMax(max);
    if (value_ > max_) TakeValue(max_);
    // Runs after both the limit and the value are settled, because a fader's place depends on
    // both.
    if (placeOnMax_) Place();
}

void ValueModel::SetTFormat(int16_t format) {
    tformat_ = format;
    if (retextOnFormat_) Retext();
}

void ValueModel::SetValue(int32_t value) {
    value_ = value;
    Place();
    Retext();
}

bool ValueModel::LabelPress(bool leftButton) {
    if (off_) return false;
    return leftButton ? StepDown() : StepUp();
}

void ValueModel::ShowOff(bool off) {
    off_ = off;
    if (off)
        label_ = "off";
    else
        Retext();
}

void ValueModel::TakeValue(int32_t value) {
    value_ = value;
    Retext();
}

bool ValueModel::SetValueNotify(int32_t value) {
    // An equal value stops here, so a drag within one step reports no change.
    if (value == value_) return false;
    SetValue(value);
    return true;
}

bool ValueModel::StepBy(int32_t amount) {
    // ClampedStep gets the limit, so a large scroll stops at the end of the range.
    return SetValueNotify(ClampedStep(value_, amount, max_));
}

void ValueModel::Retext() {
    label_ = labelText_(value_, tformat_, ptype_);
}

} // namespace rw
