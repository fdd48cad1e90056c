/*
 * Answers three questions about a display format code: whether it has a rule, which string table
 * it lists from, and how large a value it can show. The last builds on the second, since a list's
 * limit follows from its table's length. The table sizes come in through a callback, so nothing
 * here depends on the tables' contents. The range tests, the arrays and the switch cases describe
 * the same codes and have to be changed together.
 */
#include "patchdata/FormatCodes.h"

#include <array>

#include "patchdata/ModelData.h"

namespace rw {
namespace {

// Codes 30 to 48 and 52 to 58 show entry v of these tables, in code order.
constexpr std::array<int, 19> kLists30{
    OnOffNames,  ValueList31, ValueList32, ValueList33, ValueList34,    ValueList35, ValueList36,
    ValueList37, ValueList38, ValueList39, ValueList40, ValueList41,    ValueList42, ValueList43,
    ValueList44, ValueList45, ValueList46, ValueList47, ReverbTypeNames};
// Entry 0 belongs to code 52. Position alone ties a table to its code, so an entry added or moved
// shifts all that follow. An array given too few entries is filled up with 0 and still compiles.
constexpr std::array<int, 7> kLists52{ValueList52, ValueList53, ValueList54, ValueList55,
                                      ValueList56, ValueList57, ValueList58};
// In code order again, from code 85 to code 91.
constexpr std::array<int, 7> kLists85{ValueList85,       OdDsTypeNamesGT3,   OdDsTypeNamesGT5,
                                      OdDsTypeNamesGT6,  PreampTypeNamesGT3, PreampTypeNamesGT5,
                                      PreampTypeNamesGT6};

} // namespace

// The two series meet at 800, 848 and 896, and a switch takes each case once, so 14 codes remain.
bool IsControlChangeCode(int code) {
    switch (code) {
    case 800:
    case 812:
    case 816:
    case 824:
    case 832:
    case 836:
    case 848:
    case 860:
    case 864:
    case 872:
    case 880:
    case 884:
    case 896:
    case 912:
        return true;
    default:
        return false;
    }
}

bool IsFormatCode(int code) {
    // The gaps between the ranges are codes without a rule, such as 29, 92 and 127.
    return (code >= 0 && code <= 14) || (code >= 20 && code <= 28) || (code >= 30 && code <= 59) ||
           (code >= 68 && code <= 75) || (code >= 80 && code <= 91) ||
           (code >= 93 && code <= 113) || (code >= 120 && code <= 126) || code == 128 ||
           IsControlChangeCode(code);
}

std::optional<int> ListTableOfCode(int code) {
    // The bounds must match the array's length: 48 - 30 is 18, the last index of 19 entries.
    if (code >= 30 && code <= 48) return kLists30[code - 30];
    if (code >= 52 && code <= 58) return kLists52[code - 52];
    if (code >= 85 && code <= 91) return kLists85[code - 85];
    // Several codes may share one table, as 69, 72 and 80 do.
    switch (code) {
    case 69:
    case 72:
    case 80:
        return ValueList69;
    case 70:
    case 73:
    case 83:
        return ValueList70;
    case 81:
        return ValueList81;
    case 82:
        return ValueList82;
    case 93:
        return YourSettingNames;
    case 94:
        return OutputSelectNames;
    case 98:
        return TargetNamesGT3;
    case 99:
        return TargetNamesGT5;
    case 100:
        return TargetNamesGT6;
    case 101:
        return ParamNamesGT3;
    case 102:
        return ParamNamesGT5;
    case 103:
        return ParamNamesGT6;
    case 106:
        return ValueList106;
    case 107:
        return ValueList107;
    case 111:
        return ValueList111;
    case 112:
        return ValueList112;
    case 113:
        return WahTypeNamesGT6;
    case 120:
        return SfxTypeNamesGT3;
    case 121:
        return CsLmTypeNames;
    case 122:
        return WahTypeNames;
    case 123:
        return ModTypeNamesGT3;
    case 124:
        return ValueList124;
    case 125:
        return ModTypeNamesGT5;
    case 126:
        return Fx1TypeNamesGT6;
    case 128:
        return Fx2TypeNamesGT6;
    case 27:
        return RateNoteNames;
    default:
        return std::nullopt;
    }
}

std::optional<long> LargestShownValue(int code, const std::function<int(int table)>& tableSize) {
    // Entries count from 0, so a table of 12 allows values up to 11, and an empty one gives -1,
    // which no value from 0 up can meet.
    if (const auto table = ListTableOfCode(code)) return long(tableSize(*table)) - 1;
    switch (code) {
    case 20:
        // Here the names follow a run of other values, so the limit is an offset plus the table's
        // size: 8 entries would give 108.
        return 100L + tableSize(RateNoteNames);
    case 21:
        return 300L + tableSize(NoteValueNames);
    case 22:
        return 400L + tableSize(NoteValueNames);
    case 23:
        return 90L + tableSize(NoteValueNames);
    // These limits are fixed and ask for no table.
    case 95:
        return 69;
    case 96:
        return 70;
    case 97:
        return 68;
    case 104:
        return 70;
    case 105:
        return 71;
    default:
        // Also reached by codes with no rule, so an empty result does not tell that a code is
        // known.
        return std::nullopt;
    }
}

} // namespace rw
