#pragma once
// Snapshot checks: patches whose parameters all carry distinct marker values, and the
// positions at which two converted patches differ, written as compact ranges
// ("3-10 17 22-28") so that a reviewed list can be stored beside the test.

#include "patchdata/cPatch.h"

#include <cstdint>
#include <string>

namespace rw::test {

// A patch of the model whose every parameter byte holds (position x 37 + seed) mod 97
// + 1, with neutral types and switches: no two effects compete for one block, every
// controller is off and aims at a target all three models have, and the name is text.
cPatch MarkerPatch(int model, int seed);

std::string ChangedPositions(const cPatch& a, const cPatch& b);

} // namespace rw::test
