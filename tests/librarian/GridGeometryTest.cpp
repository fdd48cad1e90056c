// The grid's geometry in twips: visible rows for a height, row labels, the hit test at
// the cell edges, and the colours a cell takes.

#include <gtest/gtest.h>

#include "librarian/GridGeometry.h"

namespace rw {
namespace {

// The cases agree with (height - 1170) / 345 rounded down and held between 0 and the temporary
// row. For 4950 that is 3780 / 345, so row 10 is the last visible; the scroll range is what
// remains, 35 - 10 = 25 for the GT-3 and 20 - 10 = 10 for the GT-5.
TEST(GridGeometry, VisibleRowsAndScrollRangeFollowTheClientHeight) {
    struct Case {
        int model, height, lastVisible, scrollMax;
    };
    const Case cases[] = {
        {3, 4950, 10, 25},
        {6, 4950, 10, 25},
        {5, 4950, 10, 10},
        {3, 1170 + 35 * 345, 35, 0},
        {5, 1170 + 20 * 345, 20, 0},
        {5, 13665, 20, 0}, // capped at the temporary row
        {3, 1170 + 344, 0, 35},
        {3, 1000, 0, 35}, // shorter than the headers
        {6, 0, 0, 35},
        {6, -400, 0, 35},
    };
    for (const Case& c : cases) {
        const GridLayout g = LayoutFor(c.model);
        const int last = LastVisibleRowFor(c.height, g.tempRow);
        EXPECT_EQ(last, c.lastVisible) << c.model << " " << c.height;
        EXPECT_EQ(ScrollMaxFor(g.tempRow, last), c.scrollMax) << c.model << " " << c.height;
    }
}

// A GT-5 row label counts in groups of five: row 19 is 19 / 5 + 1 and 19 % 5 + 1, "4-5". The other
// models shown count rows from 1. Bank 128 maps to the temporary row, which follows the last user
// row: 20 for the GT-5, 35 for the GT-6.
TEST(GridGeometry, RowLabelsAndLayoutsPerModel) {
    EXPECT_EQ(RowLabel(5, 0), "1-1");
    EXPECT_EQ(RowLabel(5, 4), "1-5");
    EXPECT_EQ(RowLabel(5, 5), "2-1");
    EXPECT_EQ(RowLabel(5, 19), "4-5");
    EXPECT_EQ(RowLabel(3, 0), "1");
    EXPECT_EQ(RowLabel(6, 34), "35");
    EXPECT_EQ(BankToRow(5, 128), 20);
    EXPECT_EQ(BankToRow(6, 128), 35);
    EXPECT_EQ(BankToRow(3, 7), 7);
    EXPECT_EQ(LayoutFor(6).colPitch, 1845);
    EXPECT_EQ(LayoutFor(0).windowWidth, 10410) << "an unknown model takes the GT-3 layout";
    EXPECT_TRUE(LayoutFor(5).fifthHeader);
}

TEST(GridGeometry, HitTestCountsTheCellEdgesIn) {
    const GridLayout g3 = LayoutFor(3);
    const GridLayout g6 = LayoutFor(6);
    struct Case {
        // Points at the layouts above, so they have to be declared before the table and outlive
        // it.
        const GridLayout* g;
        int lastVisible, firstRow;
        double x, y;
        bool hit;
        int screenRow, row, col;
    };
    // The row is the screen row plus the first row scrolled to: with firstRow 4, a point 5 twips
    // into screen row 2 is row 6. In the temporary row only column 0 is a cell, so the same height
    // one column further right misses. For misses the last three numbers are fillers.
    const Case cases[] = {
        {&g3, 10, 0, 975, 390, true, 0, 0, 0},
        {&g3, 10, 0, 974, 390, false, 0, 0, 0},
        {&g3, 10, 0, 975, 389, false, 0, 0, 0},
        {&g3, 10, 0, 975 + 1305, 390 + 210, true, 0, 0, 0}, // right and bottom edges
        {&g3, 10, 0, 975 + 1306, 390, false, 0, 0, 0},      // the gap right of a cell
        {&g3, 10, 0, 975, 390 + 211, false, 0, 0, 0},       // the gap under a row
        {&g3, 10, 0, 975 + 1470, 390 + 345, true, 1, 1, 1},
        {&g3, 10, 4, 975 + 3 * 1470 + 10, 390 + 2 * 345 + 5, true, 2, 6, 3},
        {&g3, 10, 0, 975 + 4 * 1470, 390, false, 0, 0, 0},   // past the last column
        {&g3, 10, 0, 975, 390 + 11 * 345, false, 0, 0, 0},   // past the last visible row
        {&g6, 10, 25, 945, 390 + 10 * 345, true, 10, 35, 0}, // the temporary cell
        {&g6, 10, 25, 945 + 1845, 390 + 10 * 345, false, 0, 0, 0},
        {&g6, 10, 0, 945 + 1755.4, 390, true, 0, 0, 0}, // rounds down onto the edge
        {&g6, 10, 0, 945 + 1755.6, 390, false, 0, 0, 0},
        {&g6, 0, 0, 945, 390 + 345, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto hit = HitTest(*c.g, c.lastVisible, c.firstRow, c.x, c.y);
        // Has to be an assertion that ends the test, because the lines below read the optional.
        ASSERT_EQ(hit.has_value(), c.hit) << c.x << "," << c.y;
        if (!hit) continue;
        EXPECT_EQ(hit->screenRow, c.screenRow) << c.x << "," << c.y;
        EXPECT_EQ(hit->row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(hit->col, c.col) << c.x << "," << c.y;
    }
}

// An empty cell takes Preset, and Drag wins over Stored and Current. The third flag marks the drag
// source, which takes the colours it would have without the drag.
TEST(GridGeometry, CellColoursFromTheCellsState) {
    struct Case {
        CellState state;
        CellColours colours;
    };
    const Case cases[] = {
        {{false, false, false, false}, CellColours::Preset},
        {{false, true, false, false}, CellColours::Drag},
        {{true, false, false, false}, CellColours::Stored},
        {{true, false, false, true}, CellColours::Current},
        {{true, true, false, true}, CellColours::Drag},
        {{true, true, true, true}, CellColours::Current}, // the drag source keeps its own
        {{true, true, true, false}, CellColours::Stored},
    };
    for (const Case& c : cases) EXPECT_EQ(ColoursOf(c.state), c.colours);
    // The bar lies inside the cell, flush with its right edge: on the GT-6 at column 1 that edge
    // is 945 + 1845 + 1755 = 4545, so the bar starts at 4530.
    const TwipsBox bar = ModifiedBar(LayoutFor(6), 2, 1);
    EXPECT_EQ(bar.left + bar.width, 945 + 1845 + 1755);
    EXPECT_EQ(bar.top, 390 + 2 * 345);
    EXPECT_EQ(bar.width, 15);
}

} // namespace
} // namespace rw
