// Window > Cascade: every caption below the one behind it, and each window's right end,
// where its caption buttons are, in the workspace wherever the window is not wider.

#include "shell/WindowCascade.h"

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include "shell/WindowLimits.h"

using namespace rw;

// Every place is one caption lower than the last, but the step to the right stops at the room left
// beside the window: 830 - 800 leaves 30, so the third window stands at 30 and not at 40.
TEST(CascadePlaces, StepsRightOnlyWhileTheWindowsRightEndStaysInTheWorkspace) {
    // Bar comes off the width once a window reaches past the bottom: the second one at 20 ends at
    // 320 in a height of 310, so 815 - 15 leaves 800 and nothing to spare. Downward a caption must
    // fit whole: a height of 70 holds three of 20, and the fourth window starts from the top
    // again.
    constexpr int Step = 20, Bar = 15;
    const struct {
        const char* what;
        QSize workspace;
        QList<QSize> windows;
        QList<QPoint> places;
    } cases[] = {
        {"room to spare: down the diagonal",
         {1000, 600},
         {{400, 300}, {400, 300}, {400, 300}},
         {{0, 0}, {20, 20}, {40, 40}}},
        {"as wide as the workspace: downward only",
         {800, 600},
         {{800, 300}, {800, 300}, {800, 300}},
         {{0, 0}, {0, 20}, {0, 40}}},
        {"wider than the workspace: at its left edge",
         {800, 600},
         {{900, 300}, {900, 300}},
         {{0, 0}, {0, 20}}},
        {"30 pixels to spare: right as far as they go",
         {830, 600},
         {{800, 300}, {800, 300}, {800, 300}},
         {{0, 0}, {20, 20}, {30, 40}}},
        {"reaching past the bottom: the scroll bar's width is not room",
         {815, 310},
         {{800, 300}, {800, 300}},
         {{0, 0}, {0, 20}}},
        {"a narrow window among wide ones",
         {800, 600},
         {{800, 300}, {300, 200}, {800, 300}},
         {{0, 0}, {20, 20}, {0, 40}}},
        {"more windows than captions fit down the workspace: from the top again",
         {1000, 70},
         {{100, 30}, {100, 30}, {100, 30}, {100, 30}, {100, 30}},
         {{0, 0}, {20, 20}, {40, 40}, {0, 0}, {20, 20}}},
        {"no window", {800, 600}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CascadePlaces(c.workspace, c.windows, Step, Bar), c.places) << c.what;
}

TEST(CascadeWindows, EachWindowReachesTheWorkspacesBottomAndAGrowingOneItsRightEdge) {
    for (const QSize& size : {QSize(1024, 668), QSize(1280, 700), QSize(1920, 980)}) {
        QMdiArea area;
        // The area's own border is added on both sides, so that the viewport inside it gets the
        // size meant.
        area.resize(size + QSize(2 * area.frameWidth(), 2 * area.frameWidth()));
        area.show();
        QList<QMdiSubWindow*> frames;
        for (int k = 0; k < 3; ++k) {
            frames.append(area.addSubWindow(new QWidget));
            // A set window: its width fixed, its height between 330 and 900 pixels.
            HoldWindowLimits(*frames.back(), {{798, 330}, {798, 900}});
            frames.back()->show();
        }
        // Added last and without an upper limit, so it has to take up all that is left to the
        // right of its place and below it.
        QMdiSubWindow* text = area.addSubWindow(new QWidget);
        HoldWindowLimits(*text, {{473, 321}, {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}});
        text->show();
        CascadeWindows(area);
        // Read after the cascade, because a scroll bar that came up would make the viewport
        // smaller.
        const QRect workspace = area.viewport()->rect();
        // QRect::bottom() is y + height - 1, hence the 1 taken off. In workspaces 668 and 700 high
        // the workspace ends first, since a set window may grow to 900; only at 980 can its own
        // limit stop it short.
        for (QMdiSubWindow* frame : frames) {
            // As far as its largest height lets it.
            EXPECT_EQ(frame->geometry().bottom(),
                      std::min(workspace.bottom(), frame->y() + frame->maximumHeight() - 1))
                << size.width();
            // The fixed width is that of the widget inside; the frame's margins come on top of it.
            EXPECT_EQ(frame->widget()->width(), 798) << size.width();
        }
        EXPECT_EQ(text->geometry().bottom(), workspace.bottom()) << size.width();
        EXPECT_EQ(text->geometry().right(), workspace.right()) << size.width();
    }
}
