/*
 * Turns presses and drags into value steps and keeps the knob's top in line with the value. Value
 * 0 stands at the bottom, so larger y means a smaller value.
 */
#include "controls/VSliderModel.h"

#include "controls/SliderTravel.h"

namespace rw {

// The base constructor cannot reach this class's Place, so knobTop_ is set by hand to the place of
// value 0.
VSliderModel::VSliderModel(int16_t travel, LabelTextFunction labelText)
    : ValueModel({.max = 31,
                  .tformat = 1,
                  .ptype = 3,
                  .label = "0",
                  .placeOnMax = true,
                  .retextOnFormat = false},
                 std::move(labelText)),
      travel_(travel), knobTop_(travel) {}

void VSliderModel::Place() {
    knobTop_ = KnobTopFor(Value(), Max(), travel_);
}

void VSliderModel::SetLabelWidth(int16_t code) {
    struct Place {
        int16_t code;
        int left;
        int width;
    };
    // Each label is centred on the knob's middle, 375 + 240 / 2 = 495: for code 0, 180 + 630 / 2 =
    // 495.
    static constexpr Place places[] = {{0, 180, 630}, {1, 120, 750}, {2, 60, 870}, {-1, 345, 300}};
    for (const Place& p : places) {
        if (p.code == code) {
            labelWidthCode_ = p.code;
            labelLeft_ = p.left;
            labelWidth_ = p.width;
            return;
        }
    }
    // Any other code is stored as 3.
    labelWidthCode_ = 3;
    labelLeft_ = 0;
    labelWidth_ = 990;
}

bool VSliderModel::Press(bool leftButton, float x, float y) {
    if (!leftButton || !Enabled()) return false;
    if (y >= knobTop_ && y <= knobTop_ + KnobHeight && x >= KnobLeft && x <= KnobLeft + KnobWidth) {
        StartDrag();
        // Keeps the knob from jumping to the pointer: pressed at 500 with its top at 440, it
        // stores 60, and a drag to 530 asks for top 470.
        grab_ = static_cast<int16_t>(RoundToInt(y - knobTop_));
        return false;
    }
    // At or below the knob's top steps down, so a press beside the knob steps down too.
    return y >= knobTop_ ? StepDown() : StepUp();
}

bool VSliderModel::Drag(float y) {
    if (!Dragging()) return false;
    return SetValueNotify(ValueAtTop(RoundToInt(y - grab_), Max(), travel_));
}

} // namespace rw
