#pragma once
// The horizontal slider's value, knob place and mouse rules, in twips.

#include "controls/ValueModel.h"

#include <cstdint>

namespace rw {

class HSliderModel : public ValueModel {
  public:
    static constexpr int KnobWidth = 135;
    static constexpr int KnobHeight = 240;
    static constexpr int KnobTop = 15;

    explicit HSliderModel(int16_t travel, LabelTextFunction labelText = DefaultLabelText());

    // Each returns true when the user changed the value (Change is due).
    bool Press(bool leftButton, float x, float y);
    bool Move(float x);

    int32_t KnobLeft() const { return knobLeft_; }
    int16_t Travel() const { return travel_; }

  private:
    void Place() override;

    int16_t grab_ = 0;
    int16_t travel_;
    int32_t knobLeft_ = 0;
};

} // namespace rw
