/*
 * Holds the block layout of each model's patch data as start and length pairs, and finds the
 * message that carries a given position. Within each table the blocks follow one another without
 * gaps, so a changed length moves the starts after it. On the GT-3 and GT-6 one table serves for
 * both blocks and messages; the GT-5 has a second one whose borders needn't fall on block borders.
 */
#include "patchdata/BlockTables.h"

#include "patchdata/Models.h"

#include <array>

namespace rw {
namespace {

// Blocks 15 to 22 are the eight assigns in every model, at equal strides.
template <std::size_t N>
constexpr std::array<PatchBlock, N> WithAssigns(std::array<PatchBlock, 15> head, int assignStart,
                                                int assignLength) {
    // Entries past index 22 stay {0, 0}, so a table with more than 23 blocks must fill them in
    // itself.
    std::array<PatchBlock, N> t{};
    for (int i = 0; i < 15; ++i) t[i] = head[i];
    // On the GT-3, k = 7 gives block 22 at 246 + 7 x 16 = 358, and the patch ends after 374 bytes.
    for (int k = 0; k < 8; ++k) t[15 + k] = {assignStart + assignLength * k, assignLength};
    return t;
}

constexpr auto kGT3 = WithAssigns<23>({{{0, 26},
                                        {26, 10},
                                        {36, 12},
                                        {48, 6},
                                        {54, 13},
                                        {67, 10},
                                        {77, 101},
                                        {178, 8},
                                        {186, 7},
                                        {193, 8},
                                        {201, 7},
                                        {208, 12},
                                        {220, 11},
                                        {231, 7},
                                        {238, 8}}},
                                      246, 16);

// A lambda run at compile time, since the block after the assigns has to be added to the finished
// table.
constexpr auto kGT5 = [] {
    auto t = WithAssigns<24>({{{0, 24},
                               {24, 9},
                               {33, 9},
                               {42, 11},
                               {53, 6},
                               {59, 13},
                               {72, 9},
                               {81, 83},
                               {164, 13},
                               {177, 6},
                               {183, 5},
                               {188, 7},
                               {195, 5},
                               {200, 6},
                               {206, 8}}},
                             214, 16);
    // Starts where the assigns end: 214 + 8 x 16 = 342.
    t[23] = {342, 11};
    return t;
}();

// The twelve-byte assigns run from 298 to 298 + 8 x 12 = 394, the length of the patch.
constexpr auto kGT6 = WithAssigns<23>({{{0, 42},
                                        {42, 17},
                                        {59, 7},
                                        {66, 16},
                                        {82, 11},
                                        {93, 124},
                                        {217, 9},
                                        {226, 8},
                                        {234, 9},
                                        {243, 7},
                                        {250, 11},
                                        {261, 16},
                                        {277, 3},
                                        {280, 9},
                                        {289, 9}}},
                                      298, 12);

// The second message ends at 151, inside block 7 (81 to 163), so that block travels in two
// messages. The last message holds 342 to 353, one byte more than block 23.
constexpr std::array<PatchBlock, 6> kGT5Messages{
    {{0, 24}, {24, 128}, {152, 48}, {200, 128}, {328, 14}, {342, 12}}};

} // namespace

// The spans view constants that last as long as the program, so callers may keep them.
std::span<const PatchBlock> BlockTable(int model) {
    switch (model) {
    case FormatGT3:
        return kGT3;
    case FormatGT5:
        return kGT5;
    case FormatGT6:
        return kGT6;
    default:
        return {};
    }
}

std::span<const PatchBlock> MessageBlocks(int model) {
    return model == FormatGT5 ? std::span<const PatchBlock>(kGT5Messages) : BlockTable(model);
}

int MessageBlockOf(int model, int position) {
    auto blocks = MessageBlocks(model);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        // The end is exclusive: GT-5 position 152 is past message 1 (24 to 151) and belongs to
        // message 2. Negative positions and those past the last block give -1.
        if (position >= blocks[k].start && position < blocks[k].start + blocks[k].length)
            return static_cast<int>(k);
    }
    return -1;
}

} // namespace rw
