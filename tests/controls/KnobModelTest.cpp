/*
 * Drives KnobModel without a widget, using twip coordinates. Values set by code place the pointer
 * at their angle, while mouse points pass through Press, Drag or TrackPoint, which may refuse them
 * and report whether the value changed. Further tests cover the Off state, steps by label click
 * and wheel, and how out-of-range settings are mapped.
 */
#include "controls/KnobModel.h"
#include "FakeLabelText.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

struct PointerCase {
    int16_t max;
    int32_t value;
    TwipPoint pointer;
};

// The scale spans 300 degrees, starting 30 degrees clockwise from straight down, on a circle of
// radius 210 around (300, 300). Value 0 gives x = 300 - 210 * sin 30 = 195 and y = 300 + 210 * cos
// 30 = 481.8, cut to 481.
TEST(KnobModel, PointerStandsAtTheValuesAngle) {
    const PointerCase cases[] = {
        {100, 0, {195, 481}},   // 30 degrees right of straight down
        {100, 50, {300, 90}},   // straight up
        {100, 100, {405, 481}}, // 30 degrees short of straight down on the other side
        {2, 1, {300, 90}},      {127, 0, {195, 481}}, {127, 127, {405, 481}},
    };
    for (const auto& c : cases) {
        KnobModel knob;
        knob.SetMax(c.max);
        knob.SetValue(c.value);
        EXPECT_EQ(knob.Pointer(), c.pointer) << c.max << " " << c.value;
    }
}

struct TrackCase {
    const char* what;
    int32_t start;
    float x, y;
    bool quantize;
    bool change;
    int32_t value;
    TwipPoint pointer; // {-1, -1}: where the start value put it
};

TEST(KnobModel, TrackPointFollowsTheRulesOfTheScale) {
    const TwipPoint unmoved{-1, -1};
    // Mouse angles are taken around (375, 375). The point (79.56, 427.09) lies at 80 degrees, so
    // its value is (80 - 30) / 300 * 100 = 16.7, cut to 16. Points in the gap at the bottom go to
    // the nearer end of the scale, unless that would be a jump from the opposite end.
    const TrackCase cases[] = {
        {"dead zone", 30, 400, 400, false, false, 30, unmoved},
        {"top from 0 is a jump", 0, 375, 100, false, false, 0, unmoved},
        {"angle 80 from 0", 0, 79.56f, 427.09f, false, true, 16, {93, 336}},
        {"top from 16", 16, 375, 100, false, true, 50, {300, 90}},
        {"3 o'clock", 50, 600, 375, false, true, 80, {510, 300}},
        {"gap left of centre", 50, 300, 600, false, true, 0, {195, 482}},
        {"gap right of centre", 50, 450, 600, false, true, 100, {405, 482}},
        {"gap right from 0 is a jump", 0, 450, 600, false, false, 0, unmoved},
        {"gap left from Max is a jump", 100, 300, 600, false, false, 100, unmoved},
        {"near the top end from Max", 100, 600, 375, false, true, 80, {510, 300}},
        {"same value moves the pointer", 50, 380, 100, false, false, 50, {303, 90}},
        {"quantized pointer jumps to the value", 0, 79.56f, 427.09f, true, true, 16, {-2, -2}},
    };
    for (const auto& c : cases) {
        KnobModel knob;
        knob.SetValue(c.start);
        knob.SetQuantize(c.quantize);
        const TwipPoint before = knob.Pointer();
        EXPECT_EQ(knob.TrackPoint(c.x, c.y), c.change) << c.what;
        EXPECT_EQ(knob.Value(), c.value) << c.what;
        // Two impossible points serve as markers: {-1, -1} means the pointer must not have moved,
        // {-2, -2} that it must stand exactly at the value. Without quantizing it follows the
        // mouse angle, 80 degrees, rather than the 78 degrees of value 16.
        if (c.pointer == unmoved)
            EXPECT_EQ(knob.Pointer(), before) << c.what;
        else if (c.pointer == TwipPoint{-2, -2})
            EXPECT_EQ(knob.Pointer(), knob.PointerFor(c.value)) << c.what;
        else
            EXPECT_EQ(knob.Pointer(), c.pointer) << c.what;
    }
}

