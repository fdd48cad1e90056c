/*
 * Checks that ParamAddress turns a patch position into a device address, the base plus the block
 * number times 100h plus the offset in the block.
 */
#include "patchdata/ParamAddress.h"

#include "patchdata/Models.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(ParamAddress, PositionsToAddresses) {
    struct Case {
        int16_t unit, pos;
        int32_t base, expected;
    };
    // GT-5 block 1 starts at 24, so 151 gives 100h + 127 = 17Fh. A position outside the patch or
    // an unknown model gives 0, without the base.
    const Case cases[] = {
        {FormatGT3, 78, 0x0C000000, 0x0C000601}, // block 6 starts at 77
        {FormatGT3, 0, 0x0C000000, 0x0C000000},
        {FormatGT3, 220, 0, 0xC00}, // the name, block 12
        {FormatGT3, 373, 0, 0x160F},
        {FormatGT3, 374, 0x0C000000, 0},
        {FormatGT6, 322, 0, 0x1100},
        {FormatGT6, 334, 0, 0x1200},
        {FormatGT6, 216, 0, 0x57B}, // the last byte of the 124-byte block 5
        {FormatGT6, 393, 0x0B000000, 0x0B00160B},
        {FormatGT6, 394, 0x0B000000, 0},
        {FormatGT5, 23, 0, 0x17},
        {FormatGT5, 24, 0, 0x100},
        {FormatGT5, 151, 0, 0x17F},
        {FormatGT5, 353, 0x0B000000, 0x0B00050B},
        {FormatGT5, 360, 0, 0x512},
        {FormatGT3, -1, 0x0C000000, 0},
        {0, 10, 0x0B000000, 0},
        {4, 10, 0x0B000000, 0},
    };
    for (const Case c : cases)
        EXPECT_EQ(ParamAddress(c.pos, c.base, c.unit), c.expected) << c.unit << " " << c.pos;
}
