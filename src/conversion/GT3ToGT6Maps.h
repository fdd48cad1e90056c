#pragma once
// The value, chain, source and target maps from the GT-3's numbers to the GT-6's. The
// preamp map is MapGT3PreampTypeToGT6 of the GT-5 maps.

#include <cstdint>

namespace rw {

uint8_t MapGT3ChainToGT6(uint8_t entry);
uint8_t MapGT3SfxTypeToGT6(uint8_t type);
uint8_t MapGT3OdDsTypeToGT6(uint8_t type);
uint8_t MapGT3ModTypeToGT6(uint8_t type);
// 255: the GT-6 has no such source (the internal and the wave pedal among them).
uint8_t MapGT3AssignSourceToGT6(uint8_t source);
// NoTarget (7FFFh): the GT-6 lacks the target.
int MapGT3AssignTargetToGT6(int target);
// A range value of a GT-3 target, fitted to the GT-6's numbers for that parameter.
void FixGT6AssignRangeFromGT3(int target, int16_t& value);

} // namespace rw
