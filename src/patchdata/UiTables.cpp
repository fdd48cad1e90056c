/*
 * Keeps one row for each interface text table, with its name and the least number of entries its
 * readers count on. A row's place in the array is its table number, which the digits at the start
 * of the name repeat, so rows must not be reordered. The two lookups test the number before
 * indexing and answer one out of range with a fixed fallback.
 */
#include <array>

#include "patchdata/ModelData.h"

namespace rw {
namespace {

// The array's length is UiTableCount. A row too many does not compile, but a row too few does, and
// leaves the last place with a null name and a count of 0, so change the count and the rows
// together.
struct TableInfo {
    const char* name;
    // Must keep up with the code that reads the table: HarmonyText looks up values below 29, and
    // NoteText takes a remainder of 12.
    int minEntries;
};

// The minimum counts follow the readers: a name per data position, a type name
// per type value, the fixed names the source and harmony texts read, the entry
// numbers the editor computes for the chain's short names and type rows.
constexpr std::array<TableInfo, UiTableCount> kTables{{
    {"00_BlockNamesGT3", 12},      {"01_BlockNamesGT5", 15},      {"02_BlockNamesGT6", 11},
    {"03_FxShortNamesGT3", 31},    {"04_FxShortNamesGT5", 29},    {"05_FxShortNamesGT6", 37},
    {"06_ParamNamesGT3", 374},     {"07_ParamNamesGT5", 353},     {"08_ParamNamesGT6", 394},
    {"09_SfxTypeNamesGT3", 6},     {"10_FbSgTypeNamesGT5", 2},    {"11_Fx1TypeNamesGT6", 9},
    {"12_ModTypeNamesGT3", 12},    {"13_ModTypeNamesGT5", 10},    {"14_Fx2TypeNamesGT6", 16},
    {"15_WahTypeNames", 3},        {"16_CsLmTypeNames", 2},       {"17_ValueList124", 1},
    {"18_ModTypeLabelsGT3", 12},   {"19_ModTypeLabelsGT5", 10},   {"20_ModTypeLabelsGT6", 16},
    {"21_OnOffNames", 2},          {"22_ValueList52", 1},         {"23_OdDsTypeNamesGT3", 12},
    {"24_OdDsTypeNamesGT5", 13},   {"25_OdDsTypeNamesGT6", 18},   {"26_WahTypeNamesGT6", 1},
    {"27_ValueList36", 1},         {"28_PreampTypeNamesGT3", 14}, {"29_PreampTypeNamesGT5", 14},
    {"30_PreampTypeNamesGT6", 33}, {"31_ValueList111", 1},        {"32_ValueList112", 1},
    {"33_ValueList39", 1},         {"34_ValueList43", 1},         {"35_ValueList56", 1},
    {"36_ValueList31", 1},         {"37_ValueList70", 1},         {"38_ValueList69", 1},
    {"39_ValueList81", 1},         {"40_ValueList82", 1},         {"41_HarmonyNames", 29},
    {"42_NoteNames", 12},          {"43_ValueList32", 1},         {"44_ValueList34", 1},
    {"45_ValueList35", 1},         {"46_ValueList40", 1},         {"47_ValueList41", 1},
    {"48_ValueList42", 1},         {"49_ValueList38", 1},         {"50_ValueList54", 1},
    {"51_ValueList57", 1},         {"52_ValueList85", 1},         {"53_ValueList44", 1},
    {"54_ValueList45", 1},         {"55_ValueList46", 1},         {"56_ValueList47", 1},
    {"57_ReverbTypeNames", 5},     {"58_ValueList37", 1},         {"59_ValueList53", 1},
    {"60_ValueList55", 1},         {"61_NoteValueNames", 1},      {"62_RateNoteNames", 1},
    {"63_YourSettingNames", 1},    {"64_OutputSelectNames", 1},   {"65_ValueList58", 2},
    {"66_TargetNamesGT3", 207},    {"67_TargetNamesGT5", 126},    {"68_TargetNamesGT6", 237},
    {"69_SourceNamesGT3", 7},      {"70_SourceNamesGT5", 8},      {"71_SourceNamesGT6", 6},
    {"72_Source2NamesGT3", 8},     {"73_Source2NamesGT5", 9},     {"74_ValueList106", 1},
    {"75_ValueList107", 1},        {"76_ValueList33", 2},
}};

} // namespace

// The text has static storage, so the pointer stays valid and is not to be freed.
const char* UiTableName(int table) {
    return table >= 0 && table < UiTableCount ? kTables[table].name : "";
}

// The fallback of 1 equals the smallest count in the table.
int UiTableMinEntries(int table) {
    return table >= 0 && table < UiTableCount ? kTables[table].minEntries : 1;
}

} // namespace rw
