#pragma once
// The vertical slider's value, knob place, label place and mouse rules, in twips.

#include "controls/LabelText.h"

#include <cstdint>
#include <string>

namespace rw {

class VSliderModel {
  public:
    static constexpr int KnobLeft = 375;
    static constexpr int KnobWidth = 240;
    static constexpr int KnobHeight = 135;
    static constexpr int LabelTop = 960;
    static constexpr int LabelHeight = 225;

    explicit VSliderModel(int16_t travel, LabelTextFunction labelText = DefaultLabelText());

    int16_t Max() const { return max_; }
    void SetMax(int16_t max);
    int16_t TFormat() const { return tformat_; }
    void SetTFormat(int16_t format) { tformat_ = format; }
    int16_t PType() const { return ptype_; }
    void SetPType(int16_t modelCode) { ptype_ = modelCode; }
    int32_t Value() const { return value_; }
    void SetValue(int32_t value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int16_t LabelWidth() const { return labelWidthCode_; }
    void SetLabelWidth(int16_t code);

    // Each returns true when the user changed the value (Change is due).
    bool Press(bool leftButton, float x, float y);
    bool Drag(float y);
    bool LabelPress(bool leftButton);
    bool Scroll(int32_t amount);
    void EndDrag() { drag_ = false; }

    bool Dragging() const { return drag_; }
    int32_t KnobTop() const { return knobTop_; }
    int16_t Travel() const { return travel_; }
    int LabelLeft() const { return labelLeft_; }
    int LabelWidthTwips() const { return labelWidth_; }
    const std::string& Label() const { return label_; }

  private:
    bool SetValueNotify(int32_t value);
    void Retext();

    int16_t max_ = 31;
    bool drag_ = false;
    int16_t grab_ = 0;
    int16_t travel_;
    int16_t tformat_ = 1;
    int16_t ptype_ = 3;
    int32_t value_ = 0;
    bool enabled_ = true;
    int16_t labelWidthCode_ = -1;
    int labelLeft_ = 345;
    int labelWidth_ = 300;
    int32_t knobTop_;
    std::string label_ = "0";
    LabelTextFunction labelText_;
};

} // namespace rw
