#pragma once
// What the knob and the two faders share: Max, the value and its text, the steps of a label
// click, and the drag. Each control adds where its knob or pointer stands, and its mouse rules.

#include "controls/LabelText.h"

#include <cstdint>
#include <string>

namespace rw {

class ValueModel {
  public:
    virtual ~ValueModel() = default;

    int16_t Max() const { return max_; }
    // A Max below 1 is taken as 1; a value above the new Max is cut to it, with no Change.
    void SetMax(int16_t max);
    int16_t TFormat() const { return tformat_; }
    void SetTFormat(int16_t format);
    int16_t PType() const { return ptype_; }
    void SetPType(int16_t modelCode) { ptype_ = modelCode; }
    int32_t Value() const { return value_; }
    // A value set by code is not held to 0..Max.
    void SetValue(int32_t value);
    const std::string& Label() const { return label_; }

    // Each returns true when the user changed the value (Change is due).
    // The left button steps down, the right one up; nothing while the control is off.
    bool LabelPress(bool leftButton);
    void EndDrag() { drag_ = false; }
    bool Dragging() const { return drag_; }

  protected:
    // Where the controls differ in the shared rules.
    struct Rules {
        int16_t max;
        int16_t tformat;
        int16_t ptype;
        const char* label;   // the text before the first value
        bool placeOnMax;     // a new Max moves the knob (a fader), or leaves it (the knob)
        bool retextOnFormat; // a new format rewrites the text at once
    };

    ValueModel(const Rules& rules, LabelTextFunction labelText);

    // Puts the knob or the pointer where the value stands.
    virtual void Place() = 0;

    bool IsOff() const { return off_; }
    // Off shows "off" and takes no presses; on again shows the value.
    void ShowOff(bool off);
    void StartDrag() { drag_ = true; }
    // The value without placing anything, and its text.
    void TakeValue(int32_t value);
    void StoreValue(int32_t value) { value_ = value; }
    bool SetValueNotify(int32_t value);
    bool StepDown() { return value_ > 0 && SetValueNotify(value_ - 1); }
    bool StepUp() { return value_ < max_ && SetValueNotify(value_ + 1); }
    // Held to 0..Max.
    bool StepBy(int32_t amount);

  private:
    void Retext();

    int16_t max_;
    int16_t tformat_;
    int16_t ptype_;
    bool placeOnMax_;
    bool retextOnFormat_;
    bool drag_ = false;
    bool off_ = false;
    int32_t value_ = 0;
    std::string label_;
    LabelTextFunction labelText_;
};

} // namespace rw
