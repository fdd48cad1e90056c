#pragma once
// The GT-5 harmonist's harmony: the GT-3 and GT-6 number their user scales on from 29
// in one byte; the GT-5 marks a user scale in the byte before and counts from 0.

#include "patchdata/cPatch.h"

#include <cstdint>

namespace rw {

// Writes a GT-3 or GT-6 harmony as the GT-5's two bytes at position - 1 and position.
void WriteGT5Harmony(cPatch& patch, int position, uint8_t harmony);

} // namespace rw
