#pragma once
// The vertical slider's value, knob place, label place and mouse rules, in twips.

#include "controls/ValueModel.h"

#include <cstdint>

namespace rw {

class VSliderModel : public ValueModel {
  public:
    static constexpr int KnobLeft = 375;
    static constexpr int KnobWidth = 240;
    static constexpr int KnobHeight = 135;
    static constexpr int LabelTop = 960;
    static constexpr int LabelHeight = 225;

    explicit VSliderModel(int16_t travel, LabelTextFunction labelText = DefaultLabelText());

    bool Enabled() const { return !IsOff(); }
    void SetEnabled(bool enabled) { ShowOff(!enabled); }
    int16_t LabelWidth() const { return labelWidthCode_; }
    void SetLabelWidth(int16_t code);

    // Each returns true when the user changed the value (Change is due).
    bool Press(bool leftButton, float x, float y);
    bool Drag(float y);
    // Scroll steps a disabled slider too.
    bool Scroll(int32_t amount) { return StepBy(amount); }

    int32_t KnobTop() const { return knobTop_; }
    int16_t Travel() const { return travel_; }
    int LabelLeft() const { return labelLeft_; }
    int LabelWidthTwips() const { return labelWidth_; }

  private:
    void Place() override;

    int16_t grab_ = 0;
    int16_t travel_;
    int16_t labelWidthCode_ = -1;
    int labelLeft_ = 345;
    int labelWidth_ = 300;
    int32_t knobTop_;
};

} // namespace rw
