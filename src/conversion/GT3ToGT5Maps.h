#pragma once
// The value, chain, source and target maps from the GT-3's numbers to the GT-5's.
// MapDelayNoteToGT5 and MapPreampTypeToGT5Speaker serve the GT-6 as well: its delay
// time codes are the GT-3's, and its preamp types reach the speaker through the GT-3's.

#include <cstdint>

namespace rw {

uint8_t MapGT3ChainToGT5(uint8_t entry);
// 255: the GT-5 MOD block has no such type.
uint8_t MapGT3ModTypeToGT5(uint8_t type);
// A GT-3 delay time code from 91 on (a tempo note) as the GT-5's tempo note.
uint8_t MapDelayNoteToGT5(uint8_t code);
uint8_t MapGT3AssignSourceToGT5(uint8_t source);
uint8_t MapGT3PedalTriggerToGT5(uint8_t source);
// The GT-5 preamp type of a GT-3 preamp type; 255 for the speaker simulator alone (13),
// which the GT-5 plays with its preamp switched off.
uint8_t MapGT3PreampTypeToGT5(uint8_t type);
// The GT-5 speaker type that goes with a GT-3 preamp type.
uint8_t MapPreampTypeToGT5Speaker(uint8_t type);

// The types and modes the GT-3 switch targets depend on: SFX type, CS/LM type, wah
// mode and MOD type (bytes 1, 27, 37 and 78).
struct GT3SwitchContext {
    uint8_t sfxType;
    uint8_t csLmType;
    uint8_t wahMode;
    uint8_t modType;
};

// NoTarget (7FFFh): the GT-5 lacks the target.
int MapGT3AssignTargetToGT5(int target, const GT3SwitchContext& context);
// A range value of a GT-3 target, capped to the GT-5's range of that parameter.
void FixGT5AssignRangeFromGT3(int target, int16_t& value);

} // namespace rw
