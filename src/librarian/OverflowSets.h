#pragma once
// Where the patches go that a set has no cell for: into sets of their own, each patch on
// a slot of its set's model, in as few sets as hold them, so that none is hidden where
// no save keeps it.

#include <cstdint>
#include <vector>

#include "patchdata/cPatch.h"

namespace rw {

// One set of its own: its model and its patches, in slot order, one a slot.
struct OverflowGroup {
    int16_t model = 0;
    std::vector<PatchPtr> patches;
};

// Patches each in its own model (read from a file of several models), each on the slot
// it came with: a patch goes to the first set of its model whose slot is still free.
// Sets in the order their first patch comes.
std::vector<OverflowGroup> GroupOnOwnSlots(const std::vector<PatchPtr>& patches);

// Patches of model that have no slot of their own in it (a conversion found no free
// cell for them): renumbered from the first user slot on, in their order, a new set
// each time the user slots are full.
std::vector<OverflowGroup> PackFromFirstSlot(const std::vector<PatchPtr>& patches, int16_t model);

} // namespace rw
