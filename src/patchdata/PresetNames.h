#pragma once
// The factory patch of a slot: from the factory each user slot holds a copy of some
// preset slot, the grid names an empty user slot after it, and a click on one fills it
// with that patch.

#include <cstdint>
#include <string>

#include "patchdata/cPatch.h"

namespace rw {

// The factory name of slot (bank, num) of a model, a user slot mapped to its preset
// slot first; the empty text for another model or a slot outside the presets.
std::string PresetName(int16_t bank, int16_t num, int unit);

// The preset slot whose copy a user slot holds; both values in and out.
void MapUserSlotGT3(int16_t& bank, int16_t& num);
void MapUserSlotGT5(int16_t& bank, int16_t& num);
void MapUserSlotGT6(int16_t& bank, int16_t& num);

// The map of a model code; false (and nothing changed) for another code.
bool MapUserSlot(int unit, int16_t& bank, int16_t& num);

// The factory patch of user slot (bank, num) of a model, as a record of that model on
// that slot: the model's documented layout from the preset slot it copies, the rest
// zero. None for another model or slot, or where the model data lacks a byte of it.
PatchPtr FactoryPatch(int unit, int16_t bank, int16_t num);

} // namespace rw
