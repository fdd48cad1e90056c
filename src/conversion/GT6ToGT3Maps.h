#pragma once
// The value, chain, source and target maps from the GT-6's numbers to the GT-3's.
// MapGT6PreampTypeToGT3 serves the GT-6 to GT-5 conversion as well.

#include <cstdint>

namespace rw {

// 128: a CS/LM type, which the GT-3 keeps in its CS/LM block; 255: the GT-3 lacks it.
uint8_t MapGT6SfxTypeToGT3(uint8_t type);
// 255: a custom OD/DS type.
uint8_t MapGT6OdDsTypeToGT3(uint8_t type);
// 255: a custom preamp type.
uint8_t MapGT6PreampTypeToGT3(uint8_t type);
// 255: the GT-3 MOD block has no such type.
uint8_t MapGT6ModTypeToGT3(uint8_t type);
uint8_t MapGT6ChainToGT3(uint8_t entry);
// 255: the GT-3 has no such source.
uint8_t MapGT6AssignSourceToGT3(uint8_t source);
// NoTarget (7FFFh): the GT-3 lacks the target.
int MapGT6AssignTargetToGT3(int target);
// A range value of a GT-3 target (already mapped from the GT-6), fitted to the values
// the GT-3 parameter takes.
void FixGT3AssignRangeFromGT6(int target, int16_t& value);

} // namespace rw
