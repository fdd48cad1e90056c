// The assign curve's corners, with the halves that round to even.

#include "editor/AssignCurve.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(AssignCurveTest, CornerPoints) {
    const struct {
        CurveRange source, target;
        std::array<CurvePoint, 4> corners;
    } cases[] = {
        // The full box: whole source and target ranges.
        {{0, 127, 127}, {0, 100, 100}, {{{0, 0}, {71, 0}, {71, 156}, {0, 156}}}},
        // A target minimum equal to its maximum: the right edge is one point.
        {{0, 127, 127}, {50, 50, 100}, {{{0, 0}, {71, 78}, {71, 78}, {0, 156}}}},
        // 156 - 1 * 156 / 8 = 136.5 rounds to 136, 156 - 3 * 156 / 8 = 97.5 to 98.
        {{1, 3, 8}, {0, 1, 1}, {{{0, 98}, {71, 0}, {71, 156}, {0, 136}}}},
        // No largest value: the range lies at the bottom.
        {{0, 0, 0}, {0, 5, 0}, {{{0, 156}, {71, 156}, {71, 156}, {0, 156}}}},
    };
    for (const auto& c : cases) {
        const auto got = AssignCurveCorners(c.source, c.target, 71, 156);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i].x, c.corners[i].x) << i;
            EXPECT_EQ(got[i].y, c.corners[i].y) << i;
        }
    }
}

TEST(AssignCurveTest, HalvesRoundToEven) {
    EXPECT_EQ(CurveY(1, 4, 10), 8); // 7.5
    EXPECT_EQ(CurveY(3, 4, 10), 2); // 2.5
    EXPECT_EQ(CurveY(1, 3, 10), 7); // 6.67
}

} // namespace
} // namespace rw
