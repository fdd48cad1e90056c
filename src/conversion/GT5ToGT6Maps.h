#pragma once
// The value, chain, source and target maps from the GT-5's numbers to the GT-6's, and
// the GT-3 preamp map the GT-5's shares.

#include <cstdint>

namespace rw {

uint8_t MapGT5ChainToGT6(uint8_t entry);
uint8_t MapGT5ModTypeToGT6(uint8_t type);
uint8_t MapGT5OdDsTypeToGT6(uint8_t type);
uint8_t MapGT3PreampTypeToGT6(uint8_t type);
uint8_t MapGT5PreampTypeToGT6(uint8_t type);
// 255: the GT-6 has no such source.
uint8_t MapGT5AssignSourceToGT6(uint8_t source);
// tr, v1 and v2 are the patch's TR mode (source 183) and harmonist voices (83, 92),
// which decide a few targets; NoTarget (7FFFh): the GT-6 lacks the target.
int MapGT5AssignTargetToGT6(int target, uint8_t tr, uint8_t v1, uint8_t v2);
// A range value of a GT-5 target, fitted to the GT-6's numbers for that parameter.
void FixGT6AssignRangeFromGT5(int target, int16_t& value);

} // namespace rw
