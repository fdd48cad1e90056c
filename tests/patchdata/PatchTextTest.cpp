/*
 * Checks the text listing of a patch, from single lines to a whole listing held against a stored
 * file. The tests start from one plain GT-3 patch, change a few bytes and look at the lines
 * WritePatchText makes from them. Names come from the model tables, which the fixture loads once
 * for the suite. The helpers behind the listing are tested directly too: the line layout, the
 * chain's block names, a target's format, and the search for the controller that targets a block.
 */
#include "patchdata/PatchText.h"

#include "patchdata/AssignTargets.h"

#include "ModelFixture.h"
#include "patchdata/Cp1252.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace rw;

namespace {

class PatchTextTest : public ::testing::Test {
  protected:
    // Once is enough, as these tests only read the tables.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadFixture()); }

    // A patch whose heading is known: bank 2 and number 1 count from 0 and print as 3-2. The name
    // fills positions 220 to 230; its 7Eh is shown as » and its trailing spaces are dropped.
    // Positions 208 to 219 hold the effect order, here simply 0 to 11.
    static cPatch Gt3Patch() {
        cPatch p;
        p.PatchFormat(FormatGT3);
        p.OriginalPatchFormat(FormatGT3);
        p.Bank(2);
        p.Num(1);
        const std::string name = "Crunch \x7E   ";
        for (int k = 0; k < 11; ++k) p.Data(220 + k, static_cast<uint8_t>(name[k]));
        for (int pos = 208; pos <= 219; ++pos) p.Data(pos, static_cast<uint8_t>(pos - 208));
        return p;
    }

    // The listing is made in code page 1252 and converted here so that tests can compare it with
    // UTF-8 literals.
    std::string Listing(const cPatch& p, const SysInfo& info = {}) const {
        const Bytes bytes = WritePatchText(p, EmptySysData(), info, FormatGT3, formatDate, {});
        return Cp1252ToUtf8(bytes);
    }

    // The lines of a listing, without their CR LF ends.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    InfoDateFormatter formatDate = [](InfoDate d) { return "day " + std::to_string(int(d)); };
};

} // namespace

TEST_F(PatchTextTest, GoldenListingOfAFullPatch) {
    cPatch p = Gt3Patch();
    p.Data(0, 1); // SFX on, type 3: positions 10 to 18
    p.Data(1, 3);
    p.Data(10, 1); // 12 to 16 not in use, 17 and 18 are
    p.Data(26, 0); // CS/LM off and no controller targets it: its switch alone
    p.Data(36, 0); // wah off, but assign 2 targets it: listed whole
    p.Data(37, 1);
    p.Data(77, 1); // MOD type 0 with a 14-bit value at 84/85
    p.Data(78, 0);
    p.Data(79, 1);
    p.Data(84, 1);
    p.Data(85, 2);
    p.Data(178, 1);
    p.Data(208, 2); // the wah first in the order: lower case, as it is off
    p.Data(231, 1); // EXP on, target 40 (wah)
    p.Data(232, 0);
    p.Data(233, 40);
    p.Data(235, 10);
    p.Data(237, 100);
    p.Data(262, 1); // assign 2 on, target 36
    p.Data(264, 36);
    p.Data(279, 0xFF); // assign 3's target unreadable
    SysInfo info;
    info.dates[InfoCreatedOn] = 37257.5;
    info.texts[InfoCreatedBy] = "Ann";
    info.dates[InfoLastSavedOn] = 40000;
    info.texts[InfoOther] = "Two\r\nlines";
    // Compared as raw code page bytes, and with the stored file opened in binary mode, so that
    // line ends and characters above 7Fh count as well.
    const Bytes raw = WritePatchText(p, EmptySysData(), info, FormatGT3, formatDate, {});
    const std::string actual(raw.begin(), raw.end());

    std::ifstream in(std::string(RIGWRIGHT_FIXTURES) + "/listing/gt3_patch.txt", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), {});
    // Keeps the listing just made, so it can be compared with the stored one after a failure.
    if (actual != expected)
        std::ofstream(::testing::TempDir() + "gt3_patch.txt", std::ios::binary) << actual;
    EXPECT_EQ(actual, expected) << "the listing made is in " << ::testing::TempDir()
                                << "gt3_patch.txt";
}

TEST_F(PatchTextTest, SaveWritesTheListing) {
    const cPatch p = Gt3Patch();
    SysInfo info;
    info.texts[InfoOther] = "x";
    // The formatter and the last argument are fixed when the writer is made; a save then supplies
    // the patch, system data, information and model, and must get the same bytes as a direct call.
    const auto writer = PatchTextWriterFor(formatDate, {});
    EXPECT_EQ(writer(p, EmptySysData(), info, FormatGT3),
              WritePatchText(p, EmptySysData(), info, FormatGT3, formatDate, {}));
}

