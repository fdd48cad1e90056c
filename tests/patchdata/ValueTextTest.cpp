/*
 * Checks how a stored number becomes the text shown for it, by format code, position, unit and
 * context. The first tests pass a code directly and try the edges of its range; a later one works
 * out which code a position and unit lead to, and the last two change the context and call the
 * helpers. Expected texts such as "RateNoteNames[2]" name a table and an index, so a wrong table
 * or a shifted index shows in the failure. The fixture has to be loaded before any of this.
 */
#include "patchdata/ValueText.h"

#include <limits>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "patchdata/FormatCodes.h"

using namespace rw;

namespace {

class ValueTextTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test looks into tables that
    // were not loaded.
    void SetUp() override { ASSERT_TRUE(LoadFixture()); }
};

// Code c applied directly (no position), on the GT-3 and the default context.
std::string Code(int c, int32_t v) {
    // With no position the last argument is itself the code; the 3 is the unit of the GT-3.
    return ValueText(v, std::nullopt, 3, c);
}

// Puts both arguments in its text, so a test can see which unit it was called with.
std::string Fake(int target, int unit) {
    return "B" + std::to_string(target) + "/" + std::to_string(unit);
}

} // namespace

TEST_F(ValueTextTest, EveryCodeAtItsBoundaries) {
    struct Case {
        int code;
        int32_t v;
        // A value outside a code's range is expected as the bare number with a question mark, such
        // as "104?", but past the end of a source list the text is empty.
        const char* text;
    };
    // Code 3 is (v - 50) * 2, so 51 gives +2; code 7 is (v + 1) / 10 seconds, so 14 gives 1.5s;
    // code 23 counts 20 ms steps up to 90, then 91 to 103 pick note values 0 to 12. In source
    // codes 95 to 97, 104 and 105 the controllers follow the n names of the list: CC#1 at n, CC#64
    // at n + 31, CC#95 at n + 62. Code 95 has seven names, hence 7, 38 and 69. The two int32_t
    // extremes must come back as they are, not overflow in the arithmetic.
    const Case cases[] = {
        {0, 5, "5"},
        {0, -3, "-3"},
        {1, 24, "0"},
        {1, 25, "+1"},
        {1, 20, "-4"},
        {2, 50, "0"},
        {2, 0, "-50"},
        {2, 100, "+50"},
        {3, 0, "-100"},
        {3, 50, "0"},
        {3, 51, "+2"},
        {4, 5, "-5"},
        {4, 0, "0"},
        {5, 0, "1"},
        {6, 20, "0dB"},
        {6, 0, "-20dB"},
        {6, 40, "+20dB"},
        {68, 21, "+1dB"},
        {71, 19, "-1dB"},
        {74, 20, "0dB"},
        {75, 30, "+10dB"},
        {7, 0, "0.1s"},
        {7, 99, "10.0s"},
        {7, 14, "1.5s"},
        {8, 50, "50%"},
        {9, 50, "100%"},
        {10, 300, "300ms"},
        {11, 0, "0.0ms"},
        {11, 1, "0.5ms"},
        {11, 3, "1.5ms"},
        {12, 0, "40"},
        {12, 210, "250"},
        {13, 5, "5"},
        {14, 30, "31"},
        {14, 31, "33"},
        {24, 0, "1"},
        {24, 31, "33"},
        {20, 100, "100"},
        {20, 101, "RateNoteNames[0]"},
        {20, 103, "RateNoteNames[2]"},
        {20, 104, "104?"},
        {21, 300, "300ms"},
        {21, 301, "NoteValueNames[0]"},
        {22, 400, "400ms"},
        {22, 401, "NoteValueNames[0]"},
        {23, 90, "1800ms"},
        {23, 91, "NoteValueNames[0]"},
        {23, 103, "NoteValueNames[12]"},
        {23, 104, "104?"},
        {25, 0, "Center"},
        {25, 5, "5cm"},
        {26, 0, "Decay"},
        {26, 1, "0"},
        {26, 11, "10"},
        {27, 0, "RateNoteNames[0]"},
        {27, 3, "3?"},
        {28, 30, "L70-R30"},
        {28, 0, "L100-R0"},
        {30, 0, "Off"},
        {30, 1, "On"},
        {30, 2, "2?"},
        {30, -1, "-1?"},
        {48, 4, "ReverbTypeNames[4]"},
        {48, 5, "5?"},
        {49, 0, "P1"},
        {50, 29, "Preset 30"},
        {50, 30, "User 1"},
        {51, 0, "Scale 1"},
        {59, 0, "Stop"},
        {59, 1, "Start"},
        {84, 28, "HarmonyNames[28]"},
        {84, 29, "Scale1"},
        {84, 30, "Scale2"},
        {84, -1, "-1?"},
        {95, 6, "SourceNamesGT3[6]"},
        {95, 7, "Midi CC#1"},
        {95, 37, "Midi CC#31"},
        {95, 38, "Midi CC#64"},
        {95, 69, "Midi CC#95"},
        {95, 70, ""},
        {96, 7, "SourceNamesGT5[7]"},
        {96, 8, "Midi CC#1"},
        {96, 38, "Midi CC#31"},
        {96, 39, "Midi CC#64"},
        {96, 70, "Midi CC#95"},
        {96, 71, ""},
        {97, 5, "SourceNamesGT6[5]"},
        {97, 6, "Midi CC#1"},
        {97, 36, "Midi CC#31"},
        {97, 37, "Midi CC#64"},
        {97, 68, "Midi CC#95"},
        {97, 69, ""},
        {104, 7, "Source2NamesGT3[7]"},
        {104, 8, "Midi CC#1"},
        {104, 38, "Midi CC#31"},
        {104, 39, "Midi CC#64"},
        {104, 70, "Midi CC#95"},
        {104, 71, ""},
        {105, 8, "Source2NamesGT5[8]"},
        {105, 9, "Midi CC#1"},
        {105, 39, "Midi CC#31"},
        {105, 40, "Midi CC#64"},
        {105, 71, "Midi CC#95"},
        {105, 72, ""},
        {98, 206, "T206"},
        {98, 207, "207?"},
        {99, 125, "T125"},
        {100, 236, "T236"},
        {101, 3, "P3"},
        {102, 352, "Name352"},
        {103, 10, "P10"},
        {103, 394, "394?"},
        {106, 0, ""},
        {106, 1, "1?"},
        {107, 0, "Only"},
        {108, 5, "SG"},
        {108, 203, "FV"},
        {109, 5, ""},
        {110, 5, ""},
        {800, 0, "1"},
        {800, 30, "31"},
        {800, 31, "64"},
        {800, 62, "95"},
        {5, std::numeric_limits<int32_t>::max(), "2147483647?"},
        {3, std::numeric_limits<int32_t>::min(), "-2147483648?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code(c.code, c.v), c.text) << "code " << c.code << " v " << c.v;
}

// The edges are taken from the table itself, so this tests which table a code uses and where it
// ends. Some codes share one, as 69, 72 and 80 do.
TEST_F(ValueTextTest, ListCodesShowTheirOwnTables) {
    struct Case {
        int code;
        int table;
    };
    const Case cases[] = {
        {30, OnOffNames},         {31, ValueList31},        {32, ValueList32},
        {33, ValueList33},        {34, ValueList34},        {35, ValueList35},
        {36, ValueList36},        {37, ValueList37},        {38, ValueList38},
        {39, ValueList39},        {40, ValueList40},        {41, ValueList41},
        {42, ValueList42},        {43, ValueList43},        {44, ValueList44},
        {45, ValueList45},        {46, ValueList46},        {47, ValueList47},
        {48, ReverbTypeNames},    {52, ValueList52},        {53, ValueList53},
        {54, ValueList54},        {55, ValueList55},        {56, ValueList56},
        {57, ValueList57},        {58, ValueList58},        {69, ValueList69},
        {72, ValueList69},        {80, ValueList69},        {70, ValueList70},
        {73, ValueList70},        {83, ValueList70},        {81, ValueList81},
        {82, ValueList82},        {85, ValueList85},        {86, OdDsTypeNamesGT3},
        {87, OdDsTypeNamesGT5},   {88, OdDsTypeNamesGT6},   {89, PreampTypeNamesGT3},
        {90, PreampTypeNamesGT5}, {91, PreampTypeNamesGT6}, {93, YourSettingNames},
        {94, OutputSelectNames},  {111, ValueList111},      {112, ValueList112},
        {113, WahTypeNamesGT6},   {120, SfxTypeNamesGT3},   {121, CsLmTypeNames},
        {122, WahTypeNames},      {123, ModTypeNamesGT3},   {124, ValueList124},
        {125, ModTypeNamesGT5},   {126, Fx1TypeNamesGT6},   {128, Fx2TypeNamesGT6},
    };
    for (const Case& c : cases) {
        const auto& entries = ModelData().Strings(c.table);
        // For a table of two entries last is 1: value 1 shows the second entry, while 2 and -1
        // come back with a question mark.
        const int last = int(entries.size()) - 1;
        EXPECT_EQ(Code(c.code, last), entries.back()) << c.code;
        EXPECT_EQ(Code(c.code, last + 1), std::to_string(last + 1) + "?") << c.code;
        EXPECT_EQ(Code(c.code, -1), "-1?") << c.code;
    }
}

TEST_F(ValueTextTest, CodesWithoutARuleShowNothing) {
    int defined = 0;
    for (int c = 0; c <= 1000; ++c) {
        if (IsFormatCode(c)) {
            ++defined;
        } else {
            EXPECT_EQ(Code(c, 1), "") << c;
        }
    }
    // The loop can't notice a code that IsFormatCode accepts by mistake, as it would just skip the
    // check; the count does.
    EXPECT_EQ(defined, 117);
    // Like code 800, these must jump from controller 31 at value 30 to 64 at value 31, or at least
    // show 64 there.
    for (int c : {812, 816, 824, 832, 836, 848, 860, 864, 872, 880, 884, 896, 912}) {
        EXPECT_EQ(Code(c, 31), "64") << c;
    }
}

TEST_F(ValueTextTest, ChoosingTheCode) {
    struct Case {
        const char* what;
        int32_t v;
        std::optional<int32_t> pos;
        int unit;
        int32_t format;
        const char* text;
        int32_t applied;
    };
    // A position of the unit's model brings its own code and overrides format: GT-3 position 30
    // applies 5, not 99. A position past the model's last is applied as a code itself, so 374 has
    // no rule and shows nothing. Position -30 applies code 30. Unit 4 falls back on format and
    // negates a negative one, whereas without a position -30 stays -30 and shows nothing.
    const Case cases[] = {
        {"a negated code", 1, -30, 5, 0, "On", 30},
        {"an 800-range code", 31, 800, 3, 0, "64", 800},
        {"no position, negative format", 1, std::nullopt, 3, -30, "", -30},
        {"another unit keeps the format", 5, 10, 4, 0, "5", 0},
        {"another unit negates a negative format", 1, 10, 4, -30, "On", 30},
        {"a GT-3 position's own code", 0, 30, 3, 99, "1", 5},
        {"a GT-5 position's own code", 1, 31, 5, 0, "On", 30},
        {"a GT-6 position's own code", 7, 30, 6, 0, "7", 13},
        {"past the last GT-3 position", 1, 374, 3, 0, "", 374},
        {"the last GT-5 position", 65, 352, 5, 0, "65", 0},
        {"past the last GT-5 position", 1, 353, 5, 0, "", 353},
    };
    for (const Case& c : cases) {
        // No row expects -999, so a call that leaves applied unset fails.
        int32_t applied = -999;
        EXPECT_EQ(ValueText(c.v, c.pos, c.unit, c.format, {}, &applied), c.text) << c.what;
        EXPECT_EQ(applied, c.applied) << c.what;
        // The code worked out without a value has to agree with the one ValueText reported.
        EXPECT_EQ(AppliedFormatCode(c.pos, c.unit, c.format), c.applied) << c.what;
    }
}

// The sign turns the plain number of code 13 around but leaves the times of codes 7 and 11 alone,
// where only the separator changes: 99 is still ten seconds.
TEST_F(ValueTextTest, TheContextGivesSignSeparatorAndTargetBlocks) {
    ValueTextContext ctx;
    ctx.valueSign = -1;
    ctx.decimalSeparator = ",";
    ctx.targetBlockText = &Fake;
    EXPECT_EQ(ValueText(5, std::nullopt, 3, 13, ctx), "-5");
    EXPECT_EQ(ValueText(-5, std::nullopt, 3, 13, ctx), "5");
    EXPECT_EQ(ValueText(99, std::nullopt, 3, 7, ctx), "10,0s");
    EXPECT_EQ(ValueText(3, std::nullopt, 3, 11, ctx), "1,5ms");
    // The code, not the unit passed in, decides which unit the callback gets: 108 asks for 3 even
    // when called with 5, 109 asks for 5 and 110 for 6.
    EXPECT_EQ(ValueText(12, std::nullopt, 5, 108, ctx), "B12/3");
    EXPECT_EQ(ValueText(12, std::nullopt, 3, 109, ctx), "B12/5");
    EXPECT_EQ(ValueText(12, std::nullopt, 3, 110, ctx), "B12/6");
}

TEST_F(ValueTextTest, Helpers) {
    EXPECT_EQ(SourceText(7, 3), "Midi CC#1");
    EXPECT_EQ(SourceText(0, 5), "SourceNamesGT5[0]");
    EXPECT_EQ(SourceText(-1, 3), "");
    EXPECT_EQ(SourceText(1, 4), "");
    EXPECT_EQ(SourceText2(1, 6), "");
    EXPECT_EQ(HarmonyText(0), "HarmonyNames[0]");
    // User scales start at 29, so 57 - 28 gives Scale29.
    EXPECT_EQ(HarmonyText(57), "Scale29");
    // A negative number yields no text at all rather than an empty one.
    EXPECT_FALSE(HarmonyText(-1));

    struct Case {
        int32_t note, offset;
        std::optional<std::string> text;
    };
    // Notes 49 and 50 have fixed words that the offset doesn't touch. For the others the sum of
    // note and offset counts, with 24 as the middle C: a sign tells the side, and each whole
    // octave away adds a mark, so 0 is "-C vv" but 1, only 23 below, is "-Db v". Sums from -12 to
    // -1 and from 60 on show the bare name, as 10 - 15 = -5 gives "G", and -13 has no text.
    const Case notes[] = {
        {24, 0, " C"},   {49, 5, "repeat"}, {50, 0, "end"},         {51, 0, "?"},
        {10, -15, "G"},  {16, 20, "+C ^"},  {0, 0, "-C vv"},        {12, 0, "-C v"},
        {1, 0, "-Db v"}, {13, 0, "-Db"},    {23, 0, "-B"},          {25, 0, "+Db"},
        {35, 0, "+B"},   {47, 0, "+B ^"},   {48, 0, "+C ^^"},       {48, 11, "+B ^^"},
        {48, 12, "C"},   {0, -12, "C"},     {0, -13, std::nullopt},
    };
    for (const Case& c : notes)
        EXPECT_EQ(NoteText(c.note, c.offset), c.text) << c.note << "," << c.offset;
}
