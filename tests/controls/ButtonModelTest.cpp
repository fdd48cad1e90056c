#include "controls/ButtonModel.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

// A Button49x21 face (735 x 315 twips) on a control its host made 765 wide.
TEST(ButtonModel, OnlyTheFaceCountsWhileAPressIsHeld) {
    ButtonModel b(735, 315);
    b.Press(true);
    EXPECT_TRUE(b.ShowsDown()) << "a press anywhere on the control";
    b.Move(true, 735, 315);
    EXPECT_TRUE(b.ShowsDown()) << "the face's edges are on the face";
    b.Move(true, 750, 100);
    EXPECT_FALSE(b.ShowsDown()) << "beyond the face, still on the control";
    EXPECT_FALSE(b.Release());
}

TEST(ButtonModel, MovesCountOnlyWithTheLeftButtonAlone) {
    ButtonModel b(975, 375);
    b.Press(true);
    b.Move(false, -10, 0); // left and right held
    EXPECT_TRUE(b.ShowsDown());
    EXPECT_TRUE(b.Release());
}

} // namespace
} // namespace rw
