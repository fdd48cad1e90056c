#pragma once
// The unit address of one patch parameter, for sending a single edited value.

#include <cstdint>

namespace rw {

// base + 100h for each message block before the position's block + the position's
// offset in it. The GT-5 counts its six message blocks and has no upper limit (a
// position past 353 lies in block 5). 0 for a position the model lacks or an
// unknown model code.
int32_t ParamAddress(int16_t Pos, int32_t Base, int16_t Unit);

} // namespace rw