TEST_F(PatchTextTest, FileInformationLines) {
    struct Case {
        const char* what;
        SysInfo info;
        std::vector<std::string>
            lines; // the lines between the name's blank line and the first block
    };
    SysInfo createdOnly;
    createdOnly.dates[InfoCreatedOn] = 5;
    SysInfo creatorWithoutDate;
    creatorWithoutDate.texts[InfoCreatedBy] = "Ann";
    creatorWithoutDate.texts[InfoLastSavedBy] = "Bob";
    SysInfo lonelyLineEnds;
    lonelyLineEnds.texts[InfoOther] = "a\nb\rc\r\n";
    // A name without its date prints nothing, while a date without its name still gets a line. LF,
    // CR and CR LF each end one line of the other information, and a line end after the last line
    // adds no further one. The empty string closing each list is the blank line before the first
    // block.
    const Case cases[] = {
        {"empty", {}, {""}},
        {"a date without its creator", createdOnly, {"Patch created on day 5", ""}},
        {"names without dates", creatorWithoutDate, {""}},
        {"other information line by line",
         lonelyLineEnds,
         {"Patch information :", "a", "b", "c", ""}},
    };
    for (const auto& c : cases) {
        const auto lines = Lines(Listing(Gt3Patch(), c.info));
        // Guards the indexing below, which reaches as far as the block name after the expected
        // lines.
        ASSERT_GT(lines.size(), 4 + c.lines.size()) << c.what;
        EXPECT_EQ(lines[2], "Patch  3-2: Crunch \xC2\xBB") << c.what;
        EXPECT_EQ(lines[3], "") << c.what;
        const std::vector<std::string> between(lines.begin() + 4,
                                               lines.begin() + 4 + c.lines.size());
        EXPECT_EQ(between, c.lines) << c.what;
        EXPECT_EQ(lines[4 + c.lines.size()], "BlockNamesGT3[0]") << c.what;
    }
}

TEST_F(PatchTextTest, ParameterLineLayout) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
    };
    const std::string col32(31, ' ');
    // Two spaces and a name padded to 29 characters put the value in column 32. A name of exactly
    // 29 leaves no gap, and one of 30 moves the value to a line of its own. The é takes two bytes
    // in UTF-8 but counts as one character.
    const Case cases[] = {
        {"ab", {"  ab" + std::string(27, ' ') + "v"}},
        {std::string(18, 'n'), {"  " + std::string(18, 'n') + std::string(11, ' ') + "v"}},
        {std::string(29, 'n'), {"  " + std::string(29, 'n') + "v"}},
        {std::string(30, 'n'), {"  " + std::string(30, 'n'), col32 + "v"}},
        {"\xC3\xA9" + std::string(28, 'n'), {"  \xC3\xA9" + std::string(28, 'n') + "v"}},
    };
    for (const auto& c : cases) {
        const auto lines = Lines(PatchTextParamLine(c.name, "v"));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(PatchTextTest, EveryListingComesToItsEnd) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint8_t>> bytes;
        std::string mustHold;
    };
    // Values that no table can explain must neither stop the listing nor cut it short. A case with
    // no bytes stands for the worst patch, with FFh at every position.
    const Case cases[] = {
        {"SFX type outside its table", {{0, 1}, {1, 9}}, "  Type1"},
        {"MOD type outside its table", {{77, 1}, {78, 12}}, "  Type78"},
        {"an effect-order entry outside the table", {{210, 40}}, " > ? > "},
        {"a pedal target with no format",
         {{231, 1}, {232, 0x7F}, {233, 0x7F}, {235, 3}},
         "  P234                         ?\r\n"},
        {"every byte unreadable", {}, "Assign 8"},
    };
    for (const auto& c : cases) {
        cPatch p = Gt3Patch();
        if (c.bytes.empty())
            for (int pos = 0; pos < 374; ++pos) p.Data(pos, 0xFF);
        for (auto [pos, value] : c.bytes) p.Data(pos, value);
        const std::string text = Listing(p);
        EXPECT_NE(text.find(c.mustHold), std::string::npos) << c.what << "\n" << text;
        // The last block has to be reached, and the listing has to finish with a blank line.
        const std::string end = "Assign 8\r\n";
        ASSERT_NE(text.find(end), std::string::npos) << c.what;
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << c.what;
    }
}

TEST_F(PatchTextTest, UnreadableAssignTargetShowsQuestionMarks) {
    cPatch p = Gt3Patch();
    p.Data(246, 1);
    p.Data(247, 0xFF);
    p.Data(250, 5);
    // With an unreadable target there is no format for the values that belong to it, so they show
    // as question marks in the usual column, even with a 5 stored at 250.
    const auto lines = Lines(Listing(p));
    const auto first = std::find(lines.begin(), lines.end(), "Assign 1");
    ASSERT_NE(first, lines.end());
    const std::string q(28, ' ');
    EXPECT_EQ(first[2], "  P247" + std::string(25, ' ') + "?");
    EXPECT_EQ(first[3], "  P249" + std::string(25, ' ') + "?");
    EXPECT_EQ(first[4], "  P251" + std::string(25, ' ') + "?");
}

