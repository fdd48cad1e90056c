#include "conversion/GT3ToGT5Maps.h"

#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"

namespace rw {

namespace {

// The switch targets 0, 26, 36 and 77 depend on the patch's types and are not here.
constexpr TargetRange GT3ToGT5Targets[] = {
    Shift(2, 4, 89),      Shift(13, 16, -12),   Shift(24, 25, 89),    To(31, 31, 7),
    To(35, 35, 9),        Shift(38, 39, -27),   To(43, 43, 14),       Shift(45, 47, -30),
    Shift(48, 63, -28),   Shift(67, 68, -29),   To(71, 71, 40),       Shift(74, 76, -33),
    To(81, 81, 45),       To(83, 83, 46),       To(86, 86, 47),       To(88, 88, 48),
    To(90, 90, 49),       Shift(92, 94, -42),   Shift(95, 99, -41),   Shift(102, 107, -42),
    To(118, 118, 67),     To(121, 121, 68),     Shift(124, 126, -55), Shift(137, 138, -64),
    Shift(140, 141, -64), Shift(143, 146, -65), Shift(147, 149, -60), Shift(157, 158, -62),
    Shift(165, 167, -68), Shift(169, 171, -86), To(175, 175, 100),    To(177, 177, 101),
    To(180, 180, 103),    To(182, 182, 106),    To(183, 183, 108),    Shift(185, 186, -76),
    To(189, 189, 111),    To(190, 190, 116),    To(192, 192, 117),    Shift(197, 198, -79),
    To(200, 200, 120),    To(203, 203, 121),    To(204, 204, 102),    Shift(205, 206, -83),
};

// By GT-3 SFX type: AC, SG, AFB, FB, PIC, TR.
constexpr int SfxSwitches[] = {90, 5, NoTarget, 0, NoTarget, 112};
// By GT-3 MOD type: HR, FL, PH, AR, SEQ, 2CE, SDD, HU, VB, SYN, RM, SL.
constexpr int ModSwitches[] = {44, 53, 59, NoTarget, 66, NoTarget, 72, 75, 86, 94, 82, NoTarget};

constexpr uint8_t ChainEntries[] = {0, 1, 2, 4, 5, 7, 8, 9, 10, 12, 13, 14};
constexpr uint8_t ModTypes[] = {0, 1, 2, 255, 3, 255, 4, 5, 7, 9, 6};
// Codes 91 to 102, the GT-5 numbering its notes the other way round.
constexpr uint8_t DelayNotes[] = {10, 9, 8, 8, 7, 7, 6, 5, 4, 3, 2, 1};
constexpr uint8_t SpeakerTypes[] = {2, 3, 4, 5, 7, 9, 9, 13, 13, 13, 13, 13, 13, 1};

template <std::size_t N> int Pick(const int (&targets)[N], uint8_t type) {
    return type < N ? targets[type] : NoTarget;
}

} // namespace

uint8_t MapGT3ChainToGT5(uint8_t entry) {
    return MapThrough(ChainEntries, entry, 0);
}

uint8_t MapGT3ModTypeToGT5(uint8_t type) {
    return MapThrough(ModTypes, type, 255);
}

uint8_t MapDelayNoteToGT5(uint8_t code) {
    if (code < 91) return 0;
    return MapThrough(DelayNotes, static_cast<uint8_t>(code - 91), 0);
}

uint8_t MapGT3AssignSourceToGT5(uint8_t source) {
    if (source <= 2) return source;
    if (source <= 6) return static_cast<uint8_t>(source - 1);
    if (source <= 69) return static_cast<uint8_t>(source + 1); // MIDI controllers
    return 0;
}

uint8_t MapGT3PedalTriggerToGT5(uint8_t source) {
    if (source <= 5) return source;
    if (source <= 7) return static_cast<uint8_t>(source - 1);
    if (source <= 70) return static_cast<uint8_t>(source + 1); // MIDI controllers
    return 0;
}

uint8_t MapGT3PreampTypeToGT5(uint8_t type) {
    // The GT-5's types 12 and 13 are its custom settings: the GT-3's Metal Stack takes
    // the GT-5's highest-gain type instead of whatever the unit holds as custom 1.
    if (type <= 11) return type;
    return type == 12 ? 11 : 255;
}

uint8_t MapPreampTypeToGT5Speaker(uint8_t type) {
    return MapThrough(SpeakerTypes, type, 0);
}

int MapGT3AssignTargetToGT5(int target, const GT3SwitchContext& context) {
    switch (target) {
    case 0:
        return Pick(SfxSwitches, context.sfxType);
    case 26:
        return context.csLmType == 0 ? 6 : context.csLmType == 1 ? 8 : 0;
    case 36:
        return context.wahMode == 0 ? 10 : context.wahMode == 1 ? 13 : 0;
    case 77:
        return Pick(ModSwitches, context.modType);
    default:
        return LookupTarget(GT3ToGT5Targets, target);
    }
}

void FixGT5AssignRangeFromGT3(int target, int16_t& value) {
    int16_t largest = 0;
    switch (target) {
    case 15:
    case 24:
    case 45:
    case 95:
    case 102:
    case 107:
    case 143:
    case 147:
    case 185:
        largest = 100;
        break;
    case 49: // OD/DS type
        largest = 10;
        break;
    case 55: // preamp type: 12 and 13 are the GT-5's custom settings
        largest = 11;
        break;
    default:
        return;
    }
    if (value > largest) value = largest;
}

} // namespace rw
