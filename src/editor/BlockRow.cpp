/*
 * Answers, from one constant table per model, which page a block button opens and whether it shows
 * on. Both questions go through BlockRow, so an unknown model has an empty row and yields NoPage
 * and off. The index of a block is its place in the table, and the last place is treated as the
 * Assign block.
 */
#include "editor/BlockRow.h"

#include "patchdata/Models.h"

namespace rw {

namespace {

// Pages run on without gaps: a block's page plus its types is the next block's page, as with SFX,
// 0 + 6 = 6 for CS/LM. Adding a type page therefore shifts every page after it.
constexpr BlockInfo GT3Blocks[] = {
    {"SFX", 0, 0, 1, 6},      {"CS/LM", 26, 6, 27, 2},  {"WAH", 36, 8, 37, 2},
    {"OD/DS", 48, 10, -1, 1}, {"PRE", 54, 11, -1, 1},   {"EQ", 67, 12, -1, 1},
    {"MOD", 77, 13, 78, 12},  {"DD", 178, 25, -1, 1},   {"CE", 186, 26, -1, 1},
    {"RVB", 193, 27, -1, 1},  {"Mstr", 204, 28, -1, 1}, {"Assign", -1, 29, -1, 1},
};

// No switch bytes here: the index itself selects the switch bit in BlockIsOn, so reordering rows
// changes which bit a button reads.
constexpr BlockInfo GT5Blocks[] = {
    {"FB/SG", -1, 500, 24, 2}, {"CS/LM", -1, 502, 33, 2}, {"WAH", -1, 504, 42, 2},
    {"Loop", -1, 506, -1, 1},  {"OD/DS", -1, 507, -1, 1}, {"PRE", -1, 508, -1, 1},
    {"SP", -1, 509, -1, 1},    {"EQ", -1, 510, -1, 1},    {"MOD", -1, 511, 81, 10},
    {"DD", -1, 521, -1, 1},    {"CE", -1, 522, -1, 1},    {"TR", -1, 523, -1, 1},
    {"RVB", -1, 524, -1, 1},   {"Mstr", -1, 525, -1, 1},  {"Assign", -1, 526, -1, 1},
};

constexpr BlockInfo GT6Blocks[] = {
    {"FX1", 0, 600, 2, 9},     {"WAH", 42, 609, 44, 3},    {"OD/DS", 59, 612, -1, 1},
    {"PRE", 66, 613, -1, 1},   {"EQ", 82, 614, -1, 1},     {"FX2", 93, 615, 95, 16},
    {"DD", 217, 631, -1, 1},   {"CE", 226, 632, -1, 1},    {"RVB", 234, 633, -1, 1},
    {"Mstr", 243, 634, -1, 1}, {"Assign", -1, 635, -1, 1},
};

uint8_t At(std::span<const uint8_t> data, int i) {
    // A position outside the data reads as 0, so short data shows blocks as off and as their first
    // type.
    return i >= 0 && std::size_t(i) < data.size() ? data[std::size_t(i)] : 0;
}

// Bytes whose being non-zero shows the Assign button on.
bool AssignIsOn(int model, std::span<const uint8_t> data) {
    int first = 0, step = 0;
    switch (model) {
    case FormatGT3:
        if (At(data, 231) || At(data, 238)) return true;
        first = 246, step = 16;
        break;
    case FormatGT5:
        return At(data, 4) || At(data, 5) || At(data, 6) || At(data, 7);
    case FormatGT6:
        if (At(data, 277) || At(data, 280) || At(data, 289)) return true;
        first = 298, step = 12;
        break;
    default:
        return false;
    }
    // Eight switches at a fixed spacing: 246, 262 and on to 358 for the GT-3, 298, 310 and on to
    // 382 for the GT-6.
    for (int k = 0; k < 8; ++k)
        if (At(data, first + step * k)) return true;
    return false;
}

} // namespace

std::span<const BlockInfo> BlockRow(int model) {
    switch (model) {
    case FormatGT3:
        return GT3Blocks;
    case FormatGT5:
        return GT5Blocks;
    case FormatGT6:
        return GT6Blocks;
    default:
        return {};
    }
}

int16_t BlockPage(int model, int i, std::span<const uint8_t> data) {
    const auto row = BlockRow(model);
    if (i < 0 || std::size_t(i) >= row.size()) return NoPage;
    const BlockInfo& b = row[std::size_t(i)];
    if (b.typePos < 0) return b.page;
    // A type byte the block has no page for leads to no page, never to another block's.
    const int type = At(data, b.typePos);
    // For the GT-3's WAH, type byte 1 gives page 8 + 1 = 9, while 2 is past its two types and
    // gives NoPage.
    return type < b.types ? int16_t(b.page + type) : NoPage;
}

bool BlockIsOn(int model, int i, std::span<const uint8_t> data) {
    const auto row = BlockRow(model);
    if (i < 0 || std::size_t(i) >= row.size()) return false;
    // Must come before the tests below, as the Assign block has neither a switch byte nor a GT-5
    // bit.
    if (std::size_t(i) + 1 == row.size()) return AssignIsOn(model, data);
    // Block 5 reads byte 3 - 1 = 2, bit 1.
    if (model == FormatGT5) return At(data, 3 - i / 4) & (1 << (i & 3));
    return At(data, row[std::size_t(i)].switchPos) != 0;
}

} // namespace rw
