/*
 * Drives the two-knob slider model without a widget: knob 0 holds MinValue and knob 1 MaxValue.
 * Presses, label clicks and hovering choose the active knob, which drags and the wheel then move.
 * With NonOverlap on, a drag pushes the other knob out of the way, while steps and values set by
 * code never push.
 */
#include "controls/RangeSliderModel.h"
#include "FakeLabelText.h"
#include "controls/SliderTravel.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

constexpr int16_t Travel = 2340; // 156 pixels at 15 twips per pixel

// Puts the mouse on a knob's top-left corner and starts a drag there (grab offset 0).
void Grab(RangeSliderModel& s, int knob) {
    const float x = knob == 0 ? 700 : 1000;
    // Press returns false because taking hold changes no value. The x values fall in each knob's
    // own press zone. A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_FALSE(s.Press(true, x, s.KnobTop(knob)));
    ASSERT_TRUE(s.Dragging());
    ASSERT_EQ(s.Active(), knob);
}

// The knob top at which a drag stands for a value.
float TopFor(int32_t value) {
    // One step is 2340 / 127 = 18.4 twips, counted from the top: 127 stands at 0 and 0 at 2340.
    // Values off the scale give points off the track, such as -50 at about 3261.
    return 2340.0f / 127 * (127 - value);
}

// Equal values stay equal even with NonOverlap on, and the tests that start from 50 and 50 depend
// on that.
RangeSliderModel Range(bool nonOverlap, int32_t lo, int32_t hi) {
    RangeSliderModel s(Travel, test::FakeLabelText());
    s.SetNonOverlap(nonOverlap);
    s.SetMinValue(lo);
    s.SetMaxValue(hi);
    return s;
}

TEST(RangeSliderModel, NonOverlapDragPushesTheOtherKnob) {
    struct Case {
        const char* what;
        int knob;
        int32_t dragTo;
        int32_t lo, hi;
    };
    // The pushed knob ends one step away: the upper one dragged to 40 moves the lower from 40 to
    // 39. The dragged knob stops one short of the far end to leave room, so the upper stops at 1
    // and the lower at 126.
    const Case cases[] = {
        {"upper knob onto the lower", 1, 40, 39, 40},
        {"upper knob to the bottom", 1, 0, 0, 1},
        {"upper knob below the track", 1, -50, 0, 1},
        {"lower knob to the top", 0, 127, 126, 127},
        {"lower knob above the track", 0, 200, 126, 127},
        {"lower knob onto the upper", 0, 60, 60, 61},
        {"upper knob, room left", 1, 80, 40, 80},
    };
    for (const auto& c : cases) {
        RangeSliderModel s = Range(true, 40, 60);
        Grab(s, c.knob);
        EXPECT_TRUE(s.Drag(TopFor(c.dragTo))) << c.what;
        EXPECT_EQ(s.MinValue(), c.lo) << c.what;
        EXPECT_EQ(s.MaxValue(), c.hi) << c.what;
        const int other = 1 - c.knob;
        // The other knob must be drawn where its value says, whether it was pushed or left alone.
        EXPECT_EQ(s.KnobTop(other), KnobTopFor(other == 0 ? c.lo : c.hi, 127, Travel)) << c.what;
    }
}

TEST(RangeSliderModel, PushedKnobMovesAndIsRetexted) {
    RangeSliderModel s = Range(true, 40, 60);
    Grab(s, 1);
    EXPECT_TRUE(s.Drag(TopFor(40)));
    EXPECT_EQ(s.Label(0), "39/0/3");
}

TEST(RangeSliderModel, WithoutNonOverlapKnobsPassEachOther) {
    RangeSliderModel s = Range(false, 40, 60);
    Grab(s, 1);
    EXPECT_TRUE(s.Drag(TopFor(10)));
    EXPECT_EQ(s.MinValue(), 40);
    EXPECT_EQ(s.MaxValue(), 10);
}

TEST(RangeSliderModel, SameValueMoveWithEqualValuesPushesWithoutChange) {
    RangeSliderModel s = Range(true, 50, 50);
    Grab(s, 1);
    // The result speaks for the dragged value only, so it is false although the push moves
    // MinValue from 50 to 49.
    EXPECT_FALSE(s.Drag(TopFor(50)));
    EXPECT_EQ(s.MinValue(), 49);
    EXPECT_EQ(s.MaxValue(), 50);
}

TEST(RangeSliderModel, StepsNeverPush) {
    RangeSliderModel s = Range(true, 50, 50);
    s.Hover(1000);
    EXPECT_TRUE(s.Scroll(-10));
    EXPECT_EQ(s.MaxValue(), 40);
    EXPECT_EQ(s.MinValue(), 50);
    EXPECT_TRUE(s.LabelPress(0, false));
    EXPECT_EQ(s.MinValue(), 51);
    EXPECT_EQ(s.Active(), 0);
    EXPECT_TRUE(s.Press(true, 700, 0)); // above the lower knob: one up
    EXPECT_EQ(s.MinValue(), 52);
    EXPECT_EQ(s.MaxValue(), 40);
}

