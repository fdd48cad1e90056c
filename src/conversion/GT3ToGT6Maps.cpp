/*
 * Turns GT-3 numbers into GT-6 numbers. Effect types go through byte tables indexed by the GT-3
 * type, targets through a table of ranges, and chain entries and sources by arithmetic. Assign
 * ranges reuse the type maps, so a range over types moves along with the types. A type past the
 * end of its table becomes 0, while a source or target without a counterpart gives 255 or
 * NoTarget, which callers must check before writing.
 */
#include "conversion/GT3ToGT6Maps.h"

#include "conversion/GT5ToGT6Maps.h"
#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"

namespace rw {

namespace {

// The SFX (0) and CS/LM (26) switches become the FX1 switch, the MOD switch (77) the
// FX2 switch (85), the foot volume 203 becomes 226.
constexpr TargetRange GT3ToGT6Targets[] = {
    Shift(0, 1, 0),       Shift(2, 4, 8),      Shift(5, 6, 14),     Shift(7, 8, 21),
    None(9, 9),           Shift(10, 16, 11),   None(17, 18),        Shift(19, 21, -6),
    None(22, 22),         Shift(23, 25, -7),   Shift(26, 35, -26),  Shift(36, 37, 5),
    Shift(38, 39, 14),    Shift(40, 47, 3),    Shift(48, 63, 6),    Shift(64, 78, 8),
    To(79, 79, 103),      None(80, 80),        Shift(81, 82, 34),   Shift(83, 86, 21),
    None(87, 87),         Shift(88, 89, 33),   Shift(90, 94, 18),   Shift(95, 100, 1),
    Shift(101, 108, -14), Shift(109, 117, 54), Shift(118, 126, 71), Shift(127, 135, -1),
    Shift(136, 146, 9),   Shift(147, 150, -9), Shift(151, 167, 21), Shift(168, 174, -12),
    Shift(175, 197, 23),  Shift(198, 199, 26), Shift(200, 202, 21), To(203, 203, 226),
    To(204, 204, 229),    Shift(205, 206, 22),
};

constexpr uint8_t SfxTypes[] = {2, 5, 7, 6, 3, 4};
constexpr uint8_t OdDsTypes[] = {7, 9, 1, 0, 4, 2, 3, 8, 12, 14, 10, 17};
constexpr uint8_t ModTypes[] = {2, 1, 0, 13, 15, 5, 9, 10, 7, 14, 11, 12};

} // namespace

// SFX and CS/LM, entries 0 and 1, share FX1; the rest move down by one, so the MOD's 6 becomes 5,
// FX2.
uint8_t MapGT3ChainToGT6(uint8_t entry) {
    return entry <= 1 ? 0 : static_cast<uint8_t>(entry - 1);
}

uint8_t MapGT3SfxTypeToGT6(uint8_t type) {
    return MapThrough(SfxTypes, type, 0);
}

uint8_t MapGT3OdDsTypeToGT6(uint8_t type) {
    return MapThrough(OdDsTypes, type, 0);
}

uint8_t MapGT3ModTypeToGT6(uint8_t type) {
    return MapThrough(ModTypes, type, 0);
}

// Sources 1 to 4 become 2 to 5, and 7 to 69 become 6 to 68.
uint8_t MapGT3AssignSourceToGT6(uint8_t source) {
    if (source == 0) return 0;
    if (source <= 4) return static_cast<uint8_t>(source + 1);
    if (source <= 6) return 255;                               // internal and wave pedal
    if (source <= 69) return static_cast<uint8_t>(source - 1); // MIDI controllers
    return 255;
}

int MapGT3AssignTargetToGT6(int target) {
    return LookupTarget(GT3ToGT6Targets, target);
}

// Each end of the range is mapped by itself: for target 1, the SFX type, 0 to 1 becomes 2 to 5.
void FixGT6AssignRangeFromGT3(int target, int16_t& value) {
    const uint8_t low = static_cast<uint8_t>(value & 0xFF);
    switch (target) {
    case 1:
        value = MapGT3SfxTypeToGT6(low);
        break;
    case 49:
        value = MapGT3OdDsTypeToGT6(low);
        break;
    case 55:
        value = MapGT3PreampTypeToGT6(low);
        break;
    case 78:
        value = MapGT3ModTypeToGT6(low);
        break;
    case 198:
        value = static_cast<int16_t>(value / 2);
        break; // first Mstr value, halved
    default:
        break;
    }
}

} // namespace rw
