#pragma once
// The value, chain, source and target maps from the GT-5's numbers to the GT-3's.
// MapGT5DelayNoteToGT3 serves the GT-6 as well: its delay time codes are the GT-3's.

#include <cstdint>

namespace rw {

uint8_t MapGT5ChainToGT3(uint8_t entry);
uint8_t MapGT5ModTypeToGT3(uint8_t type);
uint8_t MapGT5DelayNoteToGT3(uint8_t note);
// 255: a custom preamp setting (12 and 13), which the GT-3 lacks.
uint8_t MapGT5PreampTypeToGT3(uint8_t type);
// 255: the GT-3 has no such source.
uint8_t MapGT5AssignSourceToGT3(uint8_t source);
// 255: the GT-3 has no such trigger.
uint8_t MapGT5PedalTriggerToGT3(uint8_t source);
// NoTarget (7FFFh): the GT-3 lacks the target.
int MapGT5AssignTargetToGT3(int target);
// A range value of a GT-5 target, fitted to the GT-3's range of that parameter.
void FixGT3AssignRangeFromGT5(int target, int16_t& value);

} // namespace rw
