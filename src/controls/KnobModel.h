#pragma once
// The rotary knob: a 300-degree scale with the 60-degree gap at the bottom, angles counted
// clockwise on screen from straight down. Positions are twips on a 765 x 1065 control.

#include "controls/ValueModel.h"

#include <cstdint>

namespace rw {

struct TwipPoint {
    int32_t x;
    int32_t y;
    bool operator==(const TwipPoint&) const = default;
};

class KnobModel : public ValueModel {
  public:
    static constexpr int CentreX = 375;
    static constexpr int CentreY = 375;
    static constexpr int Radius = 210;
    static constexpr int DeadZone = 65;
    static constexpr int PointerSize = 165;
    static constexpr int LabelTop = 780;
    static constexpr int LabelHeight = 255;
    static constexpr int32_t White = 0xFFFFFF;
    static constexpr int32_t LightRed = 0x8080FF;

    explicit KnobModel(LabelTextFunction labelText = DefaultLabelText());

    bool Off() const { return IsOff(); }
    void SetOff(bool off) { ShowOff(off); }
    int16_t Colour() const { return colour_; }
    void SetColour(int16_t colour) { colour_ = colour < 0 || colour > 4 ? int16_t{0} : colour; }
    int16_t LabelWidth() const { return labelWidth_; }
    void SetLabelWidth(int16_t code) { labelWidth_ = code == 0 ? int16_t{0} : int16_t{1}; }
    bool Quantize() const { return quantize_; }
    void SetQuantize(bool on) { quantize_ = on; }
    void ToggleColour() { labelBack_ = labelBack_ == White ? LightRed : White; }
    void RestoreColour() { labelBack_ = White; }

    // Each returns true when the user changed the value (Change is due).
    bool Press(bool leftButton, float x, float y);
    bool Drag(float x, float y);
    bool Scroll(int32_t amount) { return !Off() && StepBy(amount); }

    // Runs one point of a drag.
    bool TrackPoint(float x, float y);

    // Top-left corner of the pointer circle for a value on the scale.
    TwipPoint PointerFor(int32_t value) const;

    TwipPoint Pointer() const { return pointer_; }
    int LabelLeft() const { return labelWidth_ == 0 ? 75 : 15; }
    int LabelWidthTwips() const { return labelWidth_ == 0 ? 615 : 735; }
    int32_t LabelBack() const { return labelBack_; }

    // Placing the stored value without moving the pointer or the label.
    using ValueModel::StoreValue;

  private:
    void Place() override { pointer_ = PointerFor(Value()); }

    int16_t colour_ = 0;
    int16_t labelWidth_ = 0;
    bool quantize_ = false;
    float lastX_ = -1;
    float lastY_ = -1;
    TwipPoint pointer_;
    int32_t labelBack_ = White;
};

} // namespace rw
