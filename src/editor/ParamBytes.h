#pragma once
// How the editor's page controls map onto patch bytes: the positions whose value fills
// two bytes, and the assign records' strides.

#include "patchdata/Models.h"

#include <cstdint>

namespace rw {

// Positions whose value fills two bytes, the first holding the upper seven bits.
bool FourteenBit(int model, int pos);

// Bytes between one assign's record and the next.
inline int AssignStride(int model) {
    return model == FormatGT6 ? 12 : 16;
}

} // namespace rw
