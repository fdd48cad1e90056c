/*
 * Checks the byte layouts in which the box colours, the custom colours and the font are stored.
 * The colour and font readers get both bytes built by hand and the output of their own writers, so
 * the layout and the round trip are proved apart. Values that are too short are padded and custom
 * colours that are too long are cut, while a font with one impossible field is dropped whole for
 * the default.
 */
#include "shell/SettingsLayouts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

using namespace rw;

namespace {

// Builds the 48 bytes that carry a font: charset at 0, name at 4 to 35, weight at 36, italic at 40
// and the bits of the float size at 44. A name of 32 characters fills its field and leaves no 0
// byte at its end.
std::vector<uint8_t> FontBytes(const std::string& name, float size, int32_t weight = 400,
                               int32_t charset = 0, int32_t italic = 0) {
    std::vector<uint8_t> b(48, 0);
    auto put = [&](std::size_t at, uint32_t v) {
        // The low byte goes first: a weight of 700 is 0x2BC and becomes BC 02 00 00.
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    put(0, uint32_t(charset));
    std::memcpy(b.data() + 4, name.data(), std::min<std::size_t>(name.size(), 32));
    put(36, uint32_t(weight));
    put(40, uint32_t(italic));
    put(44, std::bit_cast<uint32_t>(size));
    return b;
}

} // namespace

TEST(SettingsLayouts, ColoursReadPaddedAndWrittenIn64Bytes) {
    const PatchBoxColours d = DefaultColours();
    EXPECT_EQ(d.PresetBoxColour, 0x606060u);
    EXPECT_EQ(d.CurrentBoxColour, 0x00A000u);
    EXPECT_EQ(d.DragBoxColour, 0x0000DDu);
    EXPECT_EQ(d.ModifiedMarkerColour, 0x0000FFu);

    const std::vector<uint8_t> written = ColoursValue(d);
    ASSERT_EQ(written.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 4),
              (std::vector<uint8_t>{0x60, 0x60, 0x60, 0x00}));
    // Nine colours of four bytes take 36 bytes; the other 28 are padding.
    EXPECT_TRUE(std::all_of(written.begin() + 36, written.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(ReadColours(written), d);

    // Six bytes: the first colour whole, the second half there, the rest black.
    const std::vector<uint8_t> shortValue = {0x11, 0x22, 0x33, 0x00, 0x44, 0x55};
    // The last two bytes are read as 44 55 00 00, which gives 0x5544.
    const PatchBoxColours c = ReadColours(shortValue);
    EXPECT_EQ(c.PresetBoxColour, 0x332211u);
    EXPECT_EQ(c.PresetTextColour, 0x5544u);
    EXPECT_EQ(c.ModifiedMarkerColour, 0u);
}

TEST(SettingsLayouts, CustomColoursAreExactly64Bytes) {
    EXPECT_TRUE(std::ranges::all_of(DefaultCustomColours(), [](uint8_t b) { return b == 255; }));
    // The padding here is blanks, not the zeros used for the box colours, so bytes 3 to 63 read as
    // 0x20.
    const CustomColourBytes shortValue = ReadCustomColours(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(shortValue[2], 3);
    EXPECT_EQ(shortValue[3], ' ');
    EXPECT_EQ(shortValue[63], ' ');
    std::vector<uint8_t> longValue(80, 9);
    // Byte 63 is the last one kept of the 80. Its own value shows that the front of the value is
    // used.
    longValue[63] = 7;
    const CustomColourBytes cut = ReadCustomColours(longValue);
    EXPECT_EQ(cut[63], 7);
}

TEST(SettingsLayouts, FontFieldsAndRoundTrip) {
    const PatchFont d;
    EXPECT_EQ(d.Name, "Courier New");
    EXPECT_EQ(d.Weight, 400);
    EXPECT_FLOAT_EQ(d.Size, 8);
    EXPECT_FALSE(d.Italic);

    const std::string name32(32, 'N');
    const PatchFont full = ReadFont(FontBytes(name32, 10.5f, 700, 2, -1));
    EXPECT_EQ(full.Name, name32) << "32 characters with no 0 byte behind them";
    EXPECT_FLOAT_EQ(full.Size, 10.5f);
    EXPECT_EQ(full.Weight, 700);
    EXPECT_EQ(full.Charset, 2);
    EXPECT_TRUE(full.Italic);

    // The name is held in UTF-8, where the accented letter takes two bytes; in the stored value it
    // takes one.
    PatchFont f{0, "Caf\xC3\xA9 Mono", 400, true, 9.0f};
    const std::vector<uint8_t> written = FontValue(f);
    ASSERT_EQ(written.size(), 64u);
    EXPECT_EQ(written[4 + 3], 0xE9) << "the name in the code page";
    EXPECT_EQ(ReadFont(written), f);

    // A short value is padded: a name alone is no font (size 0) and gives the default.
    EXPECT_EQ(ReadFont(std::vector<uint8_t>{0, 0, 0, 0, 'A', 'r'}), PatchFont{});
}

TEST(SettingsLayouts, AFontThatCantBeAFontGivesTheDefault) {
    // Each value spoils one field of a font that is otherwise good: the size, the name, the weight
    // or, in the last, the charset. NaN needs a case of its own because it compares false with
    // every limit.
    const std::vector<uint8_t> bad[] = {
        FontBytes("Arial", std::nanf("")),
        FontBytes("Arial", INFINITY),
        FontBytes("Arial", 0),
        FontBytes("Arial", -8),
        FontBytes("Arial", 1e9f),
        FontBytes("", 8),
        FontBytes("Arial", 8, 5000),
        FontBytes("Arial", 8, -1),
        FontBytes("Arial", 8, 400, 300),
    };
    for (const auto& value : bad) EXPECT_EQ(ReadFont(value), PatchFont{});
    // A good value built the same way shows that the others fail for their bad field and not for
    // their layout.
    EXPECT_EQ(ReadFont(FontBytes("Arial", 14)).Name, "Arial");
}
