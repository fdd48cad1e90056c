/*
 * Drives the two slider models without a widget: positions in twips go in through presses and
 * moves, and the value, knob place and label text come out. A press on the knob starts a drag and
 * changes nothing, while a press beside it steps the value by one within the range. A drag then
 * places the knob at the pointer minus the grab distance kept from the press. Input calls return
 * whether the value changed. A value set by code is stored unclamped until SetMax or Scroll brings
 * it into range.
 */
#include "FakeLabelText.h"
#include "controls/HSliderModel.h"
#include "controls/VSliderModel.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

// The travels at 15 twips per pixel: 108 and 52 pixels.
constexpr int16_t HTravel = 1620;
constexpr int16_t VTravel = 780;

TEST(HSliderModel, KnobPlaceAndDragValuesAtTheEdges) {
    HSliderModel slider(HTravel);
    slider.SetValue(15);
    EXPECT_EQ(slider.KnobLeft(), 784);
    struct Case {
        int a;
        int32_t value;
    };
    // The knob's left is travel / Max * value, so 15 of 31 gives 1620 / 31 * 15 = 783.9, rounded
    // to 784. Backwards, a left of 26 is 0.498 steps and gives 0, while 27 is 0.517 and gives 1.
    // Lefts outside 0 to 1620 are clamped.
    const Case cases[] = {{800, 15}, {1700, 31}, {-20, 0}, {1620, 31}, {0, 0}, {26, 0}, {27, 1}};
    for (const auto& c : cases) {
        HSliderModel s(HTravel);
        s.SetValue(15);
        ASSERT_FALSE(s.Press(true, 794, 100)); // on the knob, 10 twips right of its left
        ASSERT_TRUE(s.Dragging());
        EXPECT_EQ(s.Move(c.a + 10.0f), c.value != 15) << c.a;
        EXPECT_EQ(s.Value(), c.value) << c.a;
    }
}

TEST(HSliderModel, PressesBesideTheKnobStep) {
    struct Case {
        const char* what;
        int32_t start;
        float x, y;
        int32_t value;
    };
    // At y 280 the press misses the knob although x 800 lies in its column. It is still right of
    // the knob's left, 784, so it steps up. At either end the step is clamped and Press returns
    // false.
    const Case cases[] = {
        {"right of the knob", 15, 1200, 100, 16},
        {"left of the knob", 15, 300, 100, 14},
        {"below the knob in its column", 15, 800, 280, 16},
        {"left at 0", 0, -5, 100, 0},
        {"right at Max", 31, 1700, 280, 31},
    };
    for (const auto& c : cases) {
        HSliderModel s(HTravel);
        s.SetValue(c.start);
        EXPECT_EQ(s.Press(true, c.x, c.y), c.value != c.start) << c.what;
        EXPECT_EQ(s.Value(), c.value) << c.what;
        EXPECT_FALSE(s.Dragging()) << c.what;
    }
    HSliderModel s(HTravel);
    EXPECT_FALSE(s.Press(false, 1200, 100)) << "right button";
}

TEST(HSliderModel, LabelTakesTheGt3CodeAndFollowsFormatAndMax) {
    HSliderModel s(HTravel, test::FakeLabelText());
    EXPECT_EQ(s.Label(), "0") << "a new slider";
    s.SetTFormat(-5);
    EXPECT_EQ(s.Label(), "0/-5/3");
    s.SetValue(40); // no clamping by code
    EXPECT_EQ(s.Value(), 40);
    // Lowering Max pulls the stored 40 down to the new end, so the knob stands at the full travel.
    s.SetMax(20);
    EXPECT_EQ(s.Value(), 20);
    EXPECT_EQ(s.KnobLeft(), 1620);
    EXPECT_EQ(s.Label(), "20/-5/3");
    // The right button steps up but finds the value at Max, so nothing changes; the left button
    // steps down.
    EXPECT_FALSE(s.LabelPress(false));
    EXPECT_TRUE(s.LabelPress(true));
    EXPECT_EQ(s.Value(), 19);
}

TEST(HSliderModel, LabelShowsTheValueText) {
    HSliderModel s(HTravel);
    s.SetTFormat(-5);
    EXPECT_EQ(s.Label(), "1") << "the device ID shows as the value plus one";
    s.SetMax(93);
    s.SetTFormat(-14);
    s.SetValue(31);
    EXPECT_EQ(s.Label(), "33") << "controller numbers skip 32";
}

TEST(VSliderModel, KnobPlaceAndDragValuesAtTheEdges) {
    struct Case {
        int a;
        int32_t value;
    };
    // The scale runs downwards: top 0 is Max and top 780 is 0, so the value is 100 - top / 7.8. A
    // top of 389 gives 50.13 and stays 50, while 394 gives 49.49 and becomes 49.
    const Case cases[] = {{389, 50}, {0, 100}, {781, 0}, {780, 0}, {-5, 100}, {390, 50}, {394, 49}};
    for (const auto& c : cases) {
        VSliderModel s(VTravel);
        s.SetMax(100);
        s.SetValue(50);
        ASSERT_EQ(s.KnobTop(), 390);
        ASSERT_FALSE(s.Press(true, 400, 400)); // on the knob, 10 twips below its top
        ASSERT_TRUE(s.Dragging());
        EXPECT_EQ(s.Drag(c.a + 10.0f), c.value != 50) << c.a;
        EXPECT_EQ(s.Value(), c.value) << c.a;
    }
}

