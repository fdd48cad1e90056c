#pragma once
// The GT-6 harmonist after a conversion from the GT-3 or the GT-5: the GT-6 HR keeps a
// voice only at harmony 4; voices of other harmonies make a pitch shifter.

#include "patchdata/cPatch.h"

#include <cstdint>

namespace rw {

// Fits the GT-6 FX2 written into patch to the source's harmonies of voices 1 and 2.
void FitGT6Harmonist(cPatch& p, uint8_t voice1, uint8_t voice2);

} // namespace rw
