#include "conversion/GT6ToGT3Maps.h"

#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"

#include <algorithm>

namespace rw {

namespace {

constexpr TargetRange GT6ToGT3Targets[] = {
    Shift(0, 1, 0),       Shift(2, 9, 26),      Shift(10, 12, -8),     Shift(13, 15, 6),
    Shift(16, 18, 7),     Shift(19, 20, -14),   Shift(21, 27, -11),    Shift(28, 29, -21),
    Shift(30, 31, -23),   Shift(32, 33, -25),   None(34, 40),          Shift(41, 42, -5),
    Shift(43, 50, -3),    None(51, 51),         Shift(52, 53, -14),    Shift(54, 69, -6),
    None(70, 71),         Shift(72, 86, -8),    Shift(87, 94, 14),     None(95, 95),
    Shift(96, 101, -1),   None(102, 102),       To(103, 103, 79),      Shift(104, 107, -21),
    Shift(108, 112, -18), Shift(113, 116, -34), Shift(117, 122, -33),  Shift(123, 124, -32),
    To(125, 125, 94),     Shift(126, 134, 1),   Shift(135, 137, -112), Shift(138, 141, 9),
    None(142, 144),       Shift(145, 155, -9),  Shift(156, 162, 12),   Shift(163, 171, -54),
    Shift(172, 188, -21), Shift(189, 197, -71), Shift(198, 220, -23),  Shift(221, 223, -21),
    Shift(224, 225, -26), To(226, 226, 203),    Shift(227, 228, -22),  To(229, 229, 204),
};

// CS and LM go to the CS/LM block (128); FRT has no GT-3 counterpart.
constexpr uint8_t SfxTypes[] = {128, 128, 0, 4, 5, 1, 3, 2};
// Types 15 and 16 are the custom settings. Type 8 is the GT-3's type 7, as the other
// direction has it.
constexpr uint8_t OdDsTypes[] = {3, 2, 5, 6, 4, 4, 4, 0, 7, 1, 10, 10, 8, 8, 9, 255, 255, 11};
// Types 30 to 32 are the custom settings; type 2 is the speaker simulator's own (13).
constexpr uint8_t PreampTypes[] = {0, 0, 13, 1, 2, 2, 2, 5,  5,  4,  4,  4,  3,  3,   3,   6,  6,
                                   6, 7, 8,  9, 9, 9, 9, 10, 10, 10, 11, 12, 12, 255, 255, 255};
// PB, PN and UV have no GT-3 MOD type.
constexpr uint8_t ModTypes[] = {2, 1, 0, 0, 255, 5, 255, 8, 255, 6, 7, 10, 11, 3, 9, 4};

} // namespace

uint8_t MapGT6SfxTypeToGT3(uint8_t type) {
    return MapThrough(SfxTypes, type, 255);
}

uint8_t MapGT6OdDsTypeToGT3(uint8_t type) {
    return MapThrough(OdDsTypes, type, 0);
}

uint8_t MapGT6PreampTypeToGT3(uint8_t type) {
    return MapThrough(PreampTypes, type, 0);
}

uint8_t MapGT6ModTypeToGT3(uint8_t type) {
    return MapThrough(ModTypes, type, 255);
}

uint8_t MapGT6ChainToGT3(uint8_t entry) {
    // The GT-3's CS/LM block (1) follows its SFX block; the others shift up by one.
    return entry == 0 ? 0 : static_cast<uint8_t>(entry + 1);
}

uint8_t MapGT6AssignSourceToGT3(uint8_t source) {
    if (source == 0) return 0;
    if (source == 1) return 255;
    if (source <= 5) return static_cast<uint8_t>(source - 1);
    if (source <= 68) return static_cast<uint8_t>(source + 1); // MIDI controllers
    return 255;
}

int MapGT6AssignTargetToGT3(int target) {
    return LookupTarget(GT6ToGT3Targets, target);
}

void FixGT3AssignRangeFromGT6(int target, int16_t& value) {
    const auto asByte = static_cast<uint8_t>(std::clamp<int16_t>(value, 0, 255));
    switch (target) {
    case 1: // SFX type
        value = MapGT6SfxTypeToGT3(asByte);
        break;
    case 37: // wah mode: the GT-6's third mode has no GT-3 counterpart
        if (value != 0 && value != 1) value = 0;
        break;
    case 78: // MOD type
        value = MapGT6ModTypeToGT3(asByte);
        break;
    case 198: // the master value the conversion doubles
        value = static_cast<int16_t>(std::min(value * 2, 100));
        break;
    default:
        break;
    }
}

} // namespace rw
