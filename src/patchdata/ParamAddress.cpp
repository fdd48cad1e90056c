/*
 * Finds the message block that holds a patch position and turns block and offset into a unit
 * address.
 */
#include "patchdata/ParamAddress.h"

#include "patchdata/BlockTables.h"
#include "patchdata/Models.h"

namespace rw {

int32_t ParamAddress(int16_t Pos, int32_t Base, int16_t Unit) {
    if (!IsKnownModel(Unit) || Pos < 0) return 0;
    const auto blocks = MessageBlocks(Unit);
    int b = MessageBlockOf(Unit, Pos);
    if (b < 0 && Unit == FormatGT5) b = static_cast<int>(blocks.size()) - 1;
    if (b < 0) return 0;
    // Block 2 with offset 5 gives Base + 0x205.
    return Base + 0x100 * b + (Pos - blocks[b].start);
}

} // namespace rw
