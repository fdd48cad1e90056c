/*
 * Checks the conversion between QColor and colour numbers whose bytes run blue, green, red from
 * the top, and the text form of those numbers.
 */
#include "controls/WinColour.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(WinColour, BlueIsTheHighByte) {
    struct Case {
        int32_t win;
        QColor qt;
    };
    // 0x502030, for example, is red 0x30, green 0x20 and blue 0x50.
    const Case cases[] = {{0x8080FF, QColor(0xFF, 0x80, 0x80)},
                          {0x502030, QColor(0x30, 0x20, 0x50)},
                          {0xD0C0C0, QColor(0xC0, 0xC0, 0xD0)},
                          {0, Qt::black},
                          {0xFFFFFF, Qt::white}};
    for (const auto& c : cases) {
        EXPECT_EQ(FromWinColour(c.win), c.qt) << std::hex << c.win;
        EXPECT_EQ(ToWinColour(c.qt), c.win) << std::hex << c.win;
    }
}

TEST(WinColour, TextForm) {
    EXPECT_EQ(WinColourText(0), "&H000000&");
    EXPECT_EQ(WinColourText(0xD0C0C0), "&HD0C0C0&");
    // Only the low 24 bits are written, so the sign bits do not show.
    EXPECT_EQ(WinColourText(-1), "&HFFFFFF&");

    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Eight hex digits wrap into the signed range, so FFFFFFFF is -1, while nine are refused. The
    // closing & may be missing.
    const Case cases[] = {
        {"0", 0},
        {"13680832", 0xD0C0C0},
        {"-1", -1},
        {"&HD0C0C0&", 0xD0C0C0},
        {"&hff", 0xFF},
        {" 12 ", 12},
        {"&HFFFFFFFF", -1},
        {"", std::nullopt},
        {"&H", std::nullopt},
        {"red", std::nullopt},
        {"12x", std::nullopt},
        {"&H123456789", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColourText(c.text), c.value) << c.text;
}

} // namespace
} // namespace rw
