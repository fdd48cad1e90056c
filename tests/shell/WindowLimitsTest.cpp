// The size limits held on a document window's frame and the wheel counted in notches:
// what the user gets when dragging an edge, tiling, minimising, or turning the wheel.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "shell/ScreenTwips.h"
#include "shell/WheelNotches.h"
#include "shell/WindowLimits.h"
#include "shell/WindowTile.h"

using namespace rw;

namespace {

class WindowLimitsTest : public ::testing::Test {
  protected:
    // The area must be on screen before a test sends it mouse events or reads sizes that showing
    // it settles; if it never appears, the assertion ends the test here.
    void SetUp() override {
        area.resize(1200, 900);
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    }
    // The limits are put on a frame that is already shown, and the area owns the frame, so a test
    // deletes it only to be rid of it early.
    QMdiSubWindow* Add(const WindowLimits& limits) {
        QMdiSubWindow* frame = area.addSubWindow(new QWidget);
        frame->show();
        HoldWindowLimits(*frame, limits);
        return frame;
    }
    // Drags the frame's edge at the given point of it by the given distance.
    void DragEdge(QMdiSubWindow* frame, QPoint at, QPoint by) {
        // The pointer first goes to the area's far corner, wherever the last drag ended, so that
        // the next move brings it onto the edge afresh.
        QTest::mouseMove(&area, QPoint(area.width() - 5, area.height() - 5));
        QTest::mouseMove(frame, at); // the frame takes the edge it is over
        QTest::mousePress(frame, Qt::LeftButton, {}, at);
        // The points are relative to the frame, so they stay right only while its top left corner
        // stands still: the right edge, the bottom edge and their corner can be dragged this way,
        // the left and top ones cannot.
        QTest::mouseMove(frame, at + by / 2);
        QTest::mouseMove(frame, at + by);
        QTest::mouseRelease(frame, Qt::LeftButton, {}, at + by);
    }
    QMdiArea area;
};

// The librarian window's kind of limits: one width, a range of heights.
WindowLimits FixedWidth(int width, int lowest, int highest) {
    WindowLimits limits;
    limits.minimum = QSize(width, lowest);
    limits.maximum = QSize(width, highest);
    return limits;
}

TEST_F(WindowLimitsTest, DraggingAnEdgeKeepsTheWindowWithinItsLimits) {
    struct Drag {
        const char* edge;
        QPoint by;
        // Expected size of the widget inside the frame, not of the frame.
        QSize window;
    };
    const Drag drags[] = {
        {"right edge outwards", {250, 0}, {400, 300}},
        {"right edge inwards", {-150, 0}, {400, 300}},
        {"bottom edge down past the largest height", {0, 400}, {400, 500}},
        {"bottom edge up past the smallest height", {0, -400}, {400, 300}},
        {"bottom edge down a little", {0, 60}, {400, 360}},
        {"corner outwards", {200, 40}, {400, 340}},
    };
    for (const Drag& d : drags) {
        QMdiSubWindow* frame = Add(FixedWidth(400, 300, 500));
        // Far too small on purpose: the limits bring it back to 400 x 300, the size each drag
        // starts from. From there 60 down gives 360, while 400 down would give 700 and stops at
        // 500.
        frame->resize(1, 1);
        QWidget* window = frame->widget();
        EXPECT_EQ(window->size(), QSize(400, 300)) << "the frame holds the smallest size";
        // Two pixels inside the edge along each direction that the drag moves in, and the middle
        // of the side along the other; a drag in both directions therefore takes the corner.
        const int x = d.by.x() != 0 ? frame->width() - 2 : frame->width() / 2;
        const int y = d.by.y() != 0 ? frame->height() - 2 : frame->height() / 2;
        const QPoint at(x, y);
        DragEdge(frame, at, d.by);
        EXPECT_EQ(window->size(), d.window) << d.edge;
        // The frame must stop together with its widget. If only the widget were held, the frame
        // would follow the pointer and the difference would exceed the margins.
        EXPECT_EQ(frame->size() - window->size(),
                  QSize(frame->contentsMargins().left() + frame->contentsMargins().right(),
                        frame->contentsMargins().top() + frame->contentsMargins().bottom()))
            << d.edge << ": no empty band between the frame and the window";
        delete frame;
    }
}

// Half of the 900 pixels is about 450, more than the narrow window's 300, so its height check
// tells a held limit from a plain even share.
TEST_F(WindowLimitsTest, TilingKeepsEachWindowsLimits) {
    QMdiSubWindow* narrow = Add(FixedWidth(400, 100, 300));
    QMdiSubWindow* wide = Add(MinimumTwips(7095, 4815));
    TileHorizontally(area);
    EXPECT_EQ(narrow->widget()->width(), 400);
    EXPECT_LE(narrow->widget()->height(), 300);
    EXPECT_EQ(wide->width(), area.viewport()->width())
        << "a window with only a minimum fills the width";
    EXPECT_GE(wide->height(), TwipsToPixelsY(4815));
}

// Limits from MinimumTwips measure the frame with its margins, whereas those of FixedWidth measure
// the widget inside; hence the size compared here is the frame's own.
TEST_F(WindowLimitsTest, ASmallestSizeCountsTheWholeFrame) {
    QMdiSubWindow* frame = Add(MinimumTwips(7095, 4815));
    frame->resize(10, 10);
    EXPECT_EQ(frame->size(), QSize(TwipsToPixelsX(7095), TwipsToPixelsY(4815)));
    frame->resize(1100, 800);
    EXPECT_EQ(frame->size(), QSize(1100, 800)) << "as large as the area allows";
}

// The smallest height of 300 has to give way while the window is minimised, or it could not shrink
// to its title bar, and must hold again once it is restored.
TEST_F(WindowLimitsTest, AMinimisedWindowShrinksAndGetsItsLimitsBack) {
    QMdiSubWindow* frame = Add(FixedWidth(400, 300, 500));
    frame->showMinimized();
    EXPECT_LT(frame->height(), 100) << "minimised to its title bar";
    frame->showNormal();
    EXPECT_EQ(frame->widget()->size(), QSize(400, 300));
    frame->resize(2000, 2000);
    EXPECT_EQ(frame->widget()->size(), QSize(400, 500));
}

TEST_F(WindowLimitsTest, NewLimitsReplaceTheOld) {
    QMdiSubWindow* frame = Add(FixedWidth(400, 300, 500));
    HoldWindowLimits(*frame, FixedWidth(520, 300, 700));
    // One resize tries both ends: width 1 must rise to 520, past the old largest width of 400, and
    // height 2000 must stop at 700, past the old 500. Any old limit still in force would show.
    frame->resize(1, 2000);
    EXPECT_EQ(frame->widget()->size(), QSize(520, 700));
    EXPECT_EQ(HeldWindowLimits(*frame).maximum, QSize(520, 700));
}

TEST(WheelNotchesTest, WholeNotchesWithTheRestKept) {
    struct Case {
        const char* name;
        std::vector<int> deltas;
        std::vector<int> notches;
    };
    const Case cases[] = {
        {"one notch each way", {120, -120}, {1, -1}},
        {"a fast turn", {-240}, {-2}},
        {"eight touchpad steps make one notch",
         {15, 15, 15, 15, 15, 15, 15, 15},
         {0, 0, 0, 0, 0, 0, 0, 1}},
        {"a turn and a half, then the other half", {180, 60}, {1, 1}},
        {"truncated toward zero", {-119, -1}, {0, -1}},
        {"a step back cancels a step forward", {60, -60, 60}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The counter carries its rest from one Add to the next, so each row needs a new one. A
        // notch is 120: 180 gives 1 and leaves 60, and the following 60 completes the second.
        // After -119 the count is still 0, and -1 more makes it -1.
        WheelNotches count;
        std::vector<int> got;
        for (int d : c.deltas) got.push_back(count.Add(d));
        EXPECT_EQ(got, c.notches) << c.name;
    }
}

TEST(RouteWheelTest, EveryChildAndEveryModifierGivesTheSameNotches) {
    QWidget window;
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    bar->setRange(0, 100);
    bar->setValue(50);
    bar->setGeometry(0, 0, 20, 200);
    std::vector<int> routed;
    // Set before the second child exists, so that the route has to reach children added afterwards
    // too.
    RouteWheel(window, [&](int n) { routed.push_back(n); });
    auto* later = new QWidget(&window); // a child made after the route
    later->setGeometry(40, 0, 50, 50);
    window.resize(200, 200);
    window.show();

    struct Turn {
        QWidget* over;
        int delta;
        Qt::KeyboardModifiers modifiers;
    };
    const Turn turns[] = {
        {bar, -120, Qt::NoModifier},     {bar, -120, Qt::ControlModifier},
        {bar, -120, Qt::ShiftModifier},  {later, 240, Qt::NoModifier},
        {&window, -120, Qt::NoModifier},
    };
    for (const Turn& t : turns) {
        // The turn is given as an angle only, with an empty pixel distance, and both positions
        // name the same point of the widget under the pointer.
        QWheelEvent wheel(QPointF(5, 5), t.over->mapToGlobal(QPointF(5, 5)), {}, {0, t.delta},
                          Qt::NoButton, t.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(t.over, &wheel);
    }
    // One call for each turn, however far it goes: 240 arrives as a single 2.
    EXPECT_EQ(routed, (std::vector<int>{-1, -1, -1, 2, -1}));
    // A scroll bar normally scrolls on a wheel turn, and by pages with Ctrl or Shift held; an
    // unchanged value shows that the route took the event before the bar did.
    EXPECT_EQ(bar->value(), 50) << "the scroll bar does not page on its own";
}

} // namespace
