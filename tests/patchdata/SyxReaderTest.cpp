/*
 * Checks how ParseSysExBuffer turns a byte buffer into patch records, a system-data image and file
 * information, and what it reports about messages it could not use. The tests build streams from
 * helpers, damage or reorder chosen messages, then compare the result by slot, by content and by
 * counters. Sample patches carry bytes that depend on position and seed, so a block laid in the
 * wrong place or taken from the wrong patch shows as a mismatch. The parser adds to containers the
 * caller owns, so a test starts from empty ones unless it is about records already present.
 */
#include "patchdata/SyxReader.h"

#include "SyxTestSupport.h"

#include <gtest/gtest.h>

using namespace rw;
using namespace rw::test;

namespace {

struct Parsed {
    std::vector<PatchPtr> patches;
    // Has to start as the empty image, because the parser writes only the indexes a message covers
    // and the tests compare the rest with this state.
    SysDataImage sysData = EmptySysData();
    SysInfo sysInfo;
};

Parsed Parse(const Bytes& buffer) {
    Parsed p;
    ParseSysExBuffer(buffer, p.patches, p.sysData, p.sysInfo);
    return p;
}

// Bank, number and model of each record, in collection order.
struct Slot {
    int bank, num, model;
    // The vector comparisons in the checks need this. The model takes part too, so a record on the
    // right slot but of the wrong model fails.
    bool operator==(const Slot&) const = default;
};
std::vector<Slot> Slots(const std::vector<PatchPtr>& patches) {
    std::vector<Slot> out;
    for (const auto& p : patches) out.push_back({p->Bank(), p->Num(), p->PatchFormat()});
    return out;
}

Bytes Block0(int model, uint32_t base, uint8_t fill, std::size_t count = 4) {
    return Msg(model, base, Bytes(count, fill));
}

// Every message block of a patch on the slot, each byte its position plus seed.
Bytes Whole(int model, int bank, int num, int seed) {
    // The seed tells apart two patches for the same slot: seeds 3 and 5 give first bytes 3 and 5.
    return PatchStream(*SamplePatch(model, bank, num, seed), model);
}

// The byte a Whole patch holds at position i.
uint8_t SampleByte(int i, int seed) {
    // The remainder keeps the value within 0 to 7Fh, the range of a MIDI data byte, so no sample
    // byte can look like F0h or F7h. With seed 0x22, position 0 gives 22h and position 94 wraps to
    // 0.
    return static_cast<uint8_t>((i + seed) % 0x80);
}

// The stream with its message k replaced by the given bytes (none: left out).
Bytes Replace(const Bytes& stream, std::size_t k, const Bytes& with) {
    std::vector<Bytes> messages = SplitMessages(stream);
    // k must be below the number of messages, as the index is not checked. An empty replacement
    // stays in the list as a zero-length entry and adds nothing when the parts are joined.
    messages[k] = with;
    Bytes out;
    for (const Bytes& m : messages) out.insert(out.end(), m.begin(), m.end());
    return out;
}

Bytes WithoutF7(Bytes m) {
    // Works on a copy, so the caller's stream stays whole. In a stream of several messages only
    // the last one loses its F7h. m must not be empty.
    m.pop_back();
    return m;
}

} // namespace

// The search includes the start index: from 3 it finds the F7h at 3, from 4 it goes on to 5.
// Without an F7h the result is the last index, here 2, so the byte there has to be looked at to
// know whether the message was closed.
TEST(SyxReader, FindSysExEnd) {
    const Bytes b{0x00, 0xF0, 0x01, 0xF7, 0x02, 0xF7};
    EXPECT_EQ(FindSysExEnd(b, 0), 3u);
    EXPECT_EQ(FindSysExEnd(b, 3), 3u);
    EXPECT_EQ(FindSysExEnd(b, 4), 5u);
    const Bytes none{0xF0, 0x01, 0x02};
    EXPECT_EQ(FindSysExEnd(none, 0), 2u);
}

