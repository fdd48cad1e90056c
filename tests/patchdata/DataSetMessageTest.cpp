/*
 * Builds data set messages and compares them byte by byte. The layout is ten bytes of header and
 * address, the data, a checksum and a closing 0xF7. Arguments that cannot form a valid message
 * give an empty result.
 */
#include "patchdata/DataSetMessage.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(DataSetMessage, ChecksumMakesAddressAndDataSumToAMultipleOf128) {
    const Bytes data{0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    const Bytes m = BuildDataSetMessage(0x10, FormatGT3, 0x07050200, data);
    // Address and data add up to 0x15E, or 350. That leaves 94 modulo 128, so the checksum is 128
    // - 94 = 34, or 0x22.
    const Bytes expected{0xF0, 0x41, 0x10, 0x00, 0x1B, 0x12, 0x07, 0x05, 0x02,
                         0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x22, 0xF7};
    EXPECT_EQ(m, expected);
}

TEST(DataSetMessage, HighBytesAreCarriedAsZeroAndCountZero) {
    const Bytes withHigh{0x80, 0x01, 0xFF};
    const Bytes withZero{0x00, 0x01, 0x00};
    const Bytes a = BuildDataSetMessage(0, FormatGT6, 0x0B000000, withHigh);
    const Bytes b = BuildDataSetMessage(0, FormatGT6, 0x0B000000, withZero);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[10], 0x00);
    EXPECT_EQ(a[12], 0x00);
    // Index 13 follows ten leading bytes and three data bytes. The sum is 12, so the checksum is
    // 0x74.
    EXPECT_EQ(a[13], (0x100 - (0x0B + 0x01)) & 0x7F);
}

TEST(DataSetMessage, ModelBytesAndLength) {
    struct Case {
        int model;
        uint8_t byte;
    };
    for (const Case c : {Case{FormatGT3, 0x1B}, Case{FormatGT5, 0x04}, Case{FormatGT6, 0x46}}) {
        const Bytes m = BuildDataSetMessage(3, c.model, 0x0A000100, Bytes(9, 1));
        ASSERT_EQ(m.size(), DataSetOverhead + 9);
        EXPECT_EQ(m[4], c.byte);
        EXPECT_EQ(m[8], 0x01);
        EXPECT_EQ(m.back(), 0xF7);
    }
}

TEST(DataSetMessage, AddressBytesAreSevenBit) {
    // a2..a4 keep their low seven bits; a1 is the top byte as it stands.
    EXPECT_EQ(SplitAddress(0x07FF80FF), (std::array<uint8_t, 4>{0x07, 0x7F, 0x00, 0x7F}));
    EXPECT_EQ(SplitAddress(0x0B000000), (std::array<uint8_t, 4>{0x0B, 0x00, 0x00, 0x00}));
}

TEST(DataSetMessage, RefusesWhatWouldBeMalformed) {
    const Bytes data{1};
    EXPECT_TRUE(BuildDataSetMessage(0, 0, 0x0B000000, data).empty());
    EXPECT_TRUE(BuildDataSetMessage(0, 4, 0x0B000000, data).empty());
    EXPECT_TRUE(BuildDataSetMessage(0, FormatGT3, 0x80000000, data).empty());
    EXPECT_TRUE(BuildDataSetMessage(0x80, FormatGT3, 0x0B000000, data).empty());
    // 0x7F is the highest device number and top address byte accepted; 0x80 is refused in either
    // place.
    EXPECT_FALSE(BuildDataSetMessage(0x7F, FormatGT3, 0x7F000000, data).empty());
}
