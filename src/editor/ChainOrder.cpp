/*
 * Works on the effect chain inside the patch bytes, where each slot holds a block id. ChainOf
 * gives the chain's range for a model, and MoveChainSlot reorders the ids in place within it. The
 * name and switch lookups take such an id, not a slot number, so they hold wherever the block
 * stands in the chain.
 */
#include "editor/ChainOrder.h"

#include "patchdata/Models.h"

#include <utility>

namespace rw {

ChainSlots ChainOf(int model) {
    switch (model) {
    case FormatGT3:
        return {208, 12};
    case FormatGT5:
        return {8, 15};
    case FormatGT6:
        return {250, 11};
    default:
        return {};
    }
}

bool MoveChainSlot(std::span<uint8_t> work, int model, int from, int to) {
    const ChainSlots c = ChainOf(model);
    if (from == to || from < 0 || to < 0 || from >= c.count || to >= c.count) return false;
    // Checking the last slot covers the whole chain, which the loops below index without further
    // checks.
    if (std::size_t(c.Last()) >= work.size()) return false;
    const int f = c.first;
    // Neighbour swaps carry the block along, so no id is lost or doubled: A B C D with from 3 and
    // to 1 becomes A B D C, then A D B C.
    if (to < from) {
        for (int i = f + from - 1; i >= f + to; --i) std::swap(work[i], work[i + 1]);
    } else {
        for (int i = f + from + 1; i <= f + to; ++i) std::swap(work[i], work[i - 1]);
    }
    return true;
}

int FxShortNameEntry(uint8_t id, std::span<const uint8_t> work, int model) {
    // A type byte past the end of the data counts as type 0.
    auto at = [&](int p) { return std::size_t(p) < work.size() ? int(work[p]) : 0; };
    switch (model) {
    case FormatGT3:
        if (id == 0) return at(1);
        if (id == 1) return at(27) + 6;
        if (id == 2) return at(37) + 8;
        if (id <= 5) return id + 7;
        if (id == 6) return at(78) + 13;
        if (id <= 11) return id + 18;
        return 30;
    case FormatGT5:
        if (id == 0) return at(24);
        if (id == 1) return at(33) + 2;
        if (id == 2) return at(42) + 4;
        if (id <= 7) return id + 3;
        if (id == 8) return at(81) + 11;
        if (id <= 10) return id + 12;
        if (id == 11) return at(183) + 23;
        if (id <= 14) return id + 13;
        return 28;
    case FormatGT6:
        if (id == 0) return at(2);
        if (id == 1) return at(44) + 9;
        // Single-name blocks fill the entries between typed ones: ids 2 to 4 give 12 to 14, and id
        // 5 starts at 15.
        if (id <= 4) return id + 10;
        if (id == 5) return at(95) + 15;
        if (id <= 10) return id + 25;
        return 36;
    default:
        return 0;
    }
}

bool GT5BlockOn(std::span<const uint8_t> work, int id) {
    if (id < 0 || id >= 14) return true;
    // Bytes 3, 2, 1 and 0 hold the switches of ids 0-3, 4-7, 8-11 and 12-13.
    const int byte = 3 - id / 4;
    // With no switch byte to read, the block counts as on.
    if (std::size_t(byte) >= work.size()) return true;
    return (work[byte] & (1 << (id & 3))) != 0;
}

} // namespace rw
