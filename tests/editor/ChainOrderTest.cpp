// The effect chain's slot moves, the short name each block shows and the GT-5's
// switch bits.

#include "editor/ChainOrder.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace rw {
namespace {

// Numbers the model's chain slots 0, 1, 2 and so on before the move, so each value returned names
// the slot that block started in. If moved is given, it takes MoveChainSlot's own answer.
std::vector<int> ChainAfter(int model, int from, int to, bool* moved = nullptr) {
    std::array<uint8_t, 394> work{};
    const ChainSlots c = ChainOf(model);
    std::iota(work.begin() + c.first, work.begin() + c.first + c.count, uint8_t(0));
    const bool m = MoveChainSlot(work, model, from, to);
    if (moved) *moved = m;
    return {work.begin() + c.first, work.begin() + c.first + c.count};
}

// Moving 2 to 5 puts block 2 in slot 5 and shifts blocks 3 to 5 one slot down; moving 5 to 2
// shifts blocks 2 to 4 one slot up.
TEST(ChainOrderTest, ADroppedBlockTakesTheSlotAndTheOthersShift) {
    const struct {
        int model, from, to;
        std::vector<int> chain;
    } cases[] = {
        {FormatGT3, 2, 5, {0, 1, 3, 4, 5, 2, 6, 7, 8, 9, 10, 11}},
        {FormatGT3, 5, 2, {0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
        {FormatGT3, 3, 4, {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11}},
        {FormatGT3, 0, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}},
        {FormatGT5, 14, 0, {14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {FormatGT6, 10, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChainAfter(c.model, c.from, c.to), c.chain) << c.model << " " << c.from;
}

TEST(ChainOrderTest, ADropOnItselfOrOutsideTheChainChangesNothing) {
    // The GT-3 chain has slots 0 to 11, so -1 lies just before it and 12 just past it.
    for (const auto& [from, to] : {std::pair{4, 4}, {-1, 3}, {3, 12}}) {
        // Starts true, so the false expected below has to come from the call.
        bool moved = true;
        EXPECT_EQ(ChainAfter(FormatGT3, from, to, &moved),
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        EXPECT_FALSE(moved) << from << " " << to;
    }
}

TEST(ChainOrderTest, ShortNamesFollowTheTypeOfTypedBlocks) {
    std::array<uint8_t, 394> work{};
    work[1] = 3;   // GT-3 SFX type
    work[37] = 1;  // GT-3 wah type
    work[183] = 1; // GT-5 tremolo/pan type
    work[95] = 12; // GT-6 FX2 type
    // A typed block's entry moves with its type byte: GT-3 id 0 with type 3 gives entry 3, and
    // GT-6 id 5 with FX2 type 12 gives 27, which is 15 + 12.
    const struct {
        int model, id, entry;
    } cases[] = {
        {FormatGT3, 0, 3},   {FormatGT3, 2, 9},   {FormatGT3, 4, 11},  {FormatGT3, 6, 13},
        {FormatGT3, 11, 29}, {FormatGT3, 12, 30}, {FormatGT5, 11, 24}, {FormatGT5, 14, 27},
        {FormatGT5, 15, 28}, {FormatGT6, 5, 27},  {FormatGT6, 10, 35}, {FormatGT6, 200, 36},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FxShortNameEntry(uint8_t(c.id), work, c.model), c.entry)
            << c.model << " id " << c.id;
}

TEST(ChainOrderTest, GT5SwitchBits) {
    std::array<uint8_t, 353> work{};
    // Four ids share a byte, counting back from byte 3: bit 3 of byte 2 is id 4 + 3 = 7, and bit 1
    // of byte 0 is id 12 + 1 = 13.
    work[3] = 0x05; // ids 0 and 2
    work[2] = 0x08; // id 7
    work[0] = 0x02; // id 13
    std::vector<int> on;
    for (int id = 0; id <= 15; ++id)
        if (GT5BlockOn(work, id)) on.push_back(id);
    // Ids 14 and 15 count as on although no bit is set for them.
    EXPECT_EQ(on, (std::vector<int>{0, 2, 7, 13, 14, 15}));
}

} // namespace
} // namespace rw
