#pragma once
// The model tables: everything the program knows about the units' parameters,
// read once at start-up from the two data files in the program folder.
// DO356.sys holds numbers (factory preset patches, the display format code and the
// largest value of every patch position); DO356.ui holds 77 string tables.
// The tables live here and only here; callers read them through ModelData().

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rw {

// The string tables of DO356.ui, in file order.
enum UiTable : int {
    BlockNamesGT3,
    BlockNamesGT5,
    BlockNamesGT6,
    FxShortNamesGT3,
    FxShortNamesGT5,
    FxShortNamesGT6,
    ParamNamesGT3,
    ParamNamesGT5,
    ParamNamesGT6,
    SfxTypeNamesGT3,
    FbSgTypeNamesGT5,
    Fx1TypeNamesGT6,
    ModTypeNamesGT3,
    ModTypeNamesGT5,
    Fx2TypeNamesGT6,
    WahTypeNames,
    CsLmTypeNames,
    ValueList124,
    ModTypeLabelsGT3,
    ModTypeLabelsGT5,
    ModTypeLabelsGT6,
    OnOffNames,
    ValueList52,
    OdDsTypeNamesGT3,
    OdDsTypeNamesGT5,
    OdDsTypeNamesGT6,
    WahTypeNamesGT6,
    ValueList36,
    PreampTypeNamesGT3,
    PreampTypeNamesGT5,
    PreampTypeNamesGT6,
    ValueList111,
    ValueList112,
    ValueList39,
    ValueList43,
    ValueList56,
    ValueList31,
    ValueList70,
    ValueList69,
    ValueList81,
    ValueList82,
    HarmonyNames,
    NoteNames,
    ValueList32,
    ValueList34,
    ValueList35,
    ValueList40,
    ValueList41,
    ValueList42,
    ValueList38,
    ValueList54,
    ValueList57,
    ValueList85,
    ValueList44,
    ValueList45,
    ValueList46,
    ValueList47,
    ReverbTypeNames,
    ValueList37,
    ValueList53,
    ValueList55,
    NoteValueNames,
    RateNoteNames,
    YourSettingNames,
    OutputSelectNames,
    ValueList58,
    TargetNamesGT3,
    TargetNamesGT5,
    TargetNamesGT6,
    SourceNamesGT3,
    SourceNamesGT5,
    SourceNamesGT6,
    Source2NamesGT3,
    Source2NamesGT5,
    ValueList106,
    ValueList107,
    ValueList33,
};
constexpr int UiTableCount = 77;

// The file name of each table's readable source ("NN_Name"), for the generator and
// for messages.
const char* UiTableName(int table);

// The fewest entries a table must hold, because some reader indexes that far
// (a parameter name per position, a type name per type value, the fixed source
// names, the twelve note names...). Every table holds at least one entry.
int UiTableMinEntries(int table);

// Layout of DO356.sys: sizes of its twelve arrays (after the 16-bit version).
constexpr int SysReserved1Size = 5361;
constexpr int SysReserved2Size = 7539;
constexpr int SysReserved3Size = 7964;
constexpr int SysFileSize = 230779;
constexpr int16_t ModelFileVersion = 2;

// The factory preset slots of a model: banks first..last, numbers 0..count-1.
struct PresetRange {
    int firstBank;
    int banks;
    int numbers;
    int positions;
    int Size() const { return banks * numbers * positions; }
};
// The preset range of a model code; all zero for another code.
PresetRange PresetSlots(int model);

// The last data position of a model (373, 352, 393); -1 for another code.
int LastPosition(int model);

struct ModelTables {
    std::vector<uint8_t> PresetPatchesGT3, PresetPatchesGT5, PresetPatchesGT6;
    std::array<uint8_t, 374> ParamFormatGT3{};
    std::array<int16_t, 374> ParamMaxGT3{};
    std::array<uint8_t, 353> ParamFormatGT5{};
    std::array<int16_t, 353> ParamMaxGT5{};
    std::array<uint8_t, 394> ParamFormatGT6{};
    std::array<int16_t, 394> ParamMaxGT6{};
    // UTF-8 text, converted from Windows-1252 when read.
    std::array<std::vector<std::string>, UiTableCount> strings;

    const std::vector<std::string>& Strings(int table) const { return strings.at(table); }
    // Entry i of a table, or nothing when the table has no such entry.
    std::optional<std::string> Entry(int table, int64_t i) const;
    // The format and maximum tables of a model; empty for another code.
    std::span<const uint8_t> ParamFormat(int model) const;
    std::span<const int16_t> ParamMax(int model) const;
    const std::vector<uint8_t>& PresetPatches(int model) const;
    // The byte of preset (bank, num, position), bank varying fastest; nothing outside
    // the model's preset slots.
    std::optional<uint8_t> PresetByte(int model, int bank, int num, int position) const;
};

// The program-wide tables: empty until LoadSysFiles succeeds, then unchanged.
const ModelTables& ModelData();

enum class LoadFailure {
    None,
    SysMissing,
    UiMissing,
    SysWrongVersion,
    UiWrongVersion,
    SysDamaged,
    UiDamaged,
};

struct LoadResult {
    LoadFailure failure = LoadFailure::None;
    // The reason line of the failure box ("Unable to open DO356.sys file", ...); empty on success.
    std::string reason;
    explicit operator bool() const { return failure == LoadFailure::None; }
};

// Reads DO356.sys and DO356.ui from folder into the program-wide tables. Only the
// first failing check is reported, and on failure the tables stay as they were.
LoadResult LoadSysFiles(const std::filesystem::path& folder);

// The same checks and reading on the two files' bytes, into tables.
LoadResult ParseSysFiles(std::span<const uint8_t> sys, std::span<const uint8_t> ui,
                         ModelTables& tables);

// Reads one string table at pos (upper bound, then the strings) into table, replacing
// what it held, and moves pos past it. False when it runs past the end of the bytes
// or its upper bound is negative; table is then left unchanged.
bool ReadStringTable(std::span<const uint8_t> bytes, std::size_t& pos,
                     std::vector<std::string>& table);

// The text of the start-up failure box for a reason.
std::string LoadFailureMessage(const std::string& reason);

} // namespace rw
