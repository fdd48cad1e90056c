/*
 * Checks how a patch's flat byte array is cut into blocks, and how the record reaches those bytes
 * by flat position (Data) or by block and offset (IData). The model set through PatchFormat picks
 * the layout, so tests that go through a model's blocks or name field set it first. Reads and
 * writes keep different bounds: a read by block may run past the block's end, a write may not.
 */
#include "patchdata/cPatch.h"
#include "patchdata/BlockTables.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

using namespace rw;

namespace {

// Gives each byte its own position modulo 128, so a value read back tells where it came from:
// position 373 holds 117. Positions 128 apart look alike.
cPatch Numbered(int16_t model) {
    cPatch p;
    p.PatchFormat(model);
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>(i & 0x7F));
    return p;
}

} // namespace

TEST(BlockTables, BlocksTileEachModelsBytesWithoutGaps) {
    struct Case {
        int model;
        std::size_t blocks;
        int bytes;
    };
    for (const Case c :
         {Case{FormatGT3, 23, 374}, Case{FormatGT5, 24, 353}, Case{FormatGT6, 23, 394}}) {
        const auto t = BlockTable(c.model);
        ASSERT_EQ(t.size(), c.blocks) << c.model;
        int next = 0;
        // A start must equal the sum of the lengths before it, which rules out gaps and overlaps
        // alike. The final sum is the bytes covered, 353 for the GT5 though the array is longer.
        for (const auto& b : t) {
            EXPECT_EQ(b.start, next) << c.model;
            next += b.length;
        }
        EXPECT_EQ(next, c.bytes) << c.model;
    }
    EXPECT_TRUE(BlockTable(0).empty());
    EXPECT_TRUE(BlockTable(4).empty());
}

TEST(BlockTables, MessageBlocksOfTheGT5DifferFromItsIDataTable) {
    const auto m = MessageBlocks(FormatGT5);
    // The loop below indexes six blocks, so a shorter table has to stop the test here. The lengths
    // add up to 354, one byte more than BlockTable covers for this model.
    ASSERT_EQ(m.size(), 6u);
    const int lengths[] = {24, 128, 48, 128, 14, 12};
    int next = 0;
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(m[k].start, next);
        EXPECT_EQ(m[k].length, lengths[k]);
        next += lengths[k];
    }
    EXPECT_EQ(next, 354);
    EXPECT_EQ(MessageBlocks(FormatGT6).size(), 23u);
    EXPECT_EQ(MessageBlockOf(FormatGT5, 353), 5);
    EXPECT_EQ(MessageBlockOf(FormatGT5, 354), -1);
    EXPECT_EQ(MessageBlockOf(FormatGT3, 246 + 16 * 7), 22);
}

TEST(cPatch, NewRecordIsAllZeroAndHasNoLayout) {
    cPatch p;
    EXPECT_EQ(p.PatchFormat(), 0);
    EXPECT_EQ(p.OriginalPatchFormat(), 0);
    EXPECT_EQ(p.Bank(), 0);
    EXPECT_EQ(p.Num(), 0);
    EXPECT_EQ(p.ErrorFlags(), 0);
    const auto bytes = p.Patch();
    EXPECT_EQ(std::accumulate(bytes.begin(), bytes.end(), 0), 0);
    p.Data(5, 9);
    EXPECT_EQ(p.IData(0, 5), 0); // no model, no blocks
    p.IData(0, 0, 42);
    EXPECT_EQ(p.Data(0), 0);
    EXPECT_EQ(p.Name(), std::string(1, '\0'));
    EXPECT_EQ(p.Number(), "1-1");
}

TEST(cPatch, DataOutsideTheArray) {
    cPatch p;
    EXPECT_THROW(p.Data(-1), std::out_of_range);
    EXPECT_THROW(p.Data(394), std::out_of_range);
    p.Data(394, 1); // ignored
    p.Data(-1, 1);
    p.Data(393, 7);
    EXPECT_EQ(p.Data(393), 7);
}

TEST(cPatch, IDataGet) {
    struct Case {
        int16_t model;
        int block, j;
        int expected; // a flat position, or -1 for 255, -2 for 0
    };
    // Two failures read as two values: 255 for a position outside the array, 0 for a block the
    // model lacks. GT3's block 22 starts at 358, so offset 20 gives 378, past the table's 374
    // bytes but inside the array, and is read.
    const Case cases[] = {
        {FormatGT3, 22, 15, 373}, {FormatGT3, 22, 20, 378}, // no length check
        {FormatGT6, 22, 11, 393}, {FormatGT6, 22, 12, -1},  // past the array
        {FormatGT3, 0, -1, -1},   {FormatGT5, 23, 10, 352}, {FormatGT5, 24, 0, -2},
        {FormatGT3, 23, 0, -2},   {FormatGT6, -1, 0, -2},   {7, 0, 0, -2},
    };
    for (const auto& c : cases) {
        const cPatch p = Numbered(c.model);
        const int want = c.expected == -1 ? 255 : c.expected == -2 ? 0 : (c.expected & 0x7F);
        EXPECT_EQ(p.IData(c.block, c.j), want) << c.model << " " << c.block << " " << c.j;
    }
}

