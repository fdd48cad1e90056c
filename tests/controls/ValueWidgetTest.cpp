/*
 * Sends mouse events to the value controls inside a shown host window and checks the signals they
 * emit. A press on a knob starts a drag, the moves then report each new value through Change, and
 * the release ends the drag. RKnob and VSlider emit MouseMove for moves outside a drag. Points are
 * in twips and Send cuts them to whole pixels, so 100 becomes pixel 6 and arrives as 90. Each test
 * connects its counters after setting the start values, so those values do not enter the counts.
 */
#include "FakeLabelText.h"
#include "WidgetTesting.h"
#include "controls/DblVSlider.h"
#include "controls/HSlider.h"
#include "controls/RKnob.h"
#include "controls/VSlider.h"

#include <gtest/gtest.h>
#include <vector>

namespace rw {
namespace {

using test::Mouse;

TEST(RKnobWidget, DragTurnsTheKnobAndHoverReportsMoves) {
    auto host = test::Host();
    auto* knob = new RKnob(host.get());
    knob->SetValue(0);
    std::vector<int32_t> changes;
    int moves = 0;
    QObject::connect(knob, &RKnob::Change, [&](int32_t v) { changes.push_back(v); });
    QObject::connect(knob, &RKnob::MouseMove, [&] { ++moves; });

    test::Send(knob, {Mouse::Move, Qt::NoButton, 100, 900});
    EXPECT_EQ(moves, 1);
    // Angle 80 on the pointer circle, well outside it: (79, 427) twips is (5, 28) pixels.
    test::Send(knob, {Mouse::Press, Qt::LeftButton, 75, 420});
    // The press itself already turns the knob towards the pointer, before any move arrives.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_GT(changes[0], 10);
    EXPECT_LT(changes[0], 20);
    test::Send(knob, {Mouse::Move, Qt::LeftButton, 375, 60}); // straight up
    EXPECT_EQ(knob->Value(), 50);
    EXPECT_EQ(changes.back(), 50);
    test::Send(knob, {Mouse::Release, Qt::LeftButton, 375, 60});
    EXPECT_EQ(moves, 1) << "no MouseMove during the drag";
    // With no button held this is a hover again, so the value stays and the count of moves goes
    // from 1 to 2.
    test::Send(knob, {Mouse::Move, Qt::NoButton, 600, 375});
    EXPECT_EQ(knob->Value(), 50) << "the drag ended with the release";
    EXPECT_EQ(moves, 2);
}

TEST(RKnobWidget, OffIgnoresPressesLabelClicksAndScrollButNotHover) {
    auto host = test::Host();
    auto* knob = new RKnob(host.get());
    knob->SetValue(30);
    knob->SetOff(true);
    int changes = 0, moves = 0;
    QObject::connect(knob, &RKnob::Change, [&](int32_t) { ++changes; });
    QObject::connect(knob, &RKnob::MouseMove, [&] { ++moves; });
    test::Send(knob, {Mouse::Press, Qt::LeftButton, 375, 60});
    // The press before this started no drag because the knob is off, so this move is reported as a
    // hover although the left button is held.
    test::Send(knob, {Mouse::Move, Qt::LeftButton, 600, 375});
    test::Send(knob, {Mouse::Release, Qt::LeftButton, 600, 375});
    test::Send(knob, {Mouse::Press, Qt::LeftButton, 375, 900}); // the label
    test::Send(knob, {Mouse::Release, Qt::LeftButton, 375, 900});
    // An off RKnob drops the scroll as well, unlike a disabled VSlider, whose Scroll still works.
    knob->Scroll(5);
    EXPECT_EQ(knob->Value(), 30);
    EXPECT_EQ(changes, 0);
    EXPECT_GE(moves, 1);
    EXPECT_EQ(knob->Model().Label(), "off");
}

TEST(RKnobWidget, LabelClicksStep) {
    auto host = test::Host();
    auto* knob = new RKnob(host.get());
    knob->SetValue(10);
    std::vector<int32_t> changes;
    QObject::connect(knob, &RKnob::Change, [&](int32_t v) { changes.push_back(v); });
    // A left click on the label steps down and a right click steps up. Three clicks give exactly
    // three changes, 10 to 9, then 10, then 11, so a press and its release count once together.
    test::Send(knob, {Mouse::Press, Qt::LeftButton, 375, 900});
    test::Send(knob, {Mouse::Release, Qt::LeftButton, 375, 900});
    test::Send(knob, {Mouse::Press, Qt::RightButton, 375, 900});
    test::Send(knob, {Mouse::Release, Qt::RightButton, 375, 900});
    test::Send(knob, {Mouse::Press, Qt::RightButton, 375, 900});
    test::Send(knob, {Mouse::Release, Qt::RightButton, 375, 900});
    EXPECT_EQ(changes, (std::vector<int32_t>{9, 10, 11}));
}

TEST(VSliderWidget, DragOnTheKnobAndDisabledRules) {
    auto host = test::Host();
    auto* slider = new VSlider(host.get());
    slider->SetMax(100);
    slider->SetValue(50); // knob top 390
    std::vector<int16_t> changes;
    int moves = 0;
    QObject::connect(slider, &VSlider::Change, [&](int16_t v) { changes.push_back(v); });
    QObject::connect(slider, &VSlider::MouseMove, [&] { ++moves; });
    test::Send(slider, {Mouse::Press, Qt::LeftButton, 450, 405}); // on the knob, grab 15
    EXPECT_TRUE(changes.empty());
    // Pointer minus grab gives the knob's top: 15 - 15 = 0 is the value 100. In the next move 1200
    // - 15 = 1185 lies past the travel and is clamped to the value 0.
    test::Send(slider, {Mouse::Move, Qt::LeftButton, 450, 15});   // knob top at 0
    test::Send(slider, {Mouse::Move, Qt::LeftButton, 450, 1200}); // below the track
    test::Send(slider, {Mouse::Release, Qt::LeftButton, 450, 1200});
    EXPECT_EQ(changes, (std::vector<int16_t>{100, 0}));
    EXPECT_EQ(moves, 0);

    slider->SetEnabled(false);
    test::Send(slider, {Mouse::Press, Qt::LeftButton, 450, 100});
    test::Send(slider, {Mouse::Release, Qt::LeftButton, 450, 100});
    test::Send(slider, {Mouse::Move, Qt::NoButton, 450, 300});
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(moves, 1) << "hovering a disabled slider still reports";
    slider->Scroll(4);
    EXPECT_EQ(changes.back(), 4) << "Scroll does not look at Enabled";
}

TEST(DblVSliderWidget, HoverChoosesTheWheelKnobAndNonOverlapPushes) {
    auto host = test::Host();
    auto* range = new DblVSlider(host.get(), test::FakeLabelText());
    range->SetNonOverlap(true);
    range->SetMinValue(40);
    range->SetMaxValue(60);
    int changes = 0;
    QObject::connect(range, &DblVSlider::Change, [&] { ++changes; });

    // Scroll acts on the knob that the last hover chose, so this move has to come before it. At
    // this point that is the upper knob, which then goes from 60 to 63.
    test::Send(range, {Mouse::Move, Qt::NoButton, 1050, 300});
    range->Scroll(3);
    EXPECT_EQ(range->MaxValue(), 63);
    EXPECT_EQ(changes, 1);

    // The upper knob's top is at 2340 / 127 * 64 = 1179; press on it, drag to the bottom.
    test::Send(range, {Mouse::Press, Qt::LeftButton, 1050, 1200});
    // The press holds the knob 1200 - 1179 = 21 below its top, so the pointer at 2700 asks for a
    // top of 2679, past the travel of 2340. With NonOverlap on, the upper value stays one above
    // the lower: the lower is pushed from 40 to 0 and the upper stops at 1. Both movements are
    // reported as a single Change.
    test::Send(range, {Mouse::Move, Qt::LeftButton, 1050, 2700});
    test::Send(range, {Mouse::Release, Qt::LeftButton, 1050, 2700});
    EXPECT_EQ(range->MaxValue(), 1);
    EXPECT_EQ(range->MinValue(), 0);
    EXPECT_EQ(range->Model().Label(0), "0/0/3");
    EXPECT_EQ(changes, 2);

    test::Send(range, {Mouse::Press, Qt::LeftButton, 645, 100}); // X 645: outside the zone
    test::Send(range, {Mouse::Release, Qt::LeftButton, 645, 100});
    EXPECT_EQ(changes, 2);
}

TEST(HSliderWidget, DragAndLabelClicksReportChanges) {
    auto host = test::Host();
    auto* slider = new HSlider(host.get(), test::FakeLabelText());
    slider->SetMax(31);
    slider->SetTFormat(-5);
    slider->SetValue(15); // knob left 784
    std::vector<int16_t> changes;
    QObject::connect(slider, &HSlider::Change, [&](int16_t v) { changes.push_back(v); });
    test::Send(slider, {Mouse::Press, Qt::LeftButton, 795, 120}); // grab 11
    // With the grab of 11 the knob's left would be 1789, beyond the travel and so 31; the next
    // move asks for -11, which is clamped to 0. The right click on the label then steps up to 1.
    test::Send(slider, {Mouse::Move, Qt::LeftButton, 1800, 120});
    test::Send(slider, {Mouse::Move, Qt::LeftButton, 0, 120});
    test::Send(slider, {Mouse::Release, Qt::LeftButton, 0, 120});
    test::Send(slider, {Mouse::Press, Qt::RightButton, 2200, 150}); // the label
    test::Send(slider, {Mouse::Release, Qt::RightButton, 2200, 150});
    EXPECT_EQ(changes, (std::vector<int16_t>{31, 0, 1}));
    EXPECT_EQ(slider->Model().Label(), "1/-5/3");

    // The decimal text is read back in the &H form, so the getter does not return the text as it
    // was given.
    slider->SetTickColour("0");
    EXPECT_EQ(slider->TickColour(), "&H000000&");
    EXPECT_EQ(slider->BackColour(), "&H000000&");
}

} // namespace
} // namespace rw
