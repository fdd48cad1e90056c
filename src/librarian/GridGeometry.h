#pragma once
// Where the patch grid puts its rows and cells, in twips of the window's client area,
// for each model: the layout, the visible rows for a height, the row labels, the hit
// test and the colours a cell takes. No drawing here, so every edge can be tested.

#include <array>
#include <optional>
#include <string>

namespace rw {

constexpr int GridTop = 390;      // top of the first screen row's cells
constexpr int ScrollBarTop = 360; // top of the scroll bar beside the rows
constexpr int RowPitch = 345;     // from one row to the next
constexpr int CellHeight = 210;   // height of a cell
constexpr int GridReserve = 1170; // client height the headers and the bottom strip take
constexpr int SlotRows = 36;      // grid rows a window can keep, the temporary row included
constexpr int SlotCols = 5;

struct GridLayout {
    int windowWidth;
    int largestHeight;
    int gridLeft;
    int colPitch;
    int cellWidth;
    int lastCol;
    int tempRow;
    std::array<int, 4> headerLeft; // "Patch 1" to "Patch 4"
    bool fifthHeader;              // "Patch 5" shown
};

// The layout of a model; any code but 5 and 6 takes the GT-3 layout.
GridLayout LayoutFor(int model);

// The grid row of a bank: the temporary row for bank 128.
int BankToRow(int model, int bank);

// The last screen row a client height shows, never below 0 and never past the
// temporary row.
int LastVisibleRowFor(int clientHeight, int tempRow);
// The largest first row: scrolled to it, the last screen row shows the temporary row.
int ScrollMaxFor(int tempRow, int lastVisibleRow);
// The scroll bar's height, twips: from ScrollBarTop to the foot of the last row shown.
int ScrollBarHeightFor(int lastVisibleRow);

// The label of a bank row: "group-bank" on the GT-5, the bank on the others, from 1.
std::string RowLabel(int model, int row);

struct GridHit {
    int screenRow;
    int row;
    int col;
};

// The cell under a point (twips); the edges belong to the cell.
std::optional<GridHit> HitTest(const GridLayout& layout, int lastVisibleRow, int firstRow, double x,
                               double y);

struct TwipsBox {
    int left, top, width, height;
};
TwipsBox CellBox(const GridLayout& layout, int screenRow, int col);
// The modified bar along the right edge of a cell.
TwipsBox ModifiedBar(const GridLayout& layout, int screenRow, int col);

enum class CellColours { Preset, Stored, Current, Drag };

struct CellState {
    bool holdsPatch;
    bool isDropTarget;
    bool isDragSource;
    bool isCurrent;
};
CellColours ColoursOf(const CellState& cell);

} // namespace rw