TEST(cPatch, IDataLetNeverSpillsIntoTheNextBlock) {
    struct Case {
        int16_t model;
        int block, j;
        int stored; // flat position, -1 for nothing stored
    };
    // GT3's block 6 starts at 77 and has 101 bytes: offset 100 lands on 177, offset 101 is refused
    // although the array goes on.
    const Case cases[] = {{FormatGT3, 6, 100, 177}, {FormatGT3, 6, 101, -1},
                          {FormatGT3, 6, -1, -1},   {FormatGT5, 23, 10, 352},
                          {FormatGT5, 23, 11, -1},  {FormatGT6, 5, 123, 216},
                          {FormatGT6, 23, 0, -1}};
    for (const auto& c : cases) {
        cPatch p;
        p.PatchFormat(c.model);
        p.IData(c.block, c.j, 0x55);
        const auto bytes = p.Patch();
        // Comparing the whole array also shows a byte written to a wrong place. A stored value of
        // -1 matches no index, so all bytes must still be zero.
        for (int i = 0; i < PatchDataSize; ++i)
            EXPECT_EQ(bytes[i], i == c.stored ? 0x55 : 0) << c.model << " " << c.block << " " << i;
    }
}

TEST(cPatch, GT5PositionPastItsBlocksIsKeptButOnlyDataReachesIt) {
    cPatch p;
    p.PatchFormat(FormatGT5);
    p.Data(353, 0x33);
    EXPECT_EQ(p.Patch()[353], 0x33);
    EXPECT_EQ(p.IData(23, 11), 0x33); // read past the block's end reaches it...
    p.IData(23, 11, 0x44);            // ...but no write through a block does
    EXPECT_EQ(p.Data(353), 0x33);
}

TEST(cPatch, PatchIsACopy) {
    cPatch p;
    auto copy = p.Patch();
    p.Data(3, 9);
    EXPECT_EQ(copy[3], 0);
}

TEST(cPatch, Name) {
    struct Case {
        int16_t model;
        std::string bytes;
        std::string expected;
    };
    // Trailing spaces go, leading ones stay. Bytes 0x7E and 0x7F become the double angle quotes,
    // 0xE9 an accented e, each two bytes long in UTF-8.
    const Case cases[] = {
        {FormatGT3, "LEAD       ", "LEAD"},
        {FormatGT3, "  Hi \x7E\x7F    ", "  Hi \xC2\xBB\xC2\xAB"},
        {FormatGT5, "Crunch Box ", "Crunch Box"},
        {FormatGT6, "Sixteen chars ok", "Sixteen chars ok"},
        {FormatGT6, "            \xE9   ", "            \xC3\xA9"},
        {FormatGT6, "                ", ""},
    };
    for (const auto& c : cases) {
        cPatch p;
        p.PatchFormat(c.model);
        const NameField f = PatchNameField(c.model);
        ASSERT_EQ(static_cast<int>(c.bytes.size()), f.length);
        for (int k = 0; k < f.length; ++k) p.Data(f.start + k, static_cast<uint8_t>(c.bytes[k]));
        EXPECT_EQ(p.Name(), c.expected) << c.model << " '" << c.bytes << "'";
    }
}

TEST(cPatch, Number) {
    struct Case {
        int16_t model, bank, num;
        const char* expected;
    };
    // The GT5 splits its bank by five: bank 7, num 2 gives 7 / 5 + 1 = 2, 7 % 5 + 1 = 3 and 2 + 1
    // = 3. The others show bank + 1 and num + 1. Bank 128 turns all places to 0, even with num 2.
    const Case cases[] = {
        {FormatGT3, 0, 3, "1-4"},   {FormatGT6, 34, 3, "35-4"},  {FormatGT5, 7, 2, "2-3-3"},
        {FormatGT5, 0, 0, "1-1-1"}, {FormatGT5, 19, 4, "4-5-5"}, {FormatGT5, 128, 0, "0-0-0"},
        {FormatGT3, 128, 0, "0-0"}, {FormatGT6, 128, 2, "0-0"},  {0, 84, 3, "85-4"},
    };
    for (const auto& c : cases) {
        cPatch p;
        p.PatchFormat(c.model);
        p.Bank(c.bank);
        p.Num(c.num);
        EXPECT_EQ(p.Number(), c.expected) << c.model << " " << c.bank << " " << c.num;
    }
}
