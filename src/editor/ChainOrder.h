#pragma once
// The effect chain of a patch as plain data: where its slots lie in the patch, moving
// one slot onto another, which short name each block shows, and the GT-5's block
// switches kept as bits. The master page's boxes only show what these give.

#include <cstdint>
#include <span>

namespace rw {

struct ChainSlots {
    int first = 0; // the patch byte of slot 0
    int count = 0;
    int Last() const { return first + count - 1; }
};

// The chain bytes of a model; no slots for an unknown model.
ChainSlots ChainOf(int model);

// Moves the block in slot from to slot to; the blocks between shift one slot towards
// the place it left. False (nothing changed, nothing to send) when from equals to or
// either slot lies outside the chain.
bool MoveChainSlot(std::span<uint8_t> work, int model, int from, int to);

// The entry of the model's short-name table that names block id in the chain: a typed
// block is named after the type the patch uses; an unknown id gets the table's last
// entry.
int FxShortNameEntry(uint8_t id, std::span<const uint8_t> work, int model);

// The GT-5's on state of block id, from the switch bits of patch bytes 0 to 3; ids 14
// and above are always on.
bool GT5BlockOn(std::span<const uint8_t> work, int id);

} // namespace rw
