#pragma once
// The value, chain, source and target maps from the GT-6's numbers to the GT-5's.

#include <cstdint>

namespace rw {

uint8_t MapGT6ChainToGT5(uint8_t entry);
// 255: the GT-5 MOD block has no such type.
uint8_t MapGT6ModTypeToGT5(uint8_t type);
uint8_t MapGT6OdDsTypeToGT5(uint8_t type);
uint8_t MapGT6PreampTypeToGT5(uint8_t type);
uint8_t MapGT6AssignSourceToGT5(uint8_t source);

// The types and mode the GT-6 switch targets depend on: FX1 type, wah mode and FX2
// type (bytes 2, 44 and 95).
struct GT6SwitchContext {
    uint8_t fx1Type;
    uint8_t wahMode;
    uint8_t fx2Type;
};

// NoTarget (7FFFh): the GT-5 lacks the target.
int MapGT6AssignTargetToGT5(int target, const GT6SwitchContext& context);
// A range value of a GT-6 target, fitted to the GT-5's values of that parameter.
void FixGT5AssignRangeFromGT6(int target, int16_t& value);

} // namespace rw
