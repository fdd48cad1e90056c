/*
 * Writes chain entries so that no block appears twice, using one bit of placed_ per block.
 */
#include "conversion/ChainWalk.h"

namespace rw {

int ChainWriter::Put(int block) {
    if (Full() || block < 0 || block >= layout_.count) return -1;
    const uint32_t bit = 1u << block;
    if (placed_ & bit) return -1;
    placed_ |= bit;
    const int position = layout_.first + written_++;
    patch_.Data(position, static_cast<uint8_t>(block));
    return position;
}

void ChainWriter::FillMissing() {
    // Put refuses blocks already placed: after 3 and 0, this writes 1, 2, 4 and so on.
    for (int block = 0; block < layout_.count && !Full(); ++block) Put(block);
}

void SwapBlocks(cPatch& patch, ChainLayout layout, int a, int b) {
    for (int k = 0; k < layout.count; ++k) {
        const int at = layout.first + k;
        if (patch.Data(at) == a) {
            // The else below keeps this entry from being swapped straight back.
            patch.Data(at, static_cast<uint8_t>(b));
        } else if (patch.Data(at) == b) {
            patch.Data(at, static_cast<uint8_t>(a));
        }
    }
}

} // namespace rw