TEST(RangeSliderModel, PressZones) {
    struct Case {
        float x;
        bool acts;
        int active;
    };
    // The lower knob takes presses from x = 660 to 899 and the upper from 900 to 1125, ends
    // included. A hit above the knob adds one, so the sum goes from 120 to 121.
    const Case cases[] = {{659, false, 0}, {660, true, 0},  {899, true, 0},
                          {900, true, 1},  {1125, true, 1}, {1126, false, 0}};
    for (const auto& c : cases) {
        RangeSliderModel s = Range(false, 60, 60);
        EXPECT_EQ(s.Press(true, c.x, 0), c.acts) << c.x; // above both knobs: one up
        EXPECT_EQ(s.MinValue() + s.MaxValue(), c.acts ? 121 : 120) << c.x;
        if (c.acts) {
            EXPECT_EQ(s.Active(), c.active) << c.x;
            EXPECT_EQ(c.active == 1 ? s.MaxValue() : s.MinValue(), 61) << c.x;
        }
    }
    RangeSliderModel s = Range(false, 60, 60);
    EXPECT_FALSE(s.Press(false, 700, 0)) << "right button";
    s.SetEnabled(false);
    EXPECT_FALSE(s.Press(true, 700, 0)) << "disabled";
    EXPECT_FALSE(s.LabelPress(1, true)) << "disabled";
    EXPECT_EQ(s.Active(), 1) << "a label press still chooses the knob";
    EXPECT_TRUE(s.Scroll(1)) << "the wheel does not look at Enabled";
    EXPECT_EQ(s.MaxValue(), 61);
}

TEST(RangeSliderModel, HoverChoosesTheKnobTheWheelMoves) {
    RangeSliderModel s = Range(false, 10, 20);
    s.Hover(950);
    EXPECT_TRUE(s.Scroll(2));
    EXPECT_EQ(s.MaxValue(), 22);
    // Hovering is not bound to the press zones: x = 100 would miss as a press but still chooses
    // the lower knob.
    s.Hover(100);
    EXPECT_TRUE(s.Scroll(-20));
    EXPECT_EQ(s.MinValue(), 0);
    EXPECT_FALSE(s.Scroll(-1));
}

TEST(RangeSliderModel, LoweringMaxClampsBoth) {
    RangeSliderModel s = Range(false, 100, 120);
    s.SetMax(30);
    EXPECT_EQ(s.MinValue(), 30);
    EXPECT_EQ(s.MaxValue(), 30);
    // Both knobs move to the top, since 30 is now Max; KnobModel, by contrast, leaves its pointer
    // where it was.
    EXPECT_EQ(s.KnobTop(0), 0);
    EXPECT_EQ(s.KnobTop(1), 0);
    EXPECT_EQ(s.Label(1), "30/0/3");
}

TEST(RangeSliderModel, LabelWidthAndMarkerLine) {
    struct Case {
        int16_t code;
        int width, left0;
        int16_t stored;
    };
    // Left edge plus width is 900 in every row, so the left label grows leftwards and ends where
    // the right one begins. Code 9 is stored as 2.
    const Case cases[] = {{0, 660, 240, 0}, {1, 780, 120, 1}, {2, 900, 0, 2}, {9, 900, 0, 2}};
    for (const auto& c : cases) {
        RangeSliderModel s(Travel);
        s.SetLabelWidth(c.code);
        EXPECT_EQ(s.LabelWidthTwips(), c.width);
        EXPECT_EQ(s.LabelLeft(0), c.left0);
        EXPECT_EQ(s.LabelLeft(1), 900);
        EXPECT_EQ(s.LabelWidth(), c.stored);
    }
    RangeSliderModel s(Travel);
    EXPECT_EQ(s.VLine(), -1);
    s.SetVLine(135);
    EXPECT_EQ(s.VLine(), 135);
    s.SetVLine(-1);
    EXPECT_EQ(s.VLine(), -1);
}

TEST(RangeSliderModel, FormatRetextsBothLabels) {
    RangeSliderModel s(Travel, test::FakeLabelText());
    // The starting text is a plain "0" that does not come from the label function, which would
    // have given "0/0/3". Setting the type or format rebuilds the text.
    EXPECT_EQ(s.Label(0), "0");
    s.SetPType(6);
    s.SetTFormat(-33);
    EXPECT_EQ(s.Label(0), "0/-33/6");
    EXPECT_EQ(s.Label(1), "0/-33/6");
}

} // namespace
} // namespace rw