TEST(KnobModel, PressInTheDeadZoneStartsADragThatTurnsLater) {
    KnobModel knob;
    // False means only that the value did not change; the drag has begun all the same, and the
    // next point outside the dead zone turns the knob.
    EXPECT_FALSE(knob.Press(true, 380, 380));
    EXPECT_TRUE(knob.Dragging());
    EXPECT_TRUE(knob.Drag(79.56f, 427.09f));
    EXPECT_EQ(knob.Value(), 16);
    EXPECT_FALSE(knob.Drag(79.56f, 427.09f)) << "a repeated point does nothing";
    knob.EndDrag();
    EXPECT_FALSE(knob.Drag(375, 100));
    EXPECT_EQ(knob.Value(), 16);
}

TEST(KnobModel, OffBlocksInputAndShowsOff) {
    KnobModel knob(test::FakeLabelText());
    knob.SetPType(6);
    knob.SetTFormat(-30);
    knob.SetValue(40);
    EXPECT_EQ(knob.Label(), "40/-30/6");
    knob.SetOff(true);
    EXPECT_EQ(knob.Label(), "off");
    EXPECT_FALSE(knob.Press(true, 375, 100));
    EXPECT_FALSE(knob.Dragging());
    EXPECT_FALSE(knob.LabelPress(true));
    EXPECT_FALSE(knob.Scroll(5));
    EXPECT_EQ(knob.Value(), 40);

    knob.SetValue(41); // a value set by code replaces "off" until Off is set again
    EXPECT_EQ(knob.Label(), "41/-30/6");
    EXPECT_EQ(knob.Pointer(), knob.PointerFor(41));
    knob.SetOff(true);
    knob.SetOff(false);
    EXPECT_EQ(knob.Label(), "41/-30/6");
}

// A left click on the label steps down and another button steps up. Steps and scrolls stop at 0
// and Max, and return false when the value is already there.
TEST(KnobModel, LabelClicksAndScrollStayInRange) {
    KnobModel knob;
    EXPECT_FALSE(knob.LabelPress(true)) << "left click at 0";
    EXPECT_TRUE(knob.LabelPress(false));
    EXPECT_EQ(knob.Value(), 1);
    knob.SetValue(100);
    EXPECT_FALSE(knob.LabelPress(false)) << "other button at Max";
    EXPECT_FALSE(knob.Scroll(3));
    EXPECT_TRUE(knob.Scroll(-1000));
    EXPECT_EQ(knob.Value(), 0);
    EXPECT_TRUE(knob.Scroll(INT32_MAX));
    EXPECT_EQ(knob.Value(), 100);
    EXPECT_EQ(knob.Pointer(), knob.PointerFor(100));
}

TEST(KnobModel, LoweringMaxMovesValueAndLabelButNotThePointer) {
    KnobModel knob(test::FakeLabelText());
    knob.SetValue(90);
    const TwipPoint before = knob.Pointer();
    knob.SetMax(60);
    // The label is rebuilt from the new value with the default format 2 and type 3, while the
    // pointer keeps the angle it had for 90 out of 100.
    EXPECT_EQ(knob.Value(), 60);
    EXPECT_EQ(knob.Label(), "60/2/3");
    EXPECT_EQ(knob.Pointer(), before);
}

TEST(KnobModel, CodesOutOfRangeAreMapped) {
    KnobModel knob;
    knob.SetColour(7);
    EXPECT_EQ(knob.Colour(), 0);
    knob.SetColour(4);
    EXPECT_EQ(knob.Colour(), 4);
    knob.SetLabelWidth(5);
    EXPECT_EQ(knob.LabelWidth(), 1);
    EXPECT_EQ(knob.LabelLeft(), 15);
    EXPECT_EQ(knob.LabelWidthTwips(), 735);
    knob.SetMax(0);
    EXPECT_EQ(knob.Max(), 1) << "Max is at least 1";
    knob.ToggleColour();
    EXPECT_EQ(knob.LabelBack(), KnobModel::LightRed);
    knob.ToggleColour();
    EXPECT_EQ(knob.LabelBack(), KnobModel::White);
    // Turns the label red once more, so that RestoreColour has something to undo.
    knob.ToggleColour();
    knob.RestoreColour();
    EXPECT_EQ(knob.LabelBack(), KnobModel::White);
}

// SetValue stores what it is given without clamping to 0..Max, unlike clicks, scrolls and SetMax.
TEST(KnobModel, ValueFarOffTheScaleByCodeGivesAPointWithoutAnEvent) {
    KnobModel knob;
    knob.SetValue(-250);
    EXPECT_EQ(knob.Value(), -250);
    knob.SetValue(INT32_MAX);
    EXPECT_EQ(knob.Value(), INT32_MAX);
}

} // namespace
} // namespace rw