TEST(SyxReader, BuffersThatHoldNoMessage) {
    const Bytes good = Block0(FormatGT3, 0x07000000, 0x11);
    // Header, address and F7h with neither data nor checksum: one byte short of the twelve that a
    // data-set message without data takes.
    Bytes elevenBytes{0xF0, 0x41, 0x10, 0x00, 0x1B, 0x12, 0x07, 0x00, 0x00, 0x00, 0xF7};
    struct Case {
        const char* name;
        Bytes buffer;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0xF0}},
        {"no F0h", {0x41, 0x00, 0x12, 0xF7, 0x07, 0x00}},
        {"F0h in the last byte", {0x00, 0x01, 0xF0}},
        {"eleven bytes from F0h to F7h", elevenBytes},
        {"file ends inside the message", WithoutF7(good)},
        {"unknown model byte",
         [&] {
             Bytes m = good;
             // Offset 4 is the model byte and offset 5 the command, so this case and the next each
             // change one header field and leave the rest of the message as it was.
             m[4] = 0x05;
             return m;
         }()},
        {"not a data-set command",
         [&] {
             Bytes m = good;
             m[5] = 0x11;
             return m;
         }()},
        {"a4 not zero", Msg(FormatGT3, 0x07000001, Bytes(4, 1))},
        {"edit buffer GT-3", Block0(FormatGT3, 0x0C000000, 1)},
        {"edit buffer GT-5", Block0(FormatGT5, 0x0B000000, 1)},
        {"edit buffer GT-6", Block0(FormatGT6, 0x0B000000, 1)},
        {"GT-3 at a1 = 02", Block0(FormatGT3, 0x02000000, 1)},
        {"GT-6 at 01 04 00 00", Block0(FormatGT6, 0x01040000, 1)},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.buffer);
        // All three outputs are checked, since a buffer that gives no patch could still disturb
        // the system image or the file information.
        EXPECT_TRUE(p.patches.empty()) << c.name;
        EXPECT_EQ(p.sysData, EmptySysData()) << c.name;
        EXPECT_EQ(p.sysInfo, SysInfo{}) << c.name;
    }
}

TEST(SyxReader, BytesBeforeAndBetweenMessagesAreSkipped) {
    // The stray bytes include an F7h and a 41h, the byte that follows F0h in a real message;
    // neither may open a message or end one.
    const Bytes b = Join({{0x00, 0x7F, 0xF7, 0x41},
                          Whole(FormatGT3, 0, 0, 0x11),
                          {0x12, 0x00, 0xF7},
                          Whole(FormatGT3, 0, 1, 0x22),
                          {0x55}});
    const Parsed p = Parse(b);
    ASSERT_EQ(Slots(p.patches), (std::vector<Slot>{{0, 0, 3}, {0, 1, 3}}));
    EXPECT_EQ(p.patches[0]->Patch(), SamplePatch(FormatGT3, 0, 0, 0x11)->Patch());
    EXPECT_EQ(p.patches[1]->Patch(), SamplePatch(FormatGT3, 0, 1, 0x22)->Patch());
}

TEST(SyxReader, ChecksumIsTestedForTheGT3AndGT6Only) {
    struct Case {
        int model;
        bool kept;
    };
    for (const Case c : {Case{FormatGT3, false}, Case{FormatGT6, false}, Case{FormatGT5, true}}) {
        const Bytes stream = Whole(c.model, 0, 0, 0x21);
        Bytes m = SplitMessages(stream)[0];
        // Flipping the lowest bit always gives a different value and keeps it below 80h, so the
        // message stays well formed and only its sum is wrong.
        m[m.size() - 2] ^= 0x01; // spoil the checksum
        Parsed p;
        const SyxReadReport report =
            ParseSysExBuffer(Replace(stream, 0, m), p.patches, p.sysData, p.sysInfo);
        // A GT-3 or GT-6 patch that loses a message to its checksum is incomplete.
        EXPECT_EQ(p.patches.size(), c.kept ? 1u : 0u) << c.model;
        // For the GT-5 a wrong sum is not even counted, so its report stays at 0.
        EXPECT_EQ(report.badChecksums, c.kept ? 0 : 1) << c.model;
        EXPECT_EQ(report.incompletePatches, c.kept ? 0 : 1) << c.model;
        if (c.kept) {
            EXPECT_EQ(p.patches[0]->Data(0), SampleByte(0, 0x21));
        }
    }
}

