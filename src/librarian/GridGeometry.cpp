/*
 * Does the arithmetic between window height, scroll position, patch slots and twips for the grid.
 * LayoutFor supplies a model's measures, and the other functions combine them with the shared
 * constants. A screen row counts from the top of the view and a grid row from the start of the
 * set; the first visible row is the difference between them. HitTest and CellBox use the same
 * origin and pitches, so they must change together.
 */
#include "librarian/GridGeometry.h"

#include <algorithm>
#include <cmath>

#include "patchdata/Models.h"

namespace rw {

namespace {

// Whole twips as the grid counts them: halves go to the even neighbour.
int Whole(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

GridLayout LayoutFor(int model) {
    switch (model) {
    case FormatGT5:
        return {11880, 8490, 975, 1470, 1305, 4, 20, {930, 2400, 3870, 5340}, true};
    case FormatGT6:
        return {11970, 13665, 945, 1845, 1755, 3, 35, {1125, 2970, 4815, 6660}, false};
    default:
        return {10410, 13665, 975, 1470, 1305, 3, 35, {930, 2400, 3870, 5340}, false};
    }
}

int BankToRow(int model, int bank) {
    return bank == TempBank ? LayoutFor(model).tempRow : bank;
}

int LastVisibleRowFor(int clientHeight, int tempRow) {
    // A height of 5000 gives (5000 - 1170) / 345 = 11, cutting off a row that fits in part.
    return std::clamp((clientHeight - GridReserve) / RowPitch, 0, tempRow);
}

int ScrollMaxFor(int tempRow, int lastVisibleRow) {
    return tempRow - lastVisibleRow;
}

int ScrollBarHeightFor(int lastVisibleRow) {
    return GridTop - ScrollBarTop + lastVisibleRow * RowPitch + CellHeight;
}

std::string RowLabel(int model, int row) {
    // On the GT-5, row 7 becomes "2-3": 7 / 5 + 1 and 7 % 5 + 1.
    if (model == FormatGT5) return std::to_string(row / 5 + 1) + "-" + std::to_string(row % 5 + 1);
    return std::to_string(row + 1);
}

std::optional<GridHit> HitTest(const GridLayout& layout, int lastVisibleRow, int firstRow, double x,
                               double y) {
    const double dx = x - layout.gridLeft;
    const double dy = y - GridTop;
    // Tested before rounding, since -0.3 would otherwise round to 0 and count as inside.
    if (dx < 0 || dy < 0) return std::nullopt;
    const int xw = Whole(dx), yw = Whole(dy);
    const int screenRow = yw / RowPitch;
    const int col = xw / layout.colPitch;
    // A remainder beyond the cell's size lies in the gap between cells. With a pitch of 1470 and a
    // width of 1305, dx 1305 still hits column 0 and 1306 misses.
    if (xw % layout.colPitch > layout.cellWidth || yw % RowPitch > CellHeight ||
        screenRow > lastVisibleRow)
        return std::nullopt;
    const int row = firstRow + screenRow;
    if (row > layout.tempRow) return std::nullopt;
    // The temporary row has a single cell, in column 0.
    const int lastCol = row == layout.tempRow ? 0 : layout.lastCol;
    if (col > lastCol) return std::nullopt;
    return GridHit{screenRow, row, col};
}

TwipsBox CellBox(const GridLayout& layout, int screenRow, int col) {
    return {layout.gridLeft + col * layout.colPitch, GridTop + screenRow * RowPitch,
            layout.cellWidth, CellHeight};
}

TwipsBox ModifiedBar(const GridLayout& layout, int screenRow, int col) {
    const TwipsBox cell = CellBox(layout, screenRow, col);
    constexpr int barWidth = 15;
    return {cell.left + cell.width - barWidth, cell.top, barWidth, cell.height};
}

CellColours ColoursOf(const CellState& cell) {
    if (!cell.holdsPatch) return cell.isDropTarget ? CellColours::Drag : CellColours::Preset;
    // The cell a drag started from keeps its usual colours while the pointer is over it.
    if (cell.isDropTarget && !cell.isDragSource) return CellColours::Drag;
    return cell.isCurrent ? CellColours::Current : CellColours::Stored;
}

} // namespace rw
