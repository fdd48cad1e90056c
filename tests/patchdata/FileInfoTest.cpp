/*
 * Checks how a patch's file information becomes record payloads and is read back. The date and
 * text encoders are held to exact bytes, and the readers to those bytes and to damaged ones, which
 * must give date zero or an empty string. The last tests join both sides: FileInfoRecord wraps one
 * value, WriteFileInfo stamps a SysInfo and appends its records, and the readers must find the
 * values again at fixed offsets from each record's start.
 */
#include "patchdata/FileInfo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rw;

namespace {

// Puts the length in front of the encoded text as four bytes, lowest first, the form
// ReadInfoString takes. The length counts encoded bytes, not characters: an é adds four.
std::vector<uint8_t> TextPayload(const std::string& text) {
    const auto enc = EncodeString7Bit(text);
    const auto n = static_cast<uint32_t>(enc.size());
    std::vector<uint8_t> p(4 + enc.size());
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(n >> (8 * k));
    std::copy(enc.begin(), enc.end(), p.begin() + 4);
    return p;
}

} // namespace

TEST(FileInfo, DatePayloads) {
    struct Case {
        InfoDate date;
        std::array<uint8_t, 10> bytes;
    };
    // Five 7-bit digits hold the day and five the fraction in steps of 2^-31, highest digit first.
    // 2 * 16384 + 35 * 128 + 9 = 37257, and a half is 2^30 = 4 * 128^4, hence the 4 that starts
    // the fraction.
    const Case cases[] = {
        {37257.5, {0, 0, 0x02, 0x23, 0x09, 0x04, 0, 0, 0, 0}}, // 1 January 2002 12:00
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0 + 0.75, {0, 0, 0, 0, 1, 0x06, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate7Bit(c.date), c.bytes) << c.date;
        EXPECT_DOUBLE_EQ(ReadInfoDate(c.bytes, 0), c.date) << c.date;
    }
}

TEST(FileInfo, FractionRoundsHalvesToEven) {
    // Fractions exactly half-way between two steps of 2^-31 round to the even step.
    struct Case {
        double steps; // fraction in units of 2^-31
        int64_t expected;
    };
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{1.25, 1}, Case{1.75, 2}}) {
        // Doubles near 40000 lie 2^-37 apart, so quarters of a 2^-31 step are held exactly and 2.5
        // steps is a true tie.
        const double date = 40000.0 + c.steps / 2147483648.0;
        const auto b = EncodeDate7Bit(date);
        int64_t fraction = 0;
        for (int k = 5; k < 10; ++k) fraction = fraction * 128 + b[k];
        EXPECT_EQ(fraction, c.expected) << c.steps;
    }
}

TEST(FileInfo, BadDatePayloadsReadAsDateZero) {
    const std::vector<uint8_t> shortPayload(9, 0x01);
    EXPECT_EQ(ReadInfoDate(shortPayload, 0), 0.0);
    const std::vector<uint8_t> ten(10, 0x01);
    EXPECT_EQ(ReadInfoDate(ten, 1), 0.0);  // only nine bytes from position 1
    EXPECT_EQ(ReadInfoDate(ten, 20), 0.0); // past the end
    // Day 7F 7F 7F 7F 7F overflows a signed 32-bit number.
    const std::vector<uint8_t> overflow{0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadInfoDate(overflow, 0), 0.0);
    // Day 2958466 lies past 31 December 9999.
    const std::vector<uint8_t> tooLate{0, 0x01, 0x34, 0x49, 0x02, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadInfoDate(tooLate, 0), 0.0);
    // 1 * 2097152 + 52 * 16384 + 73 * 128 + 1 = 2958465 is still accepted; one more in the last
    // digit gives the day refused above.
    const std::vector<uint8_t> lastDay{0, 0x01, 0x34, 0x49, 0x01, 0, 0, 0, 0, 0};
    EXPECT_EQ(ReadInfoDate(lastDay, 0), 2958465.0);
}

TEST(FileInfo, TextEncoding) {
    struct Case {
        std::string text;
        std::vector<uint8_t> encoded;
    };
    // The two codes above 7Fh become two zeros and then the code's high and low seven bits: 233 =
    // 1 * 128 + 69h. The last text is split in two literals because the hex escape would otherwise
    // swallow the b.
    const Case cases[] = {
        {"", {}},
        {"Abc 1", {'A', 'b', 'c', ' ', '1'}},
        {"\xC3\xA9", {0x00, 0x00, 0x01, 0x69}},     // é, code 233
        {"\xE2\x82\xAC", {0x00, 0x00, 0x01, 0x00}}, // €, code 80h
        {"a\xE2\x98\x83"
         "b",
         {'a', '?', 'b'}}, // outside the code page
    };
    for (const auto& c : cases) EXPECT_EQ(EncodeString7Bit(c.text), c.encoded) << c.text;
}

