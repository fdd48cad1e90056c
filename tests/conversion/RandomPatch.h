#pragma once
// Random patches that a unit could hold: a chain naming each block once, type bytes
// and switches in their ranges, targets and sources that the model numbers, delay
// times inside the millisecond range of every model, and values of at most 100.

#include "patchdata/cPatch.h"

#include <cstdint>

namespace rw::test {

cPatch RandomValidPatch(int model, uint32_t seed);

} // namespace rw::test
