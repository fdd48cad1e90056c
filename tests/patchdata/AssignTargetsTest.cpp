/*
 * Checks how an assign target's number turns into a patch position, a block number and a short
 * block text. The cases sit mostly on the edges of ranges, where an offset or a block changes, so
 * a boundary moved by one shows up at once. The functions take the target first and the unit
 * second, while the case tables list the unit first.
 */
#include "patchdata/AssignTargets.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(AssignTargets, TargetToPos) {
    struct Case {
        int unit, target, position;
    };
    // A two-byte parameter takes two positions but one target, so positions run ahead of targets.
    // On GT-3, target 84 is position 84 and 85 is 86; by target 200 the lead has grown to 4. GT-6
    // also has wider jumps, as from target 42 at 44 to 43 at 48. GT-5 targets without a single
    // position give TargetNoByte or TargetTwoValued. An unknown unit gives 0, which is also the
    // real position of target 0 on GT-3 and GT-6, so the result alone cannot tell the two apart.
    const Case cases[] = {
        // GT-3: one target for each two-byte parameter.
        {FormatGT3, 0, 0},
        {FormatGT3, 84, 84},
        {FormatGT3, 85, 86},
        {FormatGT3, 91, 92},
        {FormatGT3, 92, 94},
        {FormatGT3, 136, 138},
        {FormatGT3, 137, 140},
        {FormatGT3, 199, 202},
        {FormatGT3, 200, 204},
        // GT-6, every range boundary.
        {FormatGT6, 0, 0},
        {FormatGT6, 1, 2},
        {FormatGT6, 41, 42},
        {FormatGT6, 42, 44},
        {FormatGT6, 43, 48},
        {FormatGT6, 54, 59},
        {FormatGT6, 55, 61},
        {FormatGT6, 60, 66},
        {FormatGT6, 61, 68},
        {FormatGT6, 75, 82},
        {FormatGT6, 76, 84},
        {FormatGT6, 77, 85},
        {FormatGT6, 78, 86},
        {FormatGT6, 85, 93},
        {FormatGT6, 86, 95},
        {FormatGT6, 105, 114},
        {FormatGT6, 106, 116},
        {FormatGT6, 109, 119},
        {FormatGT6, 110, 121},
        {FormatGT6, 117, 128},
        {FormatGT6, 118, 130},
        {FormatGT6, 123, 135},
        {FormatGT6, 124, 137},
        {FormatGT6, 125, 138},
        {FormatGT6, 126, 144},
        {FormatGT6, 145, 163},
        {FormatGT6, 146, 165},
        {FormatGT6, 198, 217},
        {FormatGT6, 199, 219},
        {FormatGT6, 206, 226},
        {FormatGT6, 207, 228},
        {FormatGT6, 213, 234},
        {FormatGT6, 214, 236},
        {FormatGT6, 225, 247},
        {FormatGT6, 226, 249},
        // GT-5: the table, in-order runs, the sentinels and the open end.
        {FormatGT5, 0, TargetNoByte},
        {FormatGT5, 1, 27},
        {FormatGT5, 4, 30},
        {FormatGT5, 5, TargetNoByte},
        {FormatGT5, 15, 50},
        {FormatGT5, 16, 51},
        {FormatGT5, 17, 52},
        {FormatGT5, 27, 59},
        {FormatGT5, 35, 67},
        {FormatGT5, 49, 96},
        {FormatGT5, 95, 153},
        {FormatGT5, 97, 161},
        {FormatGT5, 101, 166},
        {FormatGT5, 102, TargetTwoValued},
        {FormatGT5, 119, 195},
        {FormatGT5, 120, TargetNoByte},
        {FormatGT5, 121, 198},
        {FormatGT5, 140, 217},
        // Other models.
        {4, 10, 0},
        {0, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetToPos(c.target, c.unit), c.position) << c.unit << " " << c.target;
}

TEST(AssignTargets, GT5PositionsRiseWithTargets) {
    // Every GT-5 target with a byte of its own maps above the one before it, so no two
    // targets share a position.
    int last = -1;
    for (int t = 0; t <= 200; ++t) {
        const int p = TargetToPosGT5(t);
        // Negative results are the sentinels. Skipping them leaves last as it was, so the next
        // real position is compared across the gap: target 4 gives 30, target 5 gives none, and
        // what follows must still be above 30.
        if (p < 0) continue;
        EXPECT_GT(p, last) << t;
        last = p;
    }
}

TEST(AssignTargets, BlockOfTarget) {
    struct Case {
        int unit, target, block;
    };
    // Targets below zero count as block 0, and the last GT-3 block is open upwards: 198 and 400
    // both give 10. A block can be very small: on GT-5, 17 is in block 2, 18 and 19 in block 3,
    // and 20 already in block 4. An unknown unit gives 0.
    const Case cases[] = {
        {FormatGT3, -5, 0},  {FormatGT3, 25, 0},   {FormatGT3, 26, 1},   {FormatGT3, 174, 6},
        {FormatGT3, 175, 7}, {FormatGT3, 197, 9},  {FormatGT3, 198, 10}, {FormatGT3, 400, 10},
        {FormatGT5, -1, 0},  {FormatGT5, 5, 0},    {FormatGT5, 6, 1},    {FormatGT5, 17, 2},
        {FormatGT5, 18, 3},  {FormatGT5, 19, 3},   {FormatGT5, 20, 4},   {FormatGT5, 37, 6},
        {FormatGT5, 38, 7},  {FormatGT5, 118, 12}, {FormatGT5, 119, 13}, {FormatGT6, 40, 0},
        {FormatGT6, 41, 1},  {FormatGT6, 84, 4},   {FormatGT6, 85, 5},   {FormatGT6, 220, 8},
        {FormatGT6, 221, 9}, {4, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlockOfTarget(c.target, c.unit), c.block) << c.unit << " " << c.target;
}

TEST(AssignTargets, TargetBlockText) {
    struct Case {
        int unit, target;
        const char* text;
    };
    // These texts follow other boundaries than BlockOfTarget, which gives 0 for GT-3 at both -5
    // and 25 while the text has already changed at 2 and 19. The two cannot stand in for each
    // other. GT-3 alone has texts here; past target 203, and for the other units tried, the text
    // is empty.
    const Case cases[] = {
        {FormatGT3, -3, "SFX"},  {FormatGT3, 1, "SFX"},
        {FormatGT3, 2, "AC"},    {FormatGT3, 18, "FB"},
        {FormatGT3, 19, "PIC"},  {FormatGT3, 79, "HR"},
        {FormatGT3, 126, "SEQ"}, {FormatGT3, 127, "2CE"},
        {FormatGT3, 202, "NS"},  {FormatGT3, 203, "FV"},
        {FormatGT3, 204, ""},    {FormatGT5, 10, ""},
        {FormatGT6, 10, ""},     {0, 10, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TargetBlockText(c.target, c.unit), c.text) << c.unit << " " << c.target;
}
