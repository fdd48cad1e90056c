#include "conversion/GT6ToGT5Maps.h"

#include "conversion/GT3ToGT5Maps.h"
#include "conversion/GT6ToGT3Maps.h"
#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"

#include <algorithm>

namespace rw {

namespace {

// The switch targets 0, 41 and 85 depend on the patch's types and are not here. The
// harmonist's first harmony (104) and level (107) are the GT-5's 46 and 47, as every
// other map between the three models pairs them; its first time (105) has no target.
constexpr TargetRange GT6ToGT5Targets[] = {
    To(5, 5, 7),           To(9, 9, 9),           Shift(10, 12, 81),     Shift(17, 18, 96),
    Shift(24, 27, -23),    To(46, 46, 14),        Shift(48, 50, -33),    Shift(52, 53, -41),
    Shift(54, 71, -34),    Shift(75, 76, -37),    To(79, 79, 40),        Shift(82, 84, -41),
    Shift(88, 93, -28),    Shift(96, 100, -42),   To(104, 104, 46),      To(107, 107, 47),
    To(108, 108, 49),      Shift(110, 112, -60),  To(115, 115, 45),      To(119, 119, 47),
    To(121, 121, 48),      To(124, 124, 50),      To(125, 125, 52),      Shift(136, 137, -23),
    Shift(138, 140, -51),  Shift(146, 147, -73),  Shift(149, 150, -73),  Shift(152, 155, -74),
    Shift(157, 159, -74),  Shift(178, 179, -83),  Shift(186, 188, -89),  To(189, 189, 67),
    To(192, 192, 68),      Shift(195, 197, -126), To(198, 198, 100),     To(200, 200, 101),
    To(203, 203, 103),     To(205, 205, 106),     To(206, 206, 108),     Shift(208, 209, -99),
    To(212, 212, 111),     To(213, 213, 116),     To(215, 215, 117),     To(220, 220, 118),
    To(221, 221, 120),     To(224, 224, 119),     Shift(226, 228, -105), To(230, 230, 102),
    Shift(231, 232, -107),
};

// By FX1 type: CS, LM, AC, PIC, TR, SG, FB.
constexpr int Fx1Switches[] = {6, 8, NoTarget, NoTarget, 112, 5, 0};
// By FX2 type: PH, FL, HR, PS, PB, 2CE, PN, VB, UV, SDD, HU, RM, SL, AR, SYN, SEQ.
constexpr int Fx2Switches[] = {59,       53, 44, NoTarget, NoTarget, NoTarget, NoTarget, 86,
                               NoTarget, 72, 75, 82,       NoTarget, NoTarget, 94,       66};

constexpr uint8_t ChainEntries[] = {0, 2, 4, 5, 7, 8, 9, 10, 12, 13, 14};
constexpr uint8_t ModTypes[] = {2, 1, 0, 0, 255, 255, 0, 7, 255, 4, 5, 6, 255, 255, 9, 3};
constexpr uint8_t OdDsTypes[] = {3, 2, 5, 6, 4, 4, 4, 0, 7, 1, 10, 10, 8, 8, 9, 11, 12};

template <std::size_t N> int Pick(const int (&targets)[N], uint8_t type) {
    return type < N ? targets[type] : NoTarget;
}

} // namespace

uint8_t MapGT6ChainToGT5(uint8_t entry) {
    return MapThrough(ChainEntries, entry, 0);
}

uint8_t MapGT6ModTypeToGT5(uint8_t type) {
    return MapThrough(ModTypes, type, 255);
}

uint8_t MapGT6OdDsTypeToGT5(uint8_t type) {
    return MapThrough(OdDsTypes, type, 0);
}

uint8_t MapGT6PreampTypeToGT5(uint8_t type) {
    if (type <= 29) {
        // The way through the GT-3's types; the speaker simulator alone has no preamp type.
        const uint8_t gt5 = MapGT3PreampTypeToGT5(MapGT6PreampTypeToGT3(type));
        return gt5 == 255 ? 0 : gt5;
    }
    return type == 30 ? 12 : 13;
}

uint8_t MapGT6AssignSourceToGT5(uint8_t source) {
    if (source <= 1) return 0;
    if (source <= 3) return static_cast<uint8_t>(source - 1);
    if (source <= 5) return static_cast<uint8_t>(source - 2);
    if (source <= 68) return static_cast<uint8_t>(source + 2); // MIDI controllers
    return 0;
}

int MapGT6AssignTargetToGT5(int target, const GT6SwitchContext& context) {
    switch (target) {
    case 0:
        return Pick(Fx1Switches, context.fx1Type);
    case 41:
        return context.wahMode == 0 ? 10 : context.wahMode == 1 ? 13 : NoTarget;
    case 85:
        return Pick(Fx2Switches, context.fx2Type);
    default:
        return LookupTarget(GT6ToGT5Targets, target);
    }
}

void FixGT5AssignRangeFromGT6(int target, int16_t& value) {
    const auto lowByte = static_cast<uint8_t>(value & 0xFF);
    switch (target) {
    case 17:
    case 26:
    case 48:
    case 88:
    case 93:
    case 96:
    case 136:
    case 138:
    case 152:
    case 208:
        value = std::min<int16_t>(value, 100);
        break;
    case 55: // OD/DS type
        value = MapGT6OdDsTypeToGT5(lowByte);
        break;
    case 61: // preamp type
        value = MapGT6PreampTypeToGT5(lowByte);
        break;
    case 224: // the master value the conversion doubles
        value = static_cast<int16_t>(std::min(value * 2, 100));
        break;
    default:
        break;
    }
}

} // namespace rw