TEST(SyxReader, MissingF7) {
    // Whole patches: a message lost with its F7h costs the patch it belongs to.
    const Bytes first = Whole(FormatGT3, 0, 0, 0x11);
    const Bytes second = Whole(FormatGT3, 0, 1, 0x22);
    const Bytes third = Whole(FormatGT3, 0, 2, 0x33);
    SysInfo info;
    info.texts[InfoOther] = "note";
    // Without its F7h this record runs on into block 0 of the second patch. That patch then lacks
    // a message and is dropped whole, which leaves slot 0-2 alone.
    const Bytes record = FileInfoRecord(info, InfoOther);

    struct Case {
        const char* name;
        Bytes buffer;
        std::vector<Slot> slots;
    };
    // Each GT-3 stream has 23 messages and WithoutF7 touches only the last. In the first case slot
    // 0-0 therefore still delivers 22 blocks, and is dropped for the one it lacks.
    const Case cases[] = {
        // The F0h of the next data-set message ends the broken one; only it is lost.
        {"data-set message", Join({WithoutF7(first), second, third}), {{0, 1, 3}, {0, 2, 3}}},
        {"last data-set message", Join({first, WithoutF7(second)}), {{0, 0, 3}}},
        {"junk after the broken message",
         Join({WithoutF7(first), {0x01, 0x02}, second}),
         {{0, 1, 3}}},
        // A file-information record may hold any byte in its length, so it still runs
        // to the next F7h and swallows the message that follows.
        {"file-information record", Join({WithoutF7(record), second, third}), {{0, 2, 3}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Slots(Parse(c.buffer).patches), c.slots) << c.name;
}

TEST(SyxReader, RecordsAreKeptInSlotOrder) {
    // 1-2 before 1-1, the temporary patch first in the file, a second 1-1 later on.
    const Bytes b = Join({Whole(FormatGT6, TempBank, 0, 0x01), Whole(FormatGT6, 0, 1, 0x02),
                          Whole(FormatGT6, 0, 0, 0x03), Whole(FormatGT6, 1, 0, 0x04),
                          Whole(FormatGT6, 0, 0, 0x05)});
    // TempBank is bank 128, so its patch sorts behind the others although it comes first in the
    // file. The second patch for slot 0-0 becomes a record of its own and does not overwrite the
    // first.
    const Parsed p = Parse(b);
    ASSERT_EQ(Slots(p.patches),
              (std::vector<Slot>{{0, 0, 6}, {0, 0, 6}, {0, 1, 6}, {1, 0, 6}, {128, 0, 6}}));
    // Equal slots keep the order in which they arrived.
    EXPECT_EQ(p.patches[0]->Data(0), SampleByte(0, 0x03));
    EXPECT_EQ(p.patches[1]->Data(0), SampleByte(0, 0x05));
    EXPECT_EQ(p.patches[4]->OriginalPatchFormat(), FormatGT6);
}

TEST(SyxReader, NewRecordsGoAfterRecordsAlreadyPresent) {
    std::vector<PatchPtr> patches{SamplePatch(FormatGT3, 0, 0, 1), SamplePatch(FormatGT3, 2, 0, 1)};
    const PatchPtr before = patches[0];
    SysDataImage sys = EmptySysData();
    SysInfo info;
    // Slot 2-0 comes before 0-0 here, so new records have to be placed by slot; appending them in
    // file order would fail the check.
    const Bytes b = Join({Whole(FormatGT3, 2, 0, 9), Whole(FormatGT3, 0, 0, 9)});
    ParseSysExBuffer(b, patches, sys, info);
    ASSERT_EQ(Slots(patches), (std::vector<Slot>{{0, 0, 3}, {0, 0, 3}, {2, 0, 3}, {2, 0, 3}}));
    // Compares the pointers: the record that was there must remain the same object and stay ahead
    // of the new one with an equal slot.
    EXPECT_EQ(patches[0], before);
    EXPECT_EQ(patches[1]->Data(0), SampleByte(0, 9));
    EXPECT_EQ(patches[3]->Data(0), SampleByte(0, 9));
}

TEST(SyxReader, BlocksOfOneSlotFillOneRecord) {
    const PatchPtr a = SamplePatch(FormatGT3, 0, 0, 5);
    const PatchPtr b = SamplePatch(FormatGT3, 0, 1, 9);
    // System messages and dropped messages between blocks of one slot start no new record.
    Bytes stream = PatchStream(*a, FormatGT3);
    const Bytes global = Msg(FormatGT3, 0x01000000, {1, 2, 3, 4, 5});
    const Bytes dropped = Msg(FormatGT3, 0x0C000000, {1});
    // Block 0 of a GT-3 patch has 26 data bytes, so this is the offset where the message of block
    // 1 begins. A wrong count would split a message.
    const std::size_t afterBlock0 = DataSetOverhead + 26;
    // Both inserts use the same offset, so the later one ends up first: block 0, global, dropped,
    // block 1. The iterator is taken anew each time because an insert may move the storage.
    stream.insert(stream.begin() + afterBlock0, dropped.begin(), dropped.end());
    stream.insert(stream.begin() + afterBlock0, global.begin(), global.end());
    stream = Join({stream, PatchStream(*b, FormatGT3)});

    const Parsed p = Parse(stream);
    ASSERT_EQ(Slots(p.patches), (std::vector<Slot>{{0, 0, 3}, {0, 1, 3}}));
    EXPECT_EQ(p.patches[0]->Patch(), a->Patch());
    EXPECT_EQ(p.patches[1]->Patch(), b->Patch());
    // The global message took effect although it lay inside a patch: its fifth byte lands on index
    // 5.
    EXPECT_EQ(p.sysData[5], 5);
}

// The slot is the same, so only the model separates the two. In a shared record the GT-5 blocks
// would overwrite GT-3 bytes.
TEST(SyxReader, PatchesOfTwoModelsForOneSlotStayApart) {
    const PatchPtr gt3 = SamplePatch(FormatGT3, 0, 0, 3);
    const PatchPtr gt5 = SamplePatch(FormatGT5, 0, 0, 7);
    const Parsed p = Parse(Join({PatchStream(*gt3, FormatGT3), PatchStream(*gt5, FormatGT5)}));
    ASSERT_EQ(Slots(p.patches), (std::vector<Slot>{{0, 0, 3}, {0, 0, 5}}));
    EXPECT_EQ(p.patches[0]->Patch(), gt3->Patch());
    EXPECT_EQ(p.patches[1]->Patch(), gt5->Patch());
}

TEST(SyxReader, BlockFills) {
    Bytes thirty(30);
    // The values 40h to 5Dh are valid data bytes and never zero, so a filled position stands out
    // from the zeros around it.
    for (int k = 0; k < 30; ++k) thirty[k] = static_cast<uint8_t>(0x40 + k);
    struct Case {
        const char* name;
        int model;
        std::size_t block;
        Bytes data;
        int first, last; // positions that take data bytes 0 on
    };
    // n must not exceed 30, the size of the source buffer.
    const auto first = [&](std::size_t n) { return Bytes(thirty.begin(), thirty.begin() + n); };
    const Case cases[] = {
        {"GT-3 block 0", FormatGT3, 0, first(26), 0, 25},
        {"GT-5 block 5 with 12 bytes", FormatGT5, 5, first(12), 342, 353},
        {"GT-5 block 5 with 11 bytes", FormatGT5, 5, first(11), 342, 352},
        {"GT-6 block 22 (last assign)", FormatGT6, 22, first(12), 382, 393},
    };
    for (const auto& c : cases) {
        // A patch of zeros whose one block carries the case's bytes.
        cPatch blank;
        blank.PatchFormat(static_cast<int16_t>(c.model));
        // The block number goes into the a3 byte of the address, so block 22 adds 1600h to the
        // patch base. The other messages stay in the stream because a patch lacking one would not
        // be kept.
        const Bytes stream =
            Replace(PatchStream(blank, c.model), c.block,
                    Msg(c.model, PatchBase(c.model, 0, 0) + static_cast<uint32_t>(c.block) * 0x100,
                        c.data));
        const Parsed p = Parse(stream);
        ASSERT_EQ(p.patches.size(), 1u) << c.name;
        const auto bytes = p.patches[0]->Patch();
        for (int i = 0; i < PatchDataSize; ++i) {
            // Eleven bytes for GT-5 block 5 fill 342 to 352 and leave 353 at 0: a block one byte
            // short still counts as present.
            const uint8_t expected = i >= c.first && i <= c.last ? c.data[i - c.first] : 0;
            ASSERT_EQ(bytes[i], expected) << c.name << " at " << i;
        }
    }
}

TEST(SyxReader, PatchLackingAnyOfItsMessagesIsLeftOut) {
    struct Case {
        const char* name;
        int model;
        Bytes stream; // the patch on slot 0-1 after a whole patch on slot 0-0
        // Counts the messages of stream alone; those of the whole patch ahead of it are added in
        // the check.
        int messages;
    };
    const Bytes gt6 = Whole(FormatGT6, 0, 1, 4);
    const Bytes gt5 = Whole(FormatGT5, 0, 1, 4);
    const Bytes gt3 = Whole(FormatGT3, 0, 1, 4);
    // n must not exceed the number of messages in the stream.
    auto first = [](const Bytes& stream, std::size_t n) {
        const std::vector<Bytes> m = SplitMessages(stream);
        Bytes out;
        for (std::size_t k = 0; k < n; ++k) out.insert(out.end(), m[k].begin(), m[k].end());
        return out;
    };
    // The last two cases carry one block numbered past the end: 6 where the GT-5 has 0 to 5, and
    // 17h, or 23, where the GT-3 has 0 to 22. Such a message fills nothing, yet its slot is
    // reported as an incomplete patch.
    const Case cases[] = {
        {"GT-6 dump cut inside the patch (10 of 23 blocks)", FormatGT6, first(gt6, 10), 10},
        {"GT-3 without its last block", FormatGT3, first(gt3, 22), 22},
        {"GT-5 without its first block", FormatGT5, Replace(gt5, 0, {}), 5},
        {"a GT-5 block past the last only", FormatGT5, Block0(FormatGT5, 0x07010600, 1), 1},
        {"a GT-3 block past the last only", FormatGT3, Block0(FormatGT3, 0x07011700, 1), 1},
    };
    for (const auto& c : cases) {
        Parsed p;
        const Bytes buffer = Join({Whole(c.model, 0, 0, 2), c.stream});
        const SyxReadReport r = ParseSysExBuffer(buffer, p.patches, p.sysData, p.sysInfo);
        ASSERT_EQ(Slots(p.patches), (std::vector<Slot>{{0, 0, c.model}})) << c.name;
        EXPECT_EQ(p.patches[0]->Patch(), SamplePatch(c.model, 0, 0, 2)->Patch()) << c.name;
        EXPECT_EQ(r.wholePatches, 1) << c.name;
        EXPECT_EQ(r.incompletePatches, 1) << c.name;
        // Messages of the incomplete patch count too: the GT-6 case expects 23 + 10 = 33, the GT-5
        // case without its first block 6 + 5 = 11.
        EXPECT_EQ(r.messages, int(MessageBlocks(c.model).size()) + c.messages) << c.name;
        EXPECT_TRUE(r.LeftSomethingOut()) << c.name;
    }
}

TEST(SyxReader, ReportOfWhatWasLeftOut) {
    Bytes otherModel;
    for (Bytes m : SplitMessages(Whole(FormatGT3, 0, 0, 1))) {
        m[4] = 0x05; // a unit of none of the three models
        otherModel = Join({otherModel, m});
    }
    Bytes spoilt;
    for (Bytes m : SplitMessages(Whole(FormatGT6, 0, 0, 1))) {
        m[m.size() - 2] ^= 0x01;
        spoilt = Join({spoilt, m});
    }
    struct Case {
        const char* name;
        Bytes buffer;
        // Values in order: messages, whole patches, incomplete patches, bad checksums, other
        // models. With every checksum wrong the 23 messages still make one incomplete patch, while
        // messages of another model belong to no patch at all.
        SyxReadReport report;
    };
    const Case cases[] = {
        {"no message at all", {'P', 'K', 0x03, 0x04, 0x00}, {}},
        {"whole patches",
         Join({Whole(FormatGT6, 0, 0, 1), Whole(FormatGT6, 0, 1, 1)}),
         {46, 2, 0, 0, 0}},
        {"a unit of another model", otherModel, {23, 0, 0, 0, 23}},
        {"every checksum wrong", spoilt, {23, 0, 1, 23, 0}},
        {"system data alone", Msg(FormatGT3, 0x01000000, {1, 2, 3, 4, 5}), {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Parsed p;
        const SyxReadReport r = ParseSysExBuffer(c.buffer, p.patches, p.sysData, p.sysInfo);
        EXPECT_EQ(r.messages, c.report.messages) << c.name;
        EXPECT_EQ(r.wholePatches, c.report.wholePatches) << c.name;
        EXPECT_EQ(r.incompletePatches, c.report.incompletePatches) << c.name;
        EXPECT_EQ(r.badChecksums, c.report.badChecksums) << c.name;
        EXPECT_EQ(r.otherModels, c.report.otherModels) << c.name;
        // The list started empty, so its size must equal the counter of whole patches.
        EXPECT_EQ(int(p.patches.size()), c.report.wholePatches) << c.name;
    }
}

TEST(SyxReader, SystemMessages) {
    struct Case {
        const char* name;
        int model;
        uint32_t address;
        std::size_t count;
        int first, last; // SysData indexes that take data bytes 0 on
    };
    // The a3 byte picks a part within an area. GT-3 scale 28 starts at 7 + 28 * 12 = 343, and the
    // phrase at a3 = 18 starts at 355 + 18 * 96 = 2083. Data past the end of an area must not
    // spill over: GT-5 scales part 2 starts at 7 + 2 * 128 = 263 and stops at 354, so 36 of its
    // 128 bytes are dropped.
    const Case cases[] = {
        {"GT-3 globals", FormatGT3, 0x01000000, 6, 1, 5},
        {"GT-5 globals", FormatGT5, 0x01000000, 6, 1, 6},
        {"GT-6 one-byte global carrying five", FormatGT6, 0x01000000, 5, 1, 1},
        {"GT-6 globals 2 to 5", FormatGT6, 0x02000000, 4, 2, 5},
        {"GT-3 scale 28", FormatGT3, 0x01041C00, 12, 343, 354},
        {"GT-5 scales part 2", FormatGT5, 0x01030200, 128, 263, 354},
        {"GT-3 phrase at a3 = 18", FormatGT3, 0x01051200, 192, 2083, 2274},
        {"GT-6 phrase at a3 = 1", FormatGT6, 0x02050100, 192, 451, 642},
        {"GT-5 OD/DS part 1", FormatGT5, 0x01040100, 7, 2282, 2288},
        {"GT-5 preamp part 0 short", FormatGT5, 0x01050000, 4, 2289, 2292},
        {"GT-6 preamp part 2", FormatGT6, 0x02060200, 9, 2327, 2335},
        {"GT-6 OD/DS part 1", FormatGT6, 0x02070100, 5, 2341, 2345},
        {"GT-6 wah part 2", FormatGT6, 0x02080200, 5, 2356, 2360},
    };
    for (const auto& c : cases) {
        Bytes data(c.count);
        // The values run from 1 to 70h, so none can equal the FFh expected at untouched indexes.
        for (std::size_t k = 0; k < c.count; ++k) data[k] = static_cast<uint8_t>(k % 0x70 + 1);
        const Parsed p = Parse(Msg(c.model, c.address, data));
        EXPECT_TRUE(p.patches.empty()) << c.name;
        // Walks the whole image, so both spilled and missing bytes show. The short GT-5 preamp
        // message, for one, may change four indexes and no more.
        for (int i = 1; i <= SysDataLast; ++i) {
            const uint8_t expected = i >= c.first && i <= c.last ? data[i - c.first] : 0xFF;
            ASSERT_EQ(p.sysData[i], expected) << c.name << " at " << i;
        }
    }
}

TEST(SyxReader, FileInformationRecords) {
    SysInfo info;
    // Fractions such as .5 and .25 are exact in binary floating point, so the comparison at the
    // end needs no tolerance.
    info.dates[InfoCreatedOn] = 37257.5;
    info.texts[InfoCreatedBy] = "Caf\xC3\xA9";
    info.dates[InfoLastSavedOn] = 40000.25;
    info.texts[InfoLastSavedBy] = "Joe";
    info.texts[InfoOther] = "";
    Bytes b;
    for (int t = 0; t < 5; ++t) b = Join({b, FileInfoRecord(info, t)});
    // The model byte may be any of the three; a type past 4 changes nothing.
    Bytes other = FileInfoRecord(info, InfoOther);
    other[4] = 0x46;
    // Offset 7 is the lowest of the four length bytes. The text was empty, so length 1 and a
    // single x ahead of the F7h make a consistent record.
    other[7] = 1;
    other.insert(other.end() - 1, 'x');
    Bytes badType = FileInfoRecord(info, InfoCreatedBy);
    // Offset 6 holds the record type.
    badType[6] = 5;
    // The altered record comes after the five plain ones, so its text has to replace the empty
    // text read earlier.
    b = Join({b, other, badType});

    info.texts[InfoOther] = "x";
    EXPECT_EQ(Parse(b).sysInfo, info);
}

// Searching for the first F7h would end these records inside their length field, at its first byte
// for 247 characters and at its second for 247 * 256 + 3 = 63235. The patch behind them shows that
// reading resumes at the right place.
TEST(SyxReader, TextRecordWhoseLengthHoldsF7) {
    SysInfo info;
    info.texts[InfoOther] = std::string(247, 'a');                // length bytes F7 00 00 00
    info.texts[InfoCreatedBy] = std::string(0xF7 * 256 + 3, 'b'); // length 03 F7 00 00
    const Bytes b = Join({FileInfoRecord(info, InfoOther), FileInfoRecord(info, InfoCreatedBy),
                          Whole(FormatGT3, 0, 0, 1)});
    const Parsed p = Parse(b);
    EXPECT_EQ(p.sysInfo.texts[InfoOther], info.texts[InfoOther]);
    EXPECT_EQ(p.sysInfo.texts[InfoCreatedBy], info.texts[InfoCreatedBy]);
    EXPECT_EQ(p.patches.size(), 1u);
}

TEST(SyxReader, TextRecordIsTakenByItsLength) {
    // A length of 4 with the F7h right after it takes its own F7h and three bytes of
    // the next message as its text; the next message is still read.
    const Bytes record{0xF0, 0x00, 0x00, 0x00, 0x1B, 0x12, 0x04, 4, 0, 0, 0, 0xF7};
    const Parsed p = Parse(Join({record, Whole(FormatGT3, 0, 0, 1)}));
    // The four bytes are F7h, F0h, 41h and 10h; the two above 7Fh come out as two-byte UTF-8. The
    // literal is split because A is a hex digit and would otherwise be read as part of the escape
    // before it.
    EXPECT_EQ(p.sysInfo.texts[InfoOther], "\xC3\xB7\xC3\xB0"
                                          "A\x10");
    EXPECT_EQ(p.patches.size(), 1u);
}

TEST(SyxReader, MessageOfMoreThan32767DataBytes) {
    // Far longer than its block: that patch is damaged, the next one is read.
    const Bytes huge = Msg(FormatGT3, 0x07000000, Bytes(40000, 0x05));
    Parsed p;
    const SyxReadReport r = ParseSysExBuffer(
        Join({Replace(Whole(FormatGT3, 0, 0, 1), 0, huge), Whole(FormatGT3, 0, 1, 0x22)}),
        p.patches, p.sysData, p.sysInfo);
    ASSERT_EQ(Slots(p.patches), (std::vector<Slot>{{0, 1, 3}}));
    EXPECT_EQ(p.patches[0]->Patch(), SamplePatch(FormatGT3, 0, 1, 0x22)->Patch());
    EXPECT_EQ(r.incompletePatches, 1);
}

TEST(SyxReader, RealTimeBytesInsideAMessageBelongToNoMessage) {
    // A clock, start, continue, stop, active sensing or reset may come between any two
    // bytes of a message, also of a data-set message, and is not one of its bytes.
    for (const int model : {FormatGT3, FormatGT5, FormatGT6}) {
        const PatchPtr a = SamplePatch(model, 0, 0, 0x11);
        const PatchPtr b = SamplePatch(model, 0, 1, 0x22);
        const std::vector<Bytes> messages = SplitMessages(PatchStream(*a, model));
        for (const std::size_t k : {std::size_t{0}, messages.size() - 1}) {
            const std::size_t size = messages[k].size();
            // These offsets put the extra byte right after F0h, before the command, inside the
            // address, before the first data byte, before the checksum and before the F7h.
            for (const std::size_t at : {std::size_t{1}, std::size_t{5}, std::size_t{8},
                                         std::size_t{10}, size - 2, size - 1})
                for (const uint8_t rt : {0xF8, 0xFA, 0xFB, 0xFC, 0xFE, 0xFF}) {
                    // A fresh copy for each combination, so a file holds exactly one inserted
                    // byte.
                    Bytes m = messages[k];
                    m.insert(m.begin() + std::ptrdiff_t(at), rt);
                    const Bytes file =
                        Join({Replace(PatchStream(*a, model), k, m), PatchStream(*b, model)});
                    Parsed p;
                    const SyxReadReport r = ParseSysExBuffer(file, p.patches, p.sysData, p.sysInfo);
                    const std::string what = "GT-" + std::to_string(model) + ", message " +
                                             std::to_string(k) + ", byte " + std::to_string(at) +
                                             ", " + std::to_string(rt);
                    EXPECT_EQ(r.badChecksums, 0) << what;
                    EXPECT_EQ(r.incompletePatches, 0) << what;
                    EXPECT_EQ(p.patches.size(), 2u) << what;
                    // The lines below index both records. Going on to the next combination, where
                    // an ASSERT would end the test, lets the remaining ones still run.
                    if (p.patches.size() != 2u) continue;
                    EXPECT_EQ(p.patches[0]->Patch(), a->Patch()) << what;
                    EXPECT_EQ(p.patches[1]->Patch(), b->Patch()) << what;
                }
        }
    }
    // A system message loses nothing to one either.
    Bytes global = Msg(FormatGT3, 0x01000000, {1, 2, 3});
    // Data begins at offset 10, so the F8h falls between the first and second data byte. Taken as
    // data, it would push 2 and 3 one index up.
    global.insert(global.begin() + 11, 0xF8);
    const Parsed p = Parse(global);
    EXPECT_EQ(p.sysData[1], 1);
    EXPECT_EQ(p.sysData[2], 2);
    EXPECT_EQ(p.sysData[3], 3);
}
