/*
 * Pins the wording and byte layout of the conversion report: ConversionErrorText turns error bits
 * into text, one CR LF line per known bit from the lowest up, and AppendReportLine adds text to a
 * byte buffer closed by a zero. The last test joins the two into a report on two patches. Messages
 * are compared literally, so a changed wording has to be changed here too.
 */
#include "conversion/ConversionErrors.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace rw;

namespace {

// Splits at CR LF without keeping it. An empty text gives no lines; a tail without its end fails
// the check and is dropped.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(ConversionErrorText, NoKnownBitGivesTheEmptyText) {
    EXPECT_EQ(ConversionErrorText(0), "");
    // Bit 27, the first above the known bits 0 to 26.
    EXPECT_EQ(ConversionErrorText(0x8000000), "");
    EXPECT_EQ(ConversionErrorText(static_cast<int32_t>(0xF8000000u)), "");
}

TEST(ConversionErrorText, AllBitsGiveTwentySevenLinesInRisingOrder) {
    const auto lines = Lines(ConversionErrorText(0x7FFFFFF));
    // Stops here on a wrong count, as the indexing below needs 27 entries.
    ASSERT_EQ(lines.size(), 27u);
    EXPECT_EQ(lines.front(), "FB/SG and TR together -> only FB/SG selected");
    EXPECT_EQ(lines[5], "One or more assign targets not supported");
    EXPECT_EQ(lines[14], "CS/LM & FB/SG together not supported -> only FB/SG selected");
    EXPECT_EQ(lines.back(), "PAN and SFX together -> only SFX selected");
    // Each line is the text of its single bit, and no two bits share a text.
    for (int bit = 0; bit < 27; ++bit) {
        EXPECT_EQ(ConversionErrorText(1 << bit), lines[static_cast<size_t>(bit)] + "\r\n");
        for (int other = 0; other < bit; ++other) {
            EXPECT_NE(lines[static_cast<size_t>(bit)], lines[static_cast<size_t>(other)]);
        }
    }
    // Bits above the 27 add nothing.
    EXPECT_EQ(ConversionErrorText(-1), ConversionErrorText(0x7FFFFFF));
}

TEST(ConversionErrorText, TwoBitsListTheLowerFirst) {
    // 0x201 is bits 0 and 9.
    EXPECT_EQ(ConversionErrorText(0x201), "FB/SG and TR together -> only FB/SG selected\r\n"
                                          "AC and SFX together -> only SFX selected\r\n");
}

TEST(AppendReportLine, WritesFromTheLastByteAndEndsInOneZeroByte) {
    std::vector<uint8_t> buffer{0};
    AppendReportLine(buffer, "ab");
    // The old zero is overwritten, not kept: 1 byte grows to 5, then to 7 with the empty line's CR
    // LF.
    EXPECT_EQ(buffer, (std::vector<uint8_t>{'a', 'b', '\r', '\n', 0}));
    AppendReportLine(buffer, "");
    EXPECT_EQ(buffer, (std::vector<uint8_t>{'a', 'b', '\r', '\n', '\r', '\n', 0}));
}

TEST(AppendReportLine, OverwritesWhateverTheLastByteHeld) {
    std::vector<uint8_t> buffer{'x', 'y'};
    AppendReportLine(buffer, "z");
    // The 'y' gives way although it is no zero; only its place at the end counts.
    EXPECT_EQ(buffer, (std::vector<uint8_t>{'x', 'z', '\r', '\n', 0}));
}

TEST(AppendReportLine, EmptyBufferStartsAsOneZeroByte) {
    std::vector<uint8_t> buffer;
    AppendReportLine(buffer, "a");
    EXPECT_EQ(buffer, (std::vector<uint8_t>{'a', '\r', '\n', 0}));
}

TEST(AppendReportLine, TextIsWrittenInTheAnsiCodePage) {
    std::vector<uint8_t> buffer{0};
    // Five UTF-8 bytes go in and two come out: 0xBB and, for the euro sign, 0x80 as in
    // Windows-1252.
    AppendReportLine(buffer, "\xC2\xBB\xE2\x82\xAC"); // "»€"
    EXPECT_EQ(buffer, (std::vector<uint8_t>{0xBB, 0x80, '\r', '\n', 0}));
}

TEST(AppendReportLine, ReportBlockOfTwoPatchesInOrder) {
    std::vector<uint8_t> buffer{0};
    // 0x20 is bit 5 alone, 0x5 is bits 0 and 2.
    for (const auto& [number, flags] : {std::pair{"1-1", 0x20}, std::pair{"2-3", 0x5}}) {
        AppendReportLine(buffer, std::string("Patch ") + number);
        AppendReportLine(buffer, "");
        // The text already ends in CR LF, so the one added here makes the blank line above the
        // dashes.
        AppendReportLine(buffer, ConversionErrorText(flags));
        AppendReportLine(buffer, std::string(20, '-'));
    }
    ASSERT_EQ(buffer.back(), 0);
    const std::string text(buffer.begin(), buffer.end() - 1);
    const std::string dashes(20, '-');
    EXPECT_EQ(text, "Patch 1-1\r\n\r\nOne or more assign targets not supported\r\n\r\n" + dashes +
                        "\r\nPatch 2-3\r\n\r\nFB/SG and TR together -> only FB/SG selected\r\n"
                        "Custom OD setting -> Natural OD\r\n\r\n" +
                        dashes + "\r\n");
}