TEST_F(PatchTextTest, ChainBlockName) {
    // A block that is on keeps its table name and one that is off gets it in lower case. An entry
    // outside the table or an unknown model gives an empty name.
    EXPECT_EQ(ChainBlockName(3, true, FormatGT3), "BlockNamesGT3[3]");
    EXPECT_EQ(ChainBlockName(3, false, FormatGT3), "blocknamesgt3[3]");
    EXPECT_EQ(ChainBlockName(0, true, FormatGT6), "BlockNamesGT6[0]");
    EXPECT_EQ(ChainBlockName(200, true, FormatGT3), "");
    EXPECT_EQ(ChainBlockName(0, true, 4), "");
}

TEST_F(PatchTextTest, TargetFormat) {
    EXPECT_EQ(TargetFormat(1, FormatGT3), ModelData().ParamFormat(FormatGT3)[1]);
    // A target number isn't always a patch position: GT-5 target 121 takes its format from
    // position 198, and GT-3 target 370 leads to 374, one past the last. Targets without a
    // position have no format, whereas an unknown model gives format 0.
    EXPECT_EQ(TargetFormat(121, FormatGT5), ModelData().ParamFormat(FormatGT5)[198]);
    EXPECT_EQ(TargetFormat(120, FormatGT5), std::nullopt);
    EXPECT_EQ(TargetFormat(102, FormatGT5), std::nullopt);
    EXPECT_EQ(TargetFormat(370, FormatGT3), std::nullopt); // position 374
    EXPECT_EQ(TargetFormat(10, 4), 0);
}

// The result is 0 to 7 for assigns 1 to 8, 9 for the EXP pedal, 10 for CTL, 11 for the GT-6
// pedal's second function and -1 for none.
TEST(AssignOfBlock, WhichControllerTargetsABlock) {
    struct Case {
        const char* what;
        int unit, block;
        std::vector<std::pair<int, uint8_t>> bytes;
        int expected;
    };
    // EXP wins over an assign aimed at the same block, and among assigns the lowest wins: those
    // switched at 278 and 310 are the third and fifth, 16 bytes apart from 246, so the answer is
    // 2. The GT-3 has a whole byte for each switch, the GT-5 single bits in bytes 4, 5 and 7. GT-5
    // assign targets are also 16 apart, which puts the sixth at 214 + 5 * 16 = 294.
    const Case cases[] = {
        {"GT-3 nothing", FormatGT3, 2, {}, -1},
        {"GT-3 assign 1 targets SFX", FormatGT3, 0, {{246, 1}}, 0},
        {"GT-3 assign 1 off", FormatGT3, 0, {}, -1},
        {"GT-3 EXP before assigns", FormatGT3, 2, {{231, 1}, {233, 40}, {246, 1}, {248, 36}}, 9},
        {"GT-3 CTL", FormatGT3, 7, {{238, 1}, {239, 1}, {240, 50}}, 10},
        {"GT-3 first matching assign", FormatGT3, 6, {{278, 1}, {279, 1}, {310, 1}, {311, 1}}, 2},
        {"GT-3 switch must be exactly 1", FormatGT3, 0, {{246, 2}}, -1},
        // GT-5 targets are one byte; the byte after is not read.
        {"GT-5 EXP bit 0", FormatGT5, 2, {{7, 1}, {200, 10}}, 9},
        {"GT-5 CTL bit 1", FormatGT5, 2, {{7, 2}, {206, 12}}, 10},
        {"GT-5 assign 3 bit 2 of 5", FormatGT5, 8, {{5, 4}, {246, 50}}, 2},
        {"GT-5 assign 6 bit 1 of 4", FormatGT5, 8, {{4, 2}, {294, 50}}, 5},
        {"GT-5 nothing", FormatGT5, 8, {{4, 0}, {294, 50}}, -1},
        {"GT-5 the byte after the target is not read",
         FormatGT5,
         8,
         {{5, 1}, {214, 1}, {215, 50}},
         -1},
        {"GT-5 the last block", FormatGT5, 13, {{5, 1}, {214, 120}}, 0},
        {"GT-5 the loop's return level is the loop's", FormatGT5, 3, {{5, 1}, {214, 19}}, 0},
        {"GT-5 and not the OD/DS block's", FormatGT5, 4, {{5, 1}, {214, 19}}, -1},
        {"GT-6 pedal on, block 9", FormatGT6, 9, {{277, 1}}, 9},
        {"GT-6 pedal on, other block", FormatGT6, 1, {{277, 1}}, -1},
        {"GT-6 second function", FormatGT6, 1, {{280, 1}, {283, 41}}, 11},
        {"GT-6 CTL", FormatGT6, 1, {{289, 1}, {292, 45}}, 10},
        {"GT-6 assign 8", FormatGT6, 2, {{382, 1}, {385, 55}}, 7},
        {"unknown model", 4, 0, {{246, 1}}, -1},
    };
    for (const auto& c : cases) {
        cPatch p;
        // The model is set on the patch as well as passed to the call, so the two agree in every
        // case.
        p.PatchFormat(static_cast<int16_t>(c.unit));
        for (auto [pos, value] : c.bytes) p.Data(pos, value);
        EXPECT_EQ(AssignOfBlock(p, c.block, c.unit), c.expected) << c.what;
    }
}
