/*
 * Converts between Windows-1252 bytes and Unicode in both directions. Going from bytes to text and
 * back must lose nothing, including for bytes such as 0x81 that map to the control of the same
 * number. Text the code page cannot hold becomes one question mark per character, not per UTF-8
 * byte.
 */
#include "patchdata/Cp1252.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(Cp1252, EveryByteRoundTrips) {
    std::vector<uint8_t> all(256);
    for (int b = 0; b < 256; ++b) all[b] = static_cast<uint8_t>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, Mapping) {
    struct Case {
        uint8_t byte;
        char32_t code;
    };
    for (const Case c : {Case{0x41, U'A'}, Case{0x80, U'€'}, Case{0x9F, U'Ÿ'}, Case{0x8A, U'Š'},
                         Case{0xBB, U'»'}, Case{0xE9, U'é'}, Case{0x81, 0x81}}) {
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.code) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1252(c.code), c.byte) << int(c.byte);
    }
    EXPECT_EQ(UnicodeToCp1252(0x0100), -1);
    EXPECT_EQ(UnicodeToCp1252(0x80), -1); // a C1 control the code page puts elsewhere
}

TEST(Cp1252, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x98\x83z"), (std::vector<uint8_t>{'a', '?', 'z'}));
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x8E\xB8"), (std::vector<uint8_t>{'?'}));
    EXPECT_EQ(Utf8ToCp1252("\xC3"), (std::vector<uint8_t>{'?'})); // cut short
    // The literal is split because "\xC3A" would be read as one hex escape.
    EXPECT_EQ(Utf8ToCp1252("\xC3"
                           "A"),
              (std::vector<uint8_t>{'?', 'A'})); // bad continuation
}
