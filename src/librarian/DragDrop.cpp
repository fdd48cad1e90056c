/*
 * Decides what a patch drag means and how fast the grid scrolls under it, without touching a
 * window. OperationFor turns modifier keys into an operation, and EffectOf turns that into the
 * number a target reports back. The two strip functions turn a pointer position into signed rows
 * per tick.
 */
#include "librarian/DragDrop.h"

#include <algorithm>
#include <cmath>

namespace rw {

PatchClip SwapBuffer{};
int ReportedDropEffect = EffectNone;

std::string DragStatusText(int shift) {
    switch (shift) {
    case ShiftBit:
        return "Move patch";
    case CtrlBit:
        return "Copy patch";
    case ShiftBit | CtrlBit:
        return "Swap patch";
    default:
        return "";
    }
}

DropOperation OperationFor(int shift, bool targetOccupied) {
    if (shift == CtrlBit) return DropOperation::Copy;
    if (shift == (ShiftBit | CtrlBit) && targetOccupied) return DropOperation::Swap;
    return DropOperation::Move;
}

int EffectOf(DropOperation op) {
    switch (op) {
    case DropOperation::Copy:
        return EffectCopy;
    case DropOperation::Swap:
        return EffectSwap;
    default:
        return EffectMove;
    }
}

namespace {

// Nearest whole number, halves to the even one.
int Even(double v) {
    const double r = std::nearbyint(v);
    return int(std::clamp(r, -5.0, 5.0));
}

} // namespace

int TopStripStep(double y, double h, int value) {
    if (h <= 0) return -1;
    // With h = 400, y = 0 gives -5, y = 400 gives -1, and y = 50 gives -4.5, which rounds to -4.
    int step = Even(y * 4 / h - 5);
    if (value < -step) step = -value;
    return step;
}

int BottomStripStep(double y, double h, int value, int maximum) {
    if (h <= 0) return 1;
    int step = Even(y * 4 / h + 1);
    // At value 30 of 32 a step of 5 is cut to 2, which lands exactly on the end.
    if (maximum - value < step) step = maximum - value;
    return step;
}

} // namespace rw
