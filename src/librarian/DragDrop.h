#pragma once
// The rules of dragging patches between librarian windows that need no window: the
// status texts, the operation the modifier keys at the drop choose, the effect a
// target reports back to the source, the auto-scroll steps of the two strips, and the
// program-wide buffer that hands a swapped patch back to the source.

#include <cstdint>
#include <string>

#include "patchdata/PatchClip.h"

namespace rw {

// The private type the record travels under.
constexpr const char* PatchClipMimeType = "application/x-rigwright-patchclip";

// Modifier state of the mouse and key events: added together.
constexpr int ShiftBit = 1;
constexpr int CtrlBit = 2;
constexpr int AltBit = 4;

// What a target reports: bit 0 copy, bit 1 move; both is a swap.
enum DropEffect : int { EffectNone = 0, EffectCopy = 1, EffectMove = 2, EffectSwap = 3 };

enum class DropOperation { Move, Copy, Swap };

// "Move patch", "Copy patch", "Swap patch" for Shift, Ctrl, Shift+Ctrl; "" otherwise.
std::string DragStatusText(int shift);
// Shift moves, Ctrl copies, Shift+Ctrl swaps with an occupied cell (and moves onto an
// empty one); any other state moves.
DropOperation OperationFor(int shift, bool targetOccupied);
int EffectOf(DropOperation op);

// Rows per auto-scroll tick for the pointer at y in a strip h high (twips), the
// halves going to the even step, never past the scroll range's end. The top strip
// goes from -5 at its outer edge to -1 by the grid, the bottom one from 1 by the grid
// to 5 at the window's edge.
int TopStripStep(double y, double h, int value);
int BottomStripStep(double y, double h, int value, int maximum);

// The target's old patch after a swap drop, for the source to take; byte 0 = 0 when
// there is none. One for the whole program: one drag is under way at a time.
extern PatchClip SwapBuffer;
// The effect this program's own targets reported for the drag under way. The source
// acts on it alone, so a drop that another program accepted leaves its patch alone.
extern int ReportedDropEffect;

} // namespace rw
