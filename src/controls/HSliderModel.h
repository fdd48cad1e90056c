#pragma once
// The horizontal slider's value, knob place and mouse rules, in twips.

#include "controls/LabelText.h"

#include <cstdint>
#include <string>

namespace rw {

class HSliderModel {
  public:
    static constexpr int KnobWidth = 135;
    static constexpr int KnobHeight = 240;
    static constexpr int KnobTop = 15;

    explicit HSliderModel(int16_t travel, LabelTextFunction labelText = DefaultLabelText());

    int16_t Max() const { return max_; }
    void SetMax(int16_t max);
    int16_t TFormat() const { return tformat_; }
    void SetTFormat(int16_t format);
    int32_t Value() const { return value_; }
    void SetValue(int32_t value);

    // Each returns true when the user changed the value (Change is due).
    bool Press(bool leftButton, float x, float y);
    bool Move(float x);
    bool LabelPress(bool leftButton);
    void EndDrag() { drag_ = false; }

    bool Dragging() const { return drag_; }
    int32_t KnobLeft() const { return knobLeft_; }
    int16_t Travel() const { return travel_; }
    const std::string& Label() const { return label_; }

  private:
    bool SetValueNotify(int32_t value);
    void Retext();

    int16_t max_ = 31;
    bool drag_ = false;
    int16_t grab_ = 0;
    int16_t travel_;
    int16_t tformat_ = 1;
    int32_t value_ = 0;
    int32_t knobLeft_ = 0;
    std::string label_ = "0";
    LabelTextFunction labelText_;
};

} // namespace rw
