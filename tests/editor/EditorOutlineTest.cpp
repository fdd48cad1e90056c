// The editor window's outline: the rounded body with a round end on either side.

#include <gtest/gtest.h>

#include "editor/EditorOutline.h"

namespace rw {
namespace {

TEST(EditorOutline, HasRoundEndsOutsideTheBody) {
    const QRegion outline = EditorOutline(15, 15);
    EXPECT_EQ(outline.boundingRect(), QRect(0, 0, 578, 336));
    EXPECT_TRUE(outline.contains(QPoint(1, 168)));   // the left end's middle, left of the body
    EXPECT_TRUE(outline.contains(QPoint(577, 168))); // the right end's
    EXPECT_FALSE(outline.contains(QPoint(1, 20)));   // above the left end
    EXPECT_FALSE(outline.contains(QPoint(14, 2)));   // the body's rounded corner
    EXPECT_TRUE(outline.contains(QPoint(289, 1)));   // the body's top edge
}

} // namespace
} // namespace rw
