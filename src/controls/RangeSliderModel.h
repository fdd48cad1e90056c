/*
 * Holds the geometry and state of the two-knob slider, with no drawing or widget code, so the
 * owner passes in coordinates and repaints by what the getters return. Arrays are indexed by knob,
 * 0 for the minimum and 1 for the maximum. The owner calls Press, then Drag for each move, then
 * EndDrag; a true result means that the active knob's value changed.
 */
#pragma once
// The range slider: two knobs on one vertical track, MinValue (knob 0, left) and MaxValue
// (knob 1, right), one of them active; in twips.

#include "controls/LabelText.h"

#include <array>
#include <cstdint>
#include <string>

namespace rw {

class RangeSliderModel {
  public:
    static constexpr int KnobWidth = 240;
    static constexpr int KnobHeight = 135;
    // The knobs cover 645 to 885 and 900 to 1140, which leaves a gap of 15 twips between them.
    static constexpr int KnobLefts[2] = {645, 900};
    // Presses count from 15 twips inside the left knob's outer edge to 15 inside the right knob's,
    // both ends included.
    static constexpr int PressLeft = 660;
    static constexpr int PressRight = 1125;
    // Equal to the right knob's left edge, so the gap between the knobs belongs to the left one.
    static constexpr int UpperHalf = 900;
    static constexpr int LabelTop = 2520;
    static constexpr int LabelHeight = 255;

    explicit RangeSliderModel(int16_t travel, LabelTextFunction labelText = DefaultLabelText());

    int16_t Max() const { return max_; }
    void SetMax(int16_t max);
    int16_t TFormat() const { return tformat_; }
    void SetTFormat(int16_t format);
    int16_t PType() const { return ptype_; }
    void SetPType(int16_t modelCode) { ptype_ = modelCode; }
    bool NonOverlap() const { return nonOverlap_; }
    void SetNonOverlap(bool on) { nonOverlap_ = on; }
    int32_t MinValue() const { return values_[0]; }
    // The setters store and reposition without reporting a change, and they neither clip to Max
    // nor move the other knob.
    void SetMinValue(int32_t value) { SetKnobValue(0, value); }
    int32_t MaxValue() const { return values_[1]; }
    void SetMaxValue(int32_t value) { SetKnobValue(1, value); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int16_t LabelWidth() const { return labelWidthCode_; }
    void SetLabelWidth(int16_t code);
    int16_t VLine() const { return vline_; }
    // Negative positions are all stored as -1, so a reader has a single negative value to test
    // for.
    void SetVLine(int16_t x) { vline_ = x < 0 ? int16_t{-1} : x; }

    // Each returns true when the user changed a value (Change is due).
    bool Press(bool leftButton, float x, float y);
    // Not for use during a drag: Drag moves whichever knob is active, so a change here would
    // switch knobs midway.
    void Hover(float x) { active_ = x >= UpperHalf ? 1 : 0; }
    bool Drag(float y);
    bool LabelPress(int index, bool leftButton);
    bool Scroll(int32_t amount);
    // The owner must call this when the button is released, as nothing else clears the flag and
    // Drag would go on following the mouse.
    void EndDrag() { drag_ = false; }

    bool Dragging() const { return drag_; }
    int Active() const { return active_; }
    int32_t KnobTop(int knob) const { return knobTops_[knob]; }
    int16_t Travel() const { return travel_; }
    int LabelLeft(int index) const { return index == 0 ? label0Left_ : KnobLefts[1]; }
    int LabelWidthTwips() const { return labelWidth_; }
    const std::string& Label(int index) const { return labels_[index]; }

  private:
    void SetKnobValue(int knob, int32_t value);
    bool SetActiveNotify(int32_t value);

    // Stays at 1 or more, because SetMax stores it through UsableMax and the knob positions are
    // found by dividing by it.
    int16_t max_ = 127;
    int16_t labelWidthCode_ = 2;
    bool drag_ = false;
    int active_ = 0;
    int16_t grab_ = 0;
    int16_t travel_;
    int16_t tformat_ = 0;
    bool nonOverlap_ = false;
    int16_t ptype_ = 3;
    std::array<int32_t, 2> values_{0, 0};
    bool enabled_ = true;
    // Derived from values_, max_ and travel_; recomputed whenever a value or max changes, never
    // set from the mouse position directly.
    std::array<int32_t, 2> knobTops_;
    // The text for the initial zeros, in place before labelText_ is first called.
    std::array<std::string, 2> labels_{"0", "0"};
    int label0Left_ = 0;
    int labelWidth_ = 900;
    int16_t vline_ = -1;
    LabelTextFunction labelText_;
};

} // namespace rw
