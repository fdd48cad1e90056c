// The twips a control was placed at: kept exactly, read from the pixels for a control never
// placed, and forgotten with the control, so one made later at the same address starts
// afresh.

#include <QLabel>

#include <gtest/gtest.h>

#include "editor/TwipsPlace.h"
#include "shell/ScreenTwips.h"

namespace rw {
namespace {

TEST(TwipsPlace, KeepsTheOddTwipsAndForgetsThemWithTheControl) {
    QWidget window;
    auto* placed = new QLabel(&window);
    SetTwipsRect(placed, 7, 22, 193, 44);
    SetTwipsLeft(placed, 31);
    EXPECT_EQ(TwipsRectOf(placed), QRect(31, 22, 193, 44));
    const void* address = placed;
    delete placed;

    // Made where the last one was, as the allocator mostly does; placed only in pixels.
    auto* fresh = new QLabel(&window);
    fresh->setGeometry(2, 3, 10, 4);
    const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    EXPECT_EQ(TwipsRectOf(fresh), QRect(2 * tx, 3 * ty, 10 * tx, 4 * ty))
        << (address == fresh ? "at the same address" : "elsewhere");
}

} // namespace
} // namespace rw