TEST(VSliderModel, PressesOffTheKnobStep) {
    struct Case {
        const char* what;
        float x, y;
        int32_t value;
    };
    // A press off the knob is judged by its height against the knob's top, 390, and the top itself
    // counts as below, so 620, 390 steps down. At x 615 the press still hits the knob and leaves
    // the value alone.
    const Case cases[] = {
        {"above the knob", 450, 100, 51},      {"below the knob", 450, 700, 49},
        {"beside the knob", 200, 450, 49},     {"at the knob's top, beside", 620, 390, 49},
        {"knob box right edge", 615, 390, 50},
    };
    for (const auto& c : cases) {
        VSliderModel s(VTravel);
        s.SetMax(100);
        s.SetValue(50);
        s.Press(true, c.x, c.y);
        EXPECT_EQ(s.Value(), c.value) << c.what;
    }
}

TEST(VSliderModel, DisabledShowsOffButScrollStillChanges) {
    VSliderModel s(VTravel, test::FakeLabelText());
    s.SetMax(100);
    s.SetPType(5);
    s.SetValue(50);
    s.SetEnabled(false);
    EXPECT_EQ(s.Label(), "off");
    EXPECT_FALSE(s.Press(true, 450, 100));
    EXPECT_FALSE(s.Press(true, 400, 400));
    EXPECT_FALSE(s.Dragging());
    EXPECT_FALSE(s.LabelPress(true));
    // The new value's text overwrites "off" although the slider is still disabled.
    EXPECT_TRUE(s.Scroll(3));
    EXPECT_EQ(s.Value(), 53);
    EXPECT_EQ(s.Label(), "53/1/5");
    s.SetEnabled(false);
    s.SetValue(10);
    EXPECT_EQ(s.Label(), "10/1/5") << "a value set by code replaces off";
    s.SetEnabled(true);
    EXPECT_EQ(s.Label(), "10/1/5");
}

TEST(VSliderModel, LoweringMaxMovesTheKnobWithoutAChange) {
    VSliderModel s(VTravel, test::FakeLabelText());
    EXPECT_EQ(s.Label(), "0") << "a new slider";
    EXPECT_EQ(s.Max(), 31);
    EXPECT_EQ(s.TFormat(), 1);
    s.SetMax(100);
    s.SetValue(80);
    s.SetMax(60);
    EXPECT_EQ(s.Value(), 60);
    EXPECT_EQ(s.KnobTop(), 0);
    EXPECT_EQ(s.Label(), "60/1/3");
}

TEST(VSliderModel, LabelWidthCodes) {
    struct Case {
        int16_t code;
        int left, width;
        int16_t stored;
    };
    // The labels share the centre 495: 180 + 630 / 2 and 345 + 300 / 2 both give it. The codes 7
    // and -2 are stored as 3, the full width of 990.
    const Case cases[] = {
        {0, 180, 630, 0}, {1, 120, 750, 1}, {2, 60, 870, 2}, {-1, 345, 300, -1},
        {7, 0, 990, 3},   {3, 0, 990, 3},   {-2, 0, 990, 3},
    };
    for (const auto& c : cases) {
        VSliderModel s(VTravel);
        s.SetLabelWidth(c.code);
        EXPECT_EQ(s.LabelLeft(), c.left) << c.code;
        EXPECT_EQ(s.LabelWidthTwips(), c.width) << c.code;
        EXPECT_EQ(s.LabelWidth(), c.stored) << c.code;
    }
}

TEST(SliderModels, ScrollIsClampedAndSilentWhenNothingChanges) {
    struct Case {
        int32_t start;
        int32_t amount;
        int32_t value;
    };
    // The clamp comes after the sum: -3 + 1 is -2 and ends at 0, where clamping first would give
    // 1. A start of 40, past Max, is pulled to 10 even by a scroll of 0, and that counts as a
    // change.
    const Case cases[] = {{5, 3, 8},   {5, 100, 10}, {5, -100, 0},       {5, 0, 5},
                          {10, 1, 10}, {0, -1, 0},   {0, INT32_MAX, 10}, {10, INT32_MIN, 0},
                          {40, 0, 10}, {-3, 1, 0}};
    for (const auto& c : cases) {
        VSliderModel s(VTravel);
        s.SetMax(10);
        s.SetValue(c.start);
        EXPECT_EQ(s.Scroll(c.amount), c.value != c.start) << c.start << " " << c.amount;
        EXPECT_EQ(s.Value(), c.value) << c.start << " " << c.amount;
    }
}

} // namespace
} // namespace rw
