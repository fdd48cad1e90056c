#include "conversion/GT5ToGT6Maps.h"

#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"

namespace rw {

namespace {

// The FB/SG switch (0) and 5, 6, 8, 90 become the FX1 switch; every MOD type's switch
// becomes the FX2 switch (85); the foot volume 121 becomes 226. Targets 47, 50, 112,
// 113 and 114 depend on the patch and are decided before this table.
constexpr TargetRange GT5ToGT6Targets[] = {
    To(0, 0, 0),          Shift(1, 4, 23),      To(5, 6, 0),       To(7, 7, 5),
    To(8, 8, 0),          To(9, 9, 9),          To(10, 10, 41),    Shift(11, 12, 41),
    To(13, 13, 41),       To(14, 14, 46),       Shift(15, 17, 33), None(18, 18),
    To(19, 19, 56),       Shift(20, 37, 34),    Shift(38, 39, 37), To(40, 40, 79),
    Shift(41, 44, 41),    To(45, 45, 115),      To(46, 46, 104),   To(48, 48, 121),
    To(49, 49, 108),      Shift(51, 52, 60),    To(53, 53, 85),    Shift(54, 58, 42),
    To(59, 59, 85),       Shift(60, 65, 28),    To(66, 66, 85),    To(67, 67, 189),
    To(68, 68, 192),      Shift(69, 71, 126),   To(72, 72, 85),    Shift(73, 74, 73),
    To(75, 75, 85),       Shift(76, 77, 73),    Shift(78, 81, 74), To(82, 82, 85),
    Shift(83, 85, 74),    To(86, 86, 85),       Shift(87, 89, 51), To(90, 90, 0),
    Shift(91, 93, -81),   To(94, 94, 85),       Shift(95, 96, 83), Shift(97, 99, 89),
    To(100, 100, 198),    To(101, 101, 200),    To(102, 102, 230), To(103, 103, 203),
    None(104, 105),       To(106, 106, 205),    None(107, 107),    To(108, 108, 206),
    Shift(109, 110, 99),  To(111, 111, 212),    None(115, 115),    To(116, 116, 213),
    To(117, 117, 215),    To(118, 118, 220),    To(119, 119, 224), To(120, 120, 221),
    Shift(121, 123, 105), Shift(124, 125, 107),
};

constexpr uint8_t ChainEntries[] = {0, 0, 1, 2, 2, 3, 3, 4, 5, 6, 7, 5};
constexpr uint8_t ModTypes[] = {2, 1, 0, 15, 9, 10, 11, 7, 0, 14};
constexpr uint8_t OdDsTypes[] = {7, 9, 1, 0, 4, 2, 3, 8, 12, 14, 10, 15, 16};
constexpr uint8_t Gt3PreampTypes[] = {0, 3, 4, 12, 9, 7, 15, 18, 19, 20, 24, 27, 28, 2};

} // namespace

uint8_t MapGT5ChainToGT6(uint8_t entry) {
    return entry < 12 ? ChainEntries[entry] : static_cast<uint8_t>(entry - 4);
}

uint8_t MapGT5ModTypeToGT6(uint8_t type) {
    return MapThrough(ModTypes, type, 0);
}

uint8_t MapGT5OdDsTypeToGT6(uint8_t type) {
    return MapThrough(OdDsTypes, type, 0);
}

uint8_t MapGT3PreampTypeToGT6(uint8_t type) {
    return MapThrough(Gt3PreampTypes, type, 0);
}

uint8_t MapGT5PreampTypeToGT6(uint8_t type) {
    if (type <= 11) return MapGT3PreampTypeToGT6(type);
    // The custom types follow the GT-6's own; a byte that is no type number gives 0.
    return type <= 255 - 18 ? static_cast<uint8_t>(type + 18) : 0;
}

uint8_t MapGT5AssignSourceToGT6(uint8_t source) {
    if (source <= 2) return source == 0 ? 0 : static_cast<uint8_t>(source + 1);
    // GT-5 source 3 is the GT-3's 4 and the GT-6's 5, as the other source maps pair them.
    if (source == 3) return 5;
    if (source <= 7) return 255;
    if (source <= 70) return static_cast<uint8_t>(source - 2); // MIDI controllers
    return 255;
}

int MapGT5AssignTargetToGT6(int target, uint8_t tr, uint8_t v1, uint8_t v2) {
    switch (target) {
    case 47:
        return v1 < 4 ? 119 : 107;
    case 50:
        return v2 < 4 ? 124 : 110;
    case 112:
        return tr != 0 ? 85 : 0; // the TR switch: FX2 as pan, FX1 as tremolo
    case 113:
    case 114:
        return tr != 0 ? target + 23 : target - 96;
    default:
        return LookupTarget(GT5ToGT6Targets, target);
    }
}

void FixGT6AssignRangeFromGT5(int target, int16_t& value) {
    const uint8_t low = static_cast<uint8_t>(value & 0xFF);
    if (target == 21) value = MapGT5OdDsTypeToGT6(low);         // OD/DS type
    if (target == 27) value = MapGT5PreampTypeToGT6(low);       // preamp type
    if (target == 119) value = static_cast<int16_t>(value / 2); // first Mstr value, halved
}

} // namespace rw
