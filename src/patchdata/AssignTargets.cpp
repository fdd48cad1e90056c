/*
 * Turns a unit's assign target number into the patch position it controls, and from there into a
 * format code, a block index or a short name. Target numbers run without gaps while positions skip
 * some bytes, so the GT-3 and GT-6 add an offset that grows with the target, and the GT-5 looks up
 * a table of runs. TargetFormat builds on TargetToPos; the block and name lookups work on the
 * target number alone. The tables are searched from the front, so their entries must stay in
 * ascending order.
 */
#include "patchdata/AssignTargets.h"

#include "patchdata/ModelData.h"
#include "patchdata/Models.h"

#include <array>

namespace rw {
namespace {

// A run of targets that maps in order onto positions from `position` (or, for the
// negative sentinels, every target of the run to that sentinel).
struct TargetRun {
    // Both ends are included. {21, 25, 54} sends target 23 to 54 + 2 = 56, while {5, 6, -1} gives
    // -1 for 5 and for 6.
    int first, last, position;
};

// The runs join without a gap from 0 to 7FFFh, so only a negative target matches none of them.
constexpr TargetRun kGT5Runs[] = {
    {0, 0, -1},      {1, 4, 27},         {5, 6, -1},     {7, 7, 37},      {8, 8, -1},
    {9, 9, 41},      {10, 10, -1},       {11, 12, 43},   {13, 13, -1},    {14, 14, 48},
    {15, 17, 50},    {18, 18, -1},       {19, 19, 53},   {20, 20, -1},    {21, 25, 54},
    {26, 26, -1},    {27, 35, 59},       {36, 36, -1},   {37, 37, 68},    {38, 38, -1},
    {39, 39, 72},    {40, 40, 75},       {41, 43, 78},   {44, 44, -1},    {45, 45, 84},
    {46, 46, 87},    {47, 47, 91},       {48, 48, 93},   {49, 49, 96},    {50, 52, 100},
    {53, 53, -1},    {54, 58, 103},      {59, 59, -1},   {60, 65, 109},   {66, 66, -1},
    {67, 67, 115},   {68, 68, 118},      {69, 71, 121},  {72, 72, -1},    {73, 74, 126},
    {75, 75, -1},    {76, 77, 129},      {78, 81, 132},  {82, 82, -1},    {83, 85, 137},
    {86, 86, -1},    {87, 89, 140},      {90, 90, -1},   {91, 93, 144},   {94, 94, -1},
    {95, 96, 153},   {97, 99, 161},      {100, 100, -1}, {101, 101, 166}, {102, 102, -2},
    {103, 105, 170}, {106, 107, 175},    {108, 108, -1}, {109, 110, 178}, {111, 111, 182},
    {112, 112, -1},  {113, 115, 185},    {116, 116, -1}, {117, 117, 189}, {118, 119, 194},
    {120, 120, -1},  {121, 0x7FFF, 198},
};

// Upper bounds of each block's target range, in block order; the last block takes the rest.
// The GT-5 loop holds its send and its return level, targets 18 and 19.
constexpr std::array<int, 10> kGT3BlockEnds{25, 35, 47, 53, 66, 76, 174, 182, 189, 197};
// Thirteen ends make fourteen blocks, 0 to 13; targets above 118 fall in block 13.
constexpr std::array<int, 13> kGT5BlockEnds{5, 9, 17, 19, 25, 35, 37, 43, 99, 107, 111, 115, 118};
constexpr std::array<int, 9> kGT6BlockEnds{40, 53, 59, 74, 84, 197, 205, 212, 220};

// Returns the first block whose end isn't below the target. GT-5 target 18 passes the ends 5, 9
// and 17 and stops at 19, giving block 3. A negative target lands in block 0.
template <std::size_t N> int BlockByEnds(const std::array<int, N>& ends, int target) {
    for (std::size_t b = 0; b < N; ++b) {
        if (target <= ends[b]) return static_cast<int>(b);
    }
    return static_cast<int>(N);
}

// last is the highest target bearing this text; the lowest is one above the entry before.
struct BlockText {
    int last;
    const char* text;
};
constexpr BlockText kGT3Texts[] = {
    {1, "SFX"},   {4, "AC"},    {6, "SG"},   {9, "AFB"},  {18, "FB"},   {21, "PIC"}, {25, "TR"},
    {31, "CS"},   {35, "LM"},   {39, "WAH"}, {47, "AW"},  {53, "OD"},   {63, "PRE"}, {66, "SP"},
    {76, "EQ"},   {78, "MOD"},  {94, "HR"},  {100, "FL"}, {108, "PH"},  {117, "AR"}, {126, "SEQ"},
    {135, "2CE"}, {138, "SDD"}, {146, "HU"}, {150, "VB"}, {167, "SYN"}, {171, "RM"}, {174, "SL"},
    {182, "DD"},  {189, "CE"},  {197, "RV"}, {199, "MS"}, {202, "NS"},  {203, "FV"},
};

} // namespace

// The growing offset leaves out positions 85, 93, 139 and 203: target 84 stays at 84 and 85 goes
// to 86, for example.
int TargetToPosGT3(int target) {
    if (target < 85) return target;
    if (target <= 91) return target + 1;
    if (target <= 136) return target + 2;
    if (target <= 199) return target + 3;
    return target + 4;
}

int TargetToPosGT5(int target) {
    for (const auto& run : kGT5Runs) {
        if (target < run.first || target > run.last) continue;
        return run.position < 0 ? run.position : run.position + (target - run.first);
    }
    return TargetNoByte; // below 0: no target
}

// Each test relies on the ones before it having taken the lower targets, so a new step must go in
// at its place in the order. Positions are skipped wherever the offset grows: target 42 gives 44
// and 43 gives 48, so 45 to 47 have no target.
int TargetToPosGT6(int target) {
    if (target <= 0) return target;
    if (target <= 41) return target + 1;
    if (target == 42) return 44;
    if (target <= 54) return target + 5;
    if (target <= 60) return target + 6;
    if (target <= 75) return target + 7;
    // 76 and 77 are the EQ's last two targets, as their neighbours are.
    if (target <= 85) return target + 8;
    if (target <= 105) return target + 9;
    if (target <= 109) return target + 10;
    if (target <= 117) return target + 11;
    if (target <= 123) return target + 12;
    if (target <= 125) return target + 13;
    // The offset grows by five here: target 125 gives 138 and 126 gives 144.
    if (target <= 145) return target + 18;
    if (target <= 198) return target + 19;
    if (target <= 206) return target + 20;
    if (target <= 213) return target + 21;
    if (target <= 225) return target + 22;
    return target + 23;
}

int TargetToPos(int target, int unit) {
    switch (unit) {
    case FormatGT3:
        return TargetToPosGT3(target);
    case FormatGT5:
        return TargetToPosGT5(target);
    case FormatGT6:
        return TargetToPosGT6(target);
    default:
        return 0;
    }
}

std::optional<int> TargetFormat(int target, int unit) {
    // Tested first because TargetToPos also answers 0 for an unknown model, which would otherwise
    // be read as position 0.
    if (!IsKnownModel(unit)) return 0;
    const auto formats = ModelData().ParamFormat(unit);
    const int pos = TargetToPos(target, unit);
    // The lower test catches the GT-5's -1 and -2, which would be invalid indexes; the upper one
    // catches target numbers too large for the table.
    if (pos < 0 || pos >= static_cast<int>(formats.size())) return std::nullopt;
    return formats[pos];
}

int BlockOfTarget(int target, int unit) {
    switch (unit) {
    case FormatGT3:
        return BlockByEnds(kGT3BlockEnds, target);
    case FormatGT5:
        return BlockByEnds(kGT5BlockEnds, target);
    case FormatGT6:
        return BlockByEnds(kGT6BlockEnds, target);
    default:
        return 0;
    }
}

std::string TargetBlockText(int target, int unit) {
    if (unit != FormatGT3) return {};
    // Target 20 is past FB's 18 and within PIC's 21, so it gives PIC. Targets above 203 match
    // nothing and give an empty string.
    for (const auto& t : kGT3Texts) {
        if (target <= t.last) return t.text;
    }
    return {};
}

} // namespace rw
