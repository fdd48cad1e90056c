/*
 * Carries a patch drag from its source cell through the drop to the clean-up at the source. Start
 * stores the source cell, Drop changes the target set and returns an effect, and Complete applies
 * that effect to the source set. The state kept between the calls is the source cell and, for a
 * move within one set, the cell it went to.
 */
#include "librarian/SetDrag.h"

#include "librarian/DragDrop.h"
#include "librarian/PatchSet.h"

namespace rw {

bool SetDrag::Start(const PatchSet& set, int row, int col) {
    if (set.SlotIndex(row, col) == 0) return false;
    // Row and column share one number: with 5 columns, row 3 and column 2 give 17, and 17 / 5 and
    // 17 % 5 give them back.
    source_ = row * SlotCols + col;
    return true;
}

std::optional<PatchClip> SetDrag::SourceClip(const PatchSet& set) const {
    if (source_ < 0) return std::nullopt;
    return set.ClipOf(source_ / SlotCols, source_ % SlotCols);
}

int SetDrag::Drop(PatchSet& set, std::optional<std::pair<int, int>> cell, int shift,
                  const std::function<std::vector<uint8_t>()>& payload, PatchClip& swap) {
    if (shift == 0) {
        source_ = -1;
        return EffectNone;
    }
    if (!cell) return EffectNone;
    const auto [row, col] = *cell;
    // A drop on the source cell itself ends the drag, so a later Complete finds no source and does
    // nothing.
    if (row * SlotCols + col == source_) {
        source_ = -1;
        return EffectNone;
    }
    if (!payload) return EffectNone;
    const DropOperation op = OperationFor(shift, set.SlotIndex(row, col) != 0);
    // The target's old patch must be copied out before TakeClip puts the new one in its cell. A
    // first byte of 0 tells Complete there is nothing to swap back.
    if (op == DropOperation::Swap)
        swap = *set.ClipOf(row, col);
    else
        swap[0] = 0;
    const std::vector<uint8_t> bytes = payload();
    const auto clip = ReadPatchClip(bytes);
    if (!clip || !set.TakeClip(row, col, *clip)) return EffectNone;
    // A move within the set: the source's completion hands the selection on to here.
    if (source_ >= 0 && op == DropOperation::Move) movedTo_ = {row, col};
    return EffectOf(op);
}

SetDrag::CompletionResult SetDrag::Complete(PatchSet& set, int effect, const PatchClip& swap) {
    if (source_ < 0) return {};
    const int row = source_ / SlotCols, col = source_ % SlotCols;
    source_ = -1;
    // Taking the value and clearing it keeps this move's target from steering the selection in a
    // later drag.
    const auto movedTo = std::exchange(movedTo_, std::nullopt);
    const bool occupied = set.SlotIndex(row, col) > 0;
    switch (effect & 3) {
    case EffectMove:
        if (!occupied) return {Completion::ShowCurrent};
        // The selection goes with a patch that left the set, to where it went in it.
        if (set.TakeOut(row, col) && movedTo) set.SelectCell(movedTo->first, movedTo->second);
        return {Completion::ShowCell, row, col, false};
    case EffectSwap: {
        if (swap[0] == 0 || !occupied) return {};
        const auto clip = ReadPatchClip(swap);
        if (!clip) return {};
        set.TakeClip(row, col, *clip);
        return {Completion::ShowCell, row, col};
    }
    default:
        return {};
    }
}

} // namespace rw