TEST(FileInfo, TextRoundTrips) {
    // The 300 characters need the second length byte (300 = 1 * 256 + 44), and ÿ is code 255, the
    // highest an escape may hold.
    for (const std::string& text : std::vector<std::string>{
             "", "Joe", "Caf\xC3\xA9 \xC2\xBB\xC3\xBF\xE2\x80\x9C", std::string(300, 'x')}) {
        const auto payload = TextPayload(text);
        EXPECT_EQ(ReadInfoString(payload, 0), text);
    }
}

TEST(FileInfo, BadTextPayloadsReadAsEmpty) {
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
    };
    // FF FF FF FF is -1 as a signed number. In the fourth case the escape gives 2 * 128 + 0 = 256,
    // one past the highest code.
    const Case cases[] = {
        {"length runs past the end", {5, 0, 0, 0, 'a', 'b'}},
        {"negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"escape cut short", {3, 0, 0, 0, 0x00, 0x01, 0x02}},
        {"escape above 255", {4, 0, 0, 0, 0x00, 0x00, 0x02, 0x00}},
        {"no length", {1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadInfoString(c.payload, 0), "") << c.name;
}

TEST(FileInfo, TextIsTakenByItsLengthEvenPastAnF7) {
    // A length of 5 followed at once by F7h reads five bytes of what follows.
    const std::vector<uint8_t> b{5, 0, 0, 0, 0xF7, 'A', 'B', 'C', 'D'};
    // F7h also closes a record, but inside the counted bytes it is the character ÷.
    EXPECT_EQ(ReadInfoString(b, 0), "\xC3\xB7"
                                    "ABCD");
}

TEST(FileInfo, Records) {
    SysInfo info;
    // The seven header bytes end with the record type, then come the payload and F7h. Empty text
    // is four zero length bytes, so 7 + 4 + 1 = 12; a date makes 7 + 10 + 1 = 18.
    EXPECT_EQ(FileInfoRecord(info, InfoOther),
              (std::vector<uint8_t>{0xF0, 0, 0, 0, 0x1B, 0x12, 4, 0, 0, 0, 0, 0xF7}));
    EXPECT_EQ(FileInfoRecord(info, InfoCreatedOn).size(), 18u);
    info.texts[InfoCreatedBy] = "\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(FileInfoRecord(info, InfoCreatedBy),
              (std::vector<uint8_t>{0xF0, 0, 0, 0,    0x1B, 0x12, 1, 9, 0,    0,   0,
                                    0,    0, 1, 0x69, 't',  0,    0, 1, 0x69, 0xF7}));
}

TEST(FileInfo, WriteFileInfoStampsAndWritesFiveRecords) {
    struct Case {
        bool setCreator;
        InfoDate createdOn;
        const char* createdBy;
    };
    // The creation date and name take the new values only when setCreator is true; the last-saved
    // pair takes them either way.
    for (const Case c : {Case{true, 45000.25, "Ann"}, Case{false, 36000.0, "Old owner"}}) {
        SysInfo info;
        info.dates[InfoCreatedOn] = 36000.0;
        info.texts[InfoCreatedBy] = "Old owner";
        info.texts[InfoOther] = "notes";
        std::vector<uint8_t> out{0x99};
        WriteFileInfo(info, out, c.setCreator, 45000.25, "Ann");
        EXPECT_EQ(info.dates[InfoCreatedOn], c.createdOn);
        EXPECT_EQ(info.texts[InfoCreatedBy], c.createdBy);
        EXPECT_EQ(info.dates[InfoLastSavedOn], 45000.25);
        EXPECT_EQ(info.texts[InfoLastSavedBy], "Ann");
        EXPECT_EQ(info.texts[InfoOther], "notes");

        // Five records in type order, appended after what was there.
        std::size_t p = 1;
        for (int t = 0; t < 5; ++t) {
            const auto r = FileInfoRecord(info, t);
            // Has to end the test on failure, since the comparison below would otherwise read past
            // the end of out.
            ASSERT_LE(p + r.size(), out.size());
            EXPECT_TRUE(std::equal(r.begin(), r.end(), out.begin() + p)) << t;
            EXPECT_EQ(out[p + 6], t);
            if (IsDateRecord(t))
                EXPECT_EQ(ReadInfoDate(out, p + 7), info.dates[t]);
            else
                EXPECT_EQ(ReadInfoString(out, p + 7), info.texts[t]);
            p += r.size();
        }
        EXPECT_EQ(p, out.size());
    }
}

TEST(FileInfo, NeverSetValuesWriteAsDateZeroAndEmptyText) {
    SysInfo info;
    std::vector<uint8_t> out;
    WriteFileInfo(info, out, false, 45000.0, "Ann");
    // The first payload follows 7 header bytes; the second record starts after the first one's 18.
    EXPECT_EQ(ReadInfoDate(out, 7), 0.0);
    EXPECT_EQ(ReadInfoString(out, 18 + 7), "");
}
