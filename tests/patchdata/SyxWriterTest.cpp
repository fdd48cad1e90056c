/*
 * Checks the code that turns patches and a SysData image into a stream of data-set messages,
 * comparing bytes exactly with streams put together by the shared builders. The tests climb from
 * one message, through the messages of a patch and the choice of system areas its bytes call for,
 * to a whole image that combines them. Rows of the case tables carry a name that is printed when
 * they fail. Expected ranges are inclusive at both ends, and an empty list of parts means the
 * writer must add nothing.
 */
#include "patchdata/SyxWriter.h"

#include "SyxTestSupport.h"

#include <gtest/gtest.h>

using namespace rw;
using namespace rw::test;

namespace {

// A SysData image with every byte of the given ranges present (their index And 7Fh).
SysDataImage Filled(std::initializer_list<std::pair<int, int>> ranges) {
    // EmptySysData supplies the starting image, so a byte outside the ranges stays absent. The And
    // 7Fh keeps each value below 80h, so that a filled byte can't be taken for the FFh of an
    // absent one: index 2360 becomes 38h.
    SysDataImage s = EmptySysData();
    for (auto [first, last] : ranges)
        for (int i = first; i <= last; ++i) s[i] = static_cast<uint8_t>(i & 0x7F);
    return s;
}

// One expected message: address and the SysData range it carries.
struct Part {
    uint32_t address;
    // Both ends belong to the range, so first equal to last carries one byte, as in {0x01000000,
    // 1, 1}.
    int first, last;
};

// Takes the data from the same image the writer gets, one message per part in list order. The + 1
// turns the inclusive last into an iterator end.
Bytes Expected(const SysDataImage& s, int model, const std::vector<Part>& parts) {
    Bytes out;
    for (const Part& p : parts)
        out =
            Join({out, Msg(model, p.address, Bytes(s.begin() + p.first, s.begin() + p.last + 1))});
    return out;
}

// Lays out count equal parts whose SysData ranges follow each other while a3Step is added to the
// third address byte. Steps(0x01050000, 2, 355, 192, 10) starts with 355 to 546, goes on at
// 0x01050200 with 547 to 738 and ends at 0x01051200 with 2083 to 2274. The addition is plain, so
// with these bases k * a3Step has to stay below 80h to fit a seven-bit address byte.
std::vector<Part> Steps(uint32_t base, int a3Step, int first, int bytes, int count) {
    std::vector<Part> out;
    for (int k = 0; k < count; ++k)
        out.push_back({base + static_cast<uint32_t>(k * a3Step) * 0x100, first + bytes * k,
                       first + bytes * (k + 1) - 1});
    return out;
}

// Keeps the order of the lists, which matters because the streams are compared byte by byte.
std::vector<Part> Concat(std::initializer_list<std::vector<Part>> lists) {
    std::vector<Part> out;
    for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

// Inclusive index ranges that adjoin from 1 to 2360 and leave out index 0. From kScales on, each
// is a whole number of equal units: kScales is 348 bytes, or 29 times 12, and kPhrases 1920, or 10
// times 192.
constexpr std::pair<int, int> kGlobals{1, 6}, kScales{7, 354}, kPhrases{355, 2274},
    kGT5OdDs{2275, 2288}, kGT5Preamp{2289, 2308}, kGT6Preamp{2309, 2335}, kGT6OdDs{2336, 2345},
    kGT6Wah{2346, 2360};

} // namespace

TEST(SyxWriter, WriteDT1ToFileAppendsOneMessage) {
    // Indices 1 to 4 pick four of these six bytes, and 0x90 must pass through unmasked.
    const Bytes data{9, 1, 2, 3, 0x90, 9};
    Bytes file{0x55};
    ASSERT_TRUE(WriteDT1ToFile(0x07050200, data, 1, 4, file, FormatGT3, 0x10));
    EXPECT_EQ(file, Join({{0x55}, Msg(FormatGT3, 0x07050200, {1, 2, 3, 0x90})}));

    // A refused call has to leave the stream as it was, with no half-written message.
    const Bytes before = file;
    EXPECT_FALSE(WriteDT1ToFile(0x07050200, data, 4, 6, file, FormatGT3, 0x10)); // past the end
    EXPECT_FALSE(WriteDT1ToFile(0x07050200, data, 3, 2, file, FormatGT3, 0x10)); // reversed
    EXPECT_FALSE(WriteDT1ToFile(0x07050200, data, 0, 1, file, 0, 0x10));         // no model
    EXPECT_EQ(file, before);
}

// PatchStream gets its base from PatchBase, so comparing with it would not reveal an error in that
// function if the writer relies on it too. The literal first and last addresses pin the result
// separately.
TEST(SyxWriter, PatchMessagesGoToTheSlotAddresses) {
    struct Case {
        const char* name;
        int model, bank, num;
        uint32_t first, last;
    };
    // The slot is bank times patches per bank plus num: 3 * 5 + 2 = 17 on the GT-5, 32 * 4 + 1 =
    // 129 on the GT-3 and 34 * 4 + 3 = 139 on the GT-6. Each further block adds 100h, so a last
    // address 500h above the first means six blocks, and 1600h means twenty-three.
    const Case cases[] = {
        {"GT-5 slot 17", FormatGT5, 3, 2, 0x07110000, 0x07110500},
        {"GT-3 slot 129", FormatGT3, 32, 1, 0x08010000, 0x08011600},
        {"GT-6 temporary patch", FormatGT6, TempBank, 0, 0x0A000000, 0x0A001600},
        {"GT-3 temporary patch", FormatGT3, TempBank, 0, 0x0B000000, 0x0B001600},
        {"GT-6 slot 139", FormatGT6, 34, 3, 0x070B0000, 0x070B1600},
    };
    for (const auto& c : cases) {
        const PatchPtr p = SamplePatch(c.model, c.bank, c.num, 3);
        Bytes file;
        WritePatchMessages(*p, c.model, 0x10, file);
        EXPECT_EQ(file, PatchStream(*p, c.model)) << c.name;
        // Splitting on F0h and F7h works because SamplePatch keeps its data below 80h.
        const auto messages = SplitMessages(file);
        // A wrong count ends the test here, before front() and back() are called on what might be
        // an empty vector.
        ASSERT_EQ(messages.size(), MessageBlocks(c.model).size()) << c.name;
        EXPECT_EQ(AddressOf(messages.front()), c.first) << c.name;
        EXPECT_EQ(AddressOf(messages.back()), c.last) << c.name;
    }
}

TEST(SyxWriter, AreasAPatchNeeds) {
    struct Case {
        const char* name;
        int model;
        std::vector<std::pair<int, uint8_t>> bytes;
        SystemAreas expected;
    };
    const SystemAreas none{};
    // Rows sit on both sides of a limit. GT-3 harmony 28 is the last preset and 29 the first user
    // scale, in byte 83 or 91; user phrases begin at 30. The GT-5 packs switches into one byte: in
    // byte 2, 1 turns on OD/DS, 2 the preamp and 3 both. On the GT-6, OD/DS 15 and 16 need the
    // area but 17 does not, and the wah type picks the byte that counts: 45 for type 0, 56 for
    // type 2, neither for type 1.
    const Case cases[] = {
        {"GT-3 scale by voice 1", FormatGT3, {{77, 1}, {78, 0}, {83, 29}}, {.scales = true}},
        {"GT-3 scale by voice 2", FormatGT3, {{77, 1}, {78, 0}, {91, 40}}, {.scales = true}},
        {"GT-3 preset scales", FormatGT3, {{77, 1}, {78, 0}, {83, 28}, {91, 28}}, none},
        {"GT-3 harmonist off", FormatGT3, {{77, 0}, {78, 0}, {83, 29}}, none},
        {"GT-3 user phrase", FormatGT3, {{77, 1}, {78, 3}, {111, 30}}, {.phrases = true}},
        {"GT-3 preset phrase", FormatGT3, {{77, 1}, {78, 3}, {111, 29}}, none},
        {"GT-5 scale", FormatGT5, {{1, 3}, {81, 0}, {86, 1}}, {.scales = true}},
        {"GT-5 scale by voice 2", FormatGT5, {{1, 1}, {81, 0}, {95, 1}}, {.scales = true}},
        {"GT-5 MOD off", FormatGT5, {{1, 2}, {81, 0}, {86, 1}}, none},
        {"GT-5 preamp", FormatGT5, {{2, 2}, {59, 12}}, {.preamp = true}},
        {"GT-5 preset preamp", FormatGT5, {{2, 2}, {59, 11}}, none},
        {"GT-5 OD/DS", FormatGT5, {{2, 1}, {54, 11}}, {.odDs = true}},
        {"GT-5 both", FormatGT5, {{2, 3}, {54, 11}, {59, 20}}, {.preamp = true, .odDs = true}},
        {"GT-6 scale", FormatGT6, {{93, 1}, {95, 2}, {118, 29}}, {.scales = true}},
        {"GT-6 phrase", FormatGT6, {{93, 1}, {95, 13}, {182, 30}}, {.phrases = true}},
        {"GT-6 preamp", FormatGT6, {{66, 1}, {68, 30}}, {.preamp = true}},
        {"GT-6 preset preamp", FormatGT6, {{66, 1}, {68, 29}}, none},
        {"GT-6 OD/DS 15", FormatGT6, {{59, 1}, {61, 15}}, {.odDs = true}},
        {"GT-6 OD/DS 16", FormatGT6, {{59, 1}, {61, 16}}, {.odDs = true}},
        {"GT-6 OD/DS 17", FormatGT6, {{59, 1}, {61, 17}}, none},
        {"GT-6 wah by type 2", FormatGT6, {{42, 1}, {44, 2}, {56, 5}}, {.wah = true}},
        {"GT-6 wah by type 0", FormatGT6, {{42, 1}, {44, 0}, {45, 5}}, {.wah = true}},
        {"GT-6 wah type 1", FormatGT6, {{42, 1}, {44, 1}, {45, 5}, {56, 5}}, none},
        {"unknown model", 0, {{77, 1}, {83, 29}}, none},
    };
    for (const auto& c : cases) {
        // A new patch for each row, so bytes set by one row can't switch an effect on in the next.
        cPatch p;
        for (auto [pos, value] : c.bytes) p.Data(pos, value);
        EXPECT_EQ(AreasNeeded(p, c.model), c.expected) << c.name;
    }
}

// Globals are written whatever needed says, as long as their bytes are present. Another area takes
// three things: its flag, a model that has it, and every byte of its range present.
TEST(SyxWriter, SystemAreas) {
    const SystemAreas none{};
    const SystemAreas all{true, true, true, true, true};
    struct Case {
        const char* name;
        int model;
        SysDataImage sys;
        SystemAreas needed;
        std::vector<Part> parts;
    };
    // On the GT-6 the globals are two messages, byte 1 and bytes 2 to 5, and a gap drops only the
    // one it falls in. On the GT-3 and GT-5 a single message carries them, so a gap drops them
    // all.
    SysDataImage gt3NoByte3 = Filled({kGlobals});
    gt3NoByte3[3] = SysDataAbsent;
    SysDataImage gt6NoByte1 = Filled({kGlobals});
    gt6NoByte1[1] = SysDataAbsent;
    SysDataImage gt6NoByte4 = Filled({kGlobals});
    gt6NoByte4[4] = SysDataAbsent;
    SysDataImage gt5NoByte6 = Filled({kGlobals});
    gt5NoByte6[6] = SysDataAbsent;
    SysDataImage oneScaleByteMissing = Filled({kScales});
    // Index 200 lies in the 17th of the 29 scale messages, as (200 - 7) / 12 is 16, yet none of
    // the 29 may be written.
    oneScaleByteMissing[200] = SysDataAbsent;
    // Byte 6 stays absent to show that the GT-3 takes five globals and doesn't wait for a sixth.
    SysDataImage gt3FiveGlobals = Filled({{1, 5}});

    // The same scale bytes are cut up by model: 29 messages of 12 bytes on the GT-3 and GT-6, but
    // pieces of 128, 128 and 92 on the GT-5. Addresses depend on the model too, since 0x01050000
    // takes phrases on the GT-3 and preamps on the GT-5. The last row fixes the order of the
    // areas.
    const Case cases[] = {
        {"all-FFh globals GT-3", FormatGT3, EmptySysData(), all, {}},
        {"all-FFh globals GT-5", FormatGT5, EmptySysData(), all, {}},
        {"all-FFh globals GT-6", FormatGT6, EmptySysData(), all, {}},
        {"GT-3 globals", FormatGT3, gt3FiveGlobals, none, {{0x01000000, 1, 5}}},
        {"GT-5 globals", FormatGT5, Filled({kGlobals}), none, {{0x01000000, 1, 6}}},
        {"GT-6 globals",
         FormatGT6,
         Filled({kGlobals}),
         none,
         {{0x01000000, 1, 1}, {0x02000000, 2, 5}}},
        {"GT-3 global byte missing", FormatGT3, gt3NoByte3, none, {}},
        {"GT-5 sixth global missing", FormatGT5, gt5NoByte6, none, {}},
        {"GT-6 first global missing", FormatGT6, gt6NoByte1, none, {{0x02000000, 2, 5}}},
        {"GT-6 fourth global missing", FormatGT6, gt6NoByte4, none, {{0x01000000, 1, 1}}},
        {"GT-3 scales",
         FormatGT3,
         Filled({kScales}),
         {.scales = true},
         Steps(0x01040000, 1, 7, 12, 29)},
        {"GT-6 scales",
         FormatGT6,
         Filled({kScales}),
         {.scales = true},
         Steps(0x02040000, 1, 7, 12, 29)},
        {"GT-5 scales",
         FormatGT5,
         Filled({kScales}),
         {.scales = true},
         {{0x01030000, 7, 134}, {0x01030100, 135, 262}, {0x01030200, 263, 354}}},
        {"scales not needed", FormatGT3, Filled({kScales}), none, {}},
        {"one scale byte missing", FormatGT3, oneScaleByteMissing, {.scales = true}, {}},
        {"GT-3 phrases",
         FormatGT3,
         Filled({kPhrases}),
         {.phrases = true},
         Steps(0x01050000, 2, 355, 192, 10)},
        {"GT-6 phrases",
         FormatGT6,
         Filled({kPhrases}),
         {.phrases = true},
         Steps(0x02050000, 2, 355, 192, 10)},
        {"GT-5 has no phrases", FormatGT5, Filled({kPhrases}), {.phrases = true}, {}},
        {"GT-5 preamp",
         FormatGT5,
         Filled({kGT5Preamp}),
         {.preamp = true},
         Steps(0x01050000, 1, 2289, 10, 2)},
        {"GT-5 OD/DS",
         FormatGT5,
         Filled({kGT5OdDs}),
         {.odDs = true},
         Steps(0x01040000, 1, 2275, 7, 2)},
        {"GT-6 OD/DS without preamp",
         FormatGT6,
         Filled({kGT6OdDs, kGT6Preamp}),
         {.odDs = true},
         Steps(0x02070000, 1, 2336, 5, 2)},
        {"GT-6 preamp",
         FormatGT6,
         Filled({kGT6Preamp}),
         {.preamp = true},
         Steps(0x02060000, 1, 2309, 9, 3)},
        {"GT-6 wah", FormatGT6, Filled({kGT6Wah}), {.wah = true}, Steps(0x02080000, 1, 2346, 5, 3)},
        {"GT-3 has no wah", FormatGT3, Filled({kGT6Wah}), {.wah = true}, {}},
        {"GT-6 everything, in order", FormatGT6,
         Filled({kGlobals, kScales, kPhrases, kGT6Preamp, kGT6OdDs, kGT6Wah}), all,
         Concat({{{0x01000000, 1, 1}, {0x02000000, 2, 5}},
                 Steps(0x02040000, 1, 7, 12, 29),
                 Steps(0x02050000, 2, 355, 192, 10),
                 Steps(0x02060000, 1, 2309, 9, 3),
                 Steps(0x02070000, 1, 2336, 5, 2),
                 Steps(0x02080000, 1, 2346, 5, 3)})},
    };
    for (const auto& c : cases) {
        Bytes file;
        WriteSystemAreas(c.sys, c.needed, c.model, 0x10, file);
        EXPECT_EQ(file, Expected(c.sys, c.model, c.parts)) << c.name;
    }
}

TEST(SyxWriter, ImageHoldsRecordsThenPatchesThenTheAreasAnyPatchNeeds) {
    const PatchPtr plain = SamplePatch(FormatGT3, 0, 0, 1);
    // SamplePatch gave byte 77 the value 78, so the harmonist has to be switched off by hand for
    // this patch to need no area.
    plain->Data(77, 0);
    const PatchPtr harmony = SamplePatch(FormatGT3, 0, 1, 2);
    harmony->Data(77, 1);
    harmony->Data(78, 0);
    harmony->Data(83, 29);
    const SysDataImage sys = Filled({{1, 5}, kScales});
    SysInfo info;
    info.texts[InfoOther] = "x";

    const std::vector<PatchPtr> patches{plain, harmony};
    const Bytes image = BuildSyxImage(patches, sys, info, false, 45000.5, "me", FormatGT3, 0x10);

    // A second SysInfo goes through WriteFileInfo with the same arguments, giving both the
    // expected record bytes and the expected state of info, which BuildSyxImage changes in place.
    SysInfo expectedInfo;
    expectedInfo.texts[InfoOther] = "x";
    Bytes expected;
    WriteFileInfo(expectedInfo, expected, false, 45000.5, "me");
    // The scales are expected once, after both patches, although only the second patch needs them.
    expected = Join({expected, PatchStream(*plain, FormatGT3), PatchStream(*harmony, FormatGT3),
                     Expected(sys, FormatGT3,
                              Concat({{{0x01000000, 1, 5}}, Steps(0x01040000, 1, 7, 12, 29)}))});
    EXPECT_EQ(image, expected);
    EXPECT_EQ(info, expectedInfo);
    // Literal values, because the comparison above would also hold if neither copy had been
    // changed.
    EXPECT_EQ(info.texts[InfoLastSavedBy], "me");
    EXPECT_EQ(info.dates[InfoCreatedOn], 0.0);
}
