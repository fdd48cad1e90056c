/*
 * Turns presses and moves in twips into value changes: a left press on the knob starts a drag, one
 * elsewhere steps the value, and Place puts the knob at the value's position.
 */
#include "controls/HSliderModel.h"

#include "controls/SliderTravel.h"
#include "patchdata/Models.h"

namespace rw {

// The Connections dialog's sliders are not tied to a model: their texts are the GT-3's.
HSliderModel::HSliderModel(int16_t travel, LabelTextFunction labelText)
    : ValueModel({.max = 31,
                  .tformat = 1,
                  .ptype = FormatGT3,
                  .label = "0",
                  .placeOnMax = true,
                  .retextOnFormat = true},
                 std::move(labelText)),
      travel_(travel) {}

void HSliderModel::Place() {
    knobLeft_ = KnobLeftFor(Value(), Max(), travel_);
}

bool HSliderModel::Press(bool leftButton, float x, float y) {
    if (!leftButton) return false;
    if (x >= knobLeft_ && x <= knobLeft_ + KnobWidth && y <= KnobHeight) {
        StartDrag();
        // Kept so the knob does not jump: grabbed at 340 with its left edge at 300, it stays 40
        // behind the mouse, and a move to 400 asks for 360.
        grab_ = static_cast<int16_t>(RoundToInt(x - knobLeft_));
        return false;
    }
    return x >= knobLeft_ ? StepUp() : StepDown();
}

bool HSliderModel::Move(float x) {
    if (!Dragging()) return false;
    return SetValueNotify(ValueAtLeft(RoundToInt(x - grab_), Max(), travel_));
}

} // namespace rw
