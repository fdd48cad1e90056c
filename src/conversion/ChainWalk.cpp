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
    for (int block = 0; block < layout_.count && !Full(); ++block) Put(block);
}

} // namespace rw
