#pragma once
// The effect chain: one block number per place. A converter walks the source places
// in order and says, per entry, which target blocks it becomes; the walk never reads
// past the source chain, never names a target block twice, and places the blocks it
// did not reach after the placed ones in the target's own order, so that the target
// chain always names each of its blocks exactly once.

#include "conversion/WorkingCopy.h"
#include "positions/GT3Positions.h"
#include "positions/GT5Positions.h"
#include "positions/GT6Positions.h"

#include <cstdint>

namespace rw {

// The places of a chain: its first position and its number of entries, which is also
// its number of blocks (numbered 0 to count - 1).
struct ChainLayout {
    int first;
    int count;
};

constexpr ChainLayout GT3Chain{Gt3::Chain1, 12};
constexpr ChainLayout GT5Chain{Gt5::Chain1, 15};
constexpr ChainLayout GT6Chain{Gt6::Chain1, 11};

class ChainWriter {
  public:
    ChainWriter(cPatch& patch, ChainLayout layout) : patch_(patch), layout_(layout) {}

    // Writes block at the next free place and gives that position; -1, writing
    // nothing, when the chain is full, the block is no block of the chain or it is
    // already placed.
    int Put(int block);
    bool Full() const { return written_ == layout_.count; }
    // Places every block not yet placed, in rising block order, at the remaining places.
    void FillMissing();

  private:
    cPatch& patch_;
    ChainLayout layout_;
    int written_ = 0;
    uint32_t placed_ = 0;
};

// Exchanges the places of blocks a and b in a written chain.
void SwapBlocks(cPatch& patch, ChainLayout layout, int a, int b);

// Calls place(entry, writer) for each source entry in order until the target chain is
// full or the source chain ends, then fills the target chain.
template <class Place>
void WalkChain(const WorkingCopy& source, ChainLayout from, ChainWriter& to, Place place) {
    for (int k = 0; k < from.count && !to.Full(); ++k) place(source[from.first + k], to);
    to.FillMissing();
}

} // namespace rw
