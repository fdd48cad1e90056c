#pragma once
// Which parameters of a patch apply with its current type, mode and source bytes.

#include <cstdint>
#include <span>

namespace rw {

// The editor's pseudo-position of assign n's MIDI control-change number.
int AssignCCPosition(int unit, int assign);

// True when the parameter at pos applies to the patch bytes given; false for every
// position of an unknown model. Positions without a rule are always in use.
bool ParamInUse(std::span<const uint8_t> data, int pos, int unit);

// True for the positions whose change can change ParamInUse of other positions.
bool IsLayoutParam(int pos, int unit);

} // namespace rw
