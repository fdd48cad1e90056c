/*
 * Turns single GT-5 numbers into GT-3 ones, by table where the order differs and by arithmetic
 * where a run only shifts. The functions keep no state and set no conversion bits: a preamp type,
 * source, trigger or target without a GT-3 match comes back as 255 or NoTarget, and the converter
 * decides what to write instead.
 */
#include "conversion/GT5ToGT3Maps.h"

#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"

namespace rw {

namespace {

// The GT-5 switches of FB/SG (0), 5, 90 and the TR (112) all become the SFX switch;
// every MOD type's switch becomes the MOD switch (77).
constexpr TargetRange GT5ToGT3Targets[] = {
    To(0, 0, 0),       Shift(1, 4, 12),     To(5, 5, 0),          To(6, 6, 26),
    To(7, 7, 31),      To(8, 8, 26),        To(9, 9, 35),         To(10, 10, 36),
    Shift(11, 12, 27), To(13, 13, 36),      To(14, 14, 43),       Shift(15, 17, 30),
    None(18, 19),      Shift(20, 35, 28),   To(36, 36, 54),       None(37, 37),
    Shift(38, 39, 29), To(40, 40, 71),      Shift(41, 44, 33),    To(45, 45, 81),
    To(46, 46, 83),    To(47, 47, 86),      To(48, 48, 88),       To(49, 49, 90),
    Shift(50, 52, 42), To(53, 53, 77),      Shift(54, 58, 41),    To(59, 59, 77),
    Shift(60, 65, 42), To(66, 66, 77),      To(67, 67, 118),      To(68, 68, 121),
    Shift(69, 71, 55), To(72, 72, 77),      Shift(73, 74, 64),    To(75, 75, 77),
    Shift(76, 77, 64), Shift(78, 81, 65),   To(82, 82, 77),       Shift(83, 85, 86),
    To(86, 86, 77),    Shift(87, 89, 60),   To(90, 90, 0),        Shift(91, 93, -89),
    To(94, 94, 77),    Shift(95, 96, 62),   Shift(97, 99, 68),    To(100, 100, 175),
    To(101, 101, 177), To(102, 102, 204),   To(103, 103, 180),    None(104, 105),
    To(106, 106, 182), None(107, 107),      To(108, 108, 183),    Shift(109, 110, 76),
    To(111, 111, 189), To(112, 112, 0),     Shift(113, 114, -89), None(115, 115),
    To(116, 116, 190), To(117, 117, 192),   Shift(118, 119, 79),  To(120, 120, 200),
    To(121, 121, 203), Shift(122, 123, 83),
};

// Entries 0 and 11, 3 and 4, 5 and 6 share a GT-3 entry, so the caller has to drop one of each
// pair before mapping.
constexpr uint8_t ChainEntries[] = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 8, 0};
constexpr uint8_t ModTypes[] = {0, 1, 2, 4, 6, 7, 10, 8, 0, 9};
// The GT-5 numbers its notes the other way round; codes 96 and 93 have no GT-5 note.
constexpr uint8_t DelayNotes[] = {103, 102, 101, 100, 99, 98, 97, 95, 94, 92, 91};

} // namespace

// The table folds twelve entries into nine, hence the 3 taken off from there on: 12 gives 9.
uint8_t MapGT5ChainToGT3(uint8_t entry) {
    return entry < 12 ? ChainEntries[entry] : static_cast<uint8_t>(entry - 3);
}

uint8_t MapGT5ModTypeToGT3(uint8_t type) {
    return MapThrough(ModTypes, type, 0);
}

uint8_t MapGT5DelayNoteToGT3(uint8_t note) {
    return MapThrough(DelayNotes, note, 0);
}

// Sources 3 to 5 move up by one and 8 to 70 down by one, so 5 gives 6 and 8 gives 7.
uint8_t MapGT5AssignSourceToGT3(uint8_t source) {
    if (source <= 2) return source;
    if (source <= 5) return static_cast<uint8_t>(source + 1);
    if (source <= 7) return 255;
    if (source <= 70) return static_cast<uint8_t>(source - 1); // MIDI controllers
    return 255;
}

// The controllers start at 9 here, one later than among the assign sources, so the two maps cannot
// be shared.
uint8_t MapGT5PedalTriggerToGT3(uint8_t source) {
    if (source <= 5) return source;
    if (source == 6) return 7;
    if (source <= 8) return 255;
    if (source <= 71) return static_cast<uint8_t>(source - 1); // MIDI controllers
    return 255;
}

uint8_t MapGT5PreampTypeToGT3(uint8_t type) {
    return type <= 11 ? type : 255;
}

int MapGT5AssignTargetToGT3(int target) {
    return LookupTarget(GT5ToGT3Targets, target);
}

// Caps in place and sets no bit. Called for minimum and maximum alike: on target 21 a range of 5
// to 12 becomes 5 to 10.
void FixGT3AssignRangeFromGT5(int target, int16_t& value) {
    if (target == 21 && value > 10) value = 10; // OD/DS type
    if (target == 27 && value > 11) value = 11; // preamp type, short of the custom settings
}

} // namespace rw
