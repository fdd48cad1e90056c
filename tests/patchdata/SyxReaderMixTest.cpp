// Copies of one slot in a row, some damaged: a patch kept is always one copy byte for
// byte, never blocks of two copies, and every copy that arrived whole in block order is
// kept. A table of the damage that looks most like a whole copy, and a run over many
// random files checked against a model of the rule worked out from how each file was
// made.
#include "patchdata/SyxReader.h"

#include "SyxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <string>

using namespace rw;
using namespace rw::test;

namespace {

enum class Damage { None, Missing, Cut, OneByteShort, BadChecksum, EndsInside };

const char* Name(Damage d) {
    switch (d) {
    case Damage::None:
        return "whole";
    case Damage::Missing:
        return "missing";
    case Damage::Cut:
        return "cut short";
    case Damage::OneByteShort:
        return "a byte short";
    case Damage::BadChecksum:
        return "bad checksum";
    case Damage::EndsInside:
        return "ends inside";
    }
    return "";
}

// One copy of a slot as a file holds it: its messages in the order given, with one of
// them damaged (or none).
struct Copy {
    PatchPtr patch;
    Damage damage = Damage::None;
    std::size_t at = 0;               // the damaged message's block
    std::vector<std::size_t> order{}; // the blocks in the order they come; empty: in order
};

Bytes Damaged(Bytes m, Damage d) {
    switch (d) {
    case Damage::Cut: // half its bytes and no F7h: the next F0h ends it
        m.resize(m.size() / 2);
        break;
    case Damage::OneByteShort: { // its checksum still holds
        const std::size_t at = 10;
        m[m.size() - 2] = static_cast<uint8_t>((m[m.size() - 2] + m[at]) & 0x7F);
        m.erase(m.begin() + std::ptrdiff_t(at));
        break;
    }
    case Damage::BadChecksum:
        m[m.size() - 2] ^= 0x01;
        break;
    default:
        break;
    }
    return m;
}

Bytes Stream(const Copy& c, int model) {
    const std::vector<Bytes> messages = SplitMessages(PatchStream(*c.patch, model));
    std::vector<std::size_t> order = c.order;
    if (order.empty()) {
        order.resize(messages.size());
        std::iota(order.begin(), order.end(), 0);
    }
    Bytes out;
    for (const std::size_t block : order) {
        Bytes m = messages[block];
        if (c.damage != Damage::None && block == c.at) {
            if (c.damage == Damage::Missing) continue;
            if (c.damage == Damage::EndsInside) {
                m.resize(m.size() / 2);
                out.insert(out.end(), m.begin(), m.end());
                break;
            }
            m = Damaged(m, c.damage);
        }
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

bool InBlockOrder(const Copy& c) {
    return std::is_sorted(c.order.begin(), c.order.end());
}

// The GT-5 reads a message whatever its checksum: there a bad checksum damages nothing.
bool Whole(const Copy& c, int model) {
    return c.damage == Damage::None || (c.damage == Damage::BadChecksum && model == FormatGT5);
}

// A rotation of the blocks is what the tail of one copy and the head of the next look
// like, so it is never read as one copy.
bool Rotated(const std::vector<std::size_t>& order) {
    if (order.empty() || order[0] == 0) return false;
    for (std::size_t k = 0; k < order.size(); ++k)
        if (order[k] != (order[0] + k) % order.size()) return false;
    return true;
}

// The model of the rule: every whole copy in block order is kept; a whole copy in
// another order is kept when only whole copies in block order stand beside it and its
// order is no rotation; nothing else is.
std::vector<PatchPtr> ExpectedKept(const std::vector<Copy>& copies, int model) {
    std::vector<PatchPtr> kept;
    const auto wholeInOrder = [&](std::size_t k) {
        return k >= copies.size() || (Whole(copies[k], model) && InBlockOrder(copies[k]));
    };
    for (std::size_t k = 0; k < copies.size(); ++k) {
        const Copy& c = copies[k];
        if (!Whole(c, model)) continue;
        if (InBlockOrder(c) ||
            ((k == 0 || wholeInOrder(k - 1)) && wholeInOrder(k + 1) && !Rotated(c.order)))
            kept.push_back(c.patch);
    }
    return kept;
}

std::vector<PatchPtr> Read(const Bytes& bytes, SyxReadReport* report = nullptr) {
    std::vector<PatchPtr> patches;
    SysDataImage sys = EmptySysData();
    SysInfo info;
    const SyxReadReport r = ParseSysExBuffer(bytes, patches, sys, info);
    if (report) *report = r;
    return patches;
}

// Whether the patches read are the ones expected, byte for byte and in order.
::testing::AssertionResult SamePatches(const std::vector<PatchPtr>& read,
                                       const std::vector<PatchPtr>& expected) {
    if (read.size() != expected.size())
        return ::testing::AssertionFailure()
               << read.size() << " patches read, " << expected.size() << " expected";
    for (std::size_t k = 0; k < read.size(); ++k)
        if (read[k]->Patch() != expected[k]->Patch() || read[k]->Bank() != expected[k]->Bank() ||
            read[k]->Num() != expected[k]->Num())
            return ::testing::AssertionFailure() << "patch " << k << " is not the copy expected";
    return ::testing::AssertionSuccess();
}

std::vector<std::size_t> Blocks(std::size_t from, std::size_t to) {
    std::vector<std::size_t> out(to - from);
    std::iota(out.begin(), out.end(), from);
    return out;
}

} // namespace

// The messages of the copy at the blocks given, whole, and then the message of block
// cut short: a copy begun late that ends inside a message.
Bytes Piece(const cPatch& p, int model, const std::vector<std::size_t>& blocks, std::size_t cut) {
    const std::vector<Bytes> messages = SplitMessages(PatchStream(p, model));
    Bytes out;
    for (const std::size_t k : blocks)
        out.insert(out.end(), messages[k].begin(), messages[k].end());
    const Bytes m = Damaged(messages[cut], Damage::Cut);
    out.insert(out.end(), m.begin(), m.end());
    return out;
}

// Two damaged copies whose whole messages together carry every block once: the first
// copy lacks a block, has it damaged or ends inside it; the second has only what the
// first lacks, whole, and then ends inside a message. Neither is a patch; the whole copy
// after them is, and so is the next slot's.
TEST(SyxReaderMix, DamagedCopiesThatTogetherCarryEveryBlockAreNoPatch) {
    for (const int model : {FormatGT3, FormatGT5, FormatGT6}) {
        const std::size_t n = MessageBlocks(model).size();
        for (const std::size_t k : {std::size_t{0}, n / 2, n - 1}) {
            for (const Damage d : {Damage::Missing, Damage::Cut, Damage::OneByteShort,
                                   Damage::BadChecksum, Damage::EndsInside}) {
                // The GT-5 takes a message whatever its checksum, and its last block with
                // the name alone, a byte short.
                if (d == Damage::BadChecksum && model == FormatGT5) continue;
                if (d == Damage::OneByteShort && model == FormatGT5 && k == n - 1) continue;
                // A copy without its last message and then one begun at its last block
                // are, byte for byte, one whole copy: nothing tells them apart.
                if (d == Damage::Missing && k == n - 1) continue;
                const std::string what =
                    "GT-" + std::to_string(model) + ", block " + std::to_string(k) + " " + Name(d);
                const Copy a{SamplePatch(model, 0, 0, 0x11), d, k};
                const PatchPtr b = SamplePatch(model, 0, 0, 0x22);
                const std::vector<std::size_t> lacks =
                    d == Damage::EndsInside ? Blocks(k, n) : std::vector{k};
                const Bytes second = Piece(*b, model, lacks, (lacks.back() + 1) % n);
                const Copy whole{SamplePatch(model, 0, 0, 0x33)};
                const PatchPtr next = SamplePatch(model, 0, 1, 0x44);
                // Only where the second copy has every block in order is it one.
                std::vector<PatchPtr> expected;
                if (lacks.size() == n) expected.push_back(b);
                SyxReadReport r;
                std::vector<PatchPtr> withNext = expected;
                withNext.push_back(next);
                EXPECT_TRUE(SamePatches(
                    Read(Join({Stream(a, model), second, PatchStream(*next, model)}), &r),
                    withNext))
                    << what;
                EXPECT_GE(r.incompletePatches, 1) << what;
                expected.push_back(whole.patch);
                expected.push_back(next);
                EXPECT_TRUE(SamePatches(Read(Join({Stream(a, model), second, Stream(whole, model),
                                                   PatchStream(*next, model)})),
                                        expected))
                    << what;
            }
        }
    }
}

// The file of the report: one GT-6 slot twice in a row, the first copy without its first
// message, the second with only its first message and then one cut short.
TEST(SyxReaderMix, TheTailOfOneCopyAndTheHeadOfTheNextAreNoPatch) {
    const int model = FormatGT6;
    const Copy a{SamplePatch(model, 0, 0, 0x11), Damage::Missing, 0};
    Copy b{SamplePatch(model, 0, 0, 0x22), Damage::EndsInside, 1};
    b.order = {0, 1};
    SyxReadReport r;
    EXPECT_TRUE(SamePatches(Read(Join({Stream(a, model), Stream(b, model)}), &r), {}));
    EXPECT_EQ(r.wholePatches, 0);
    EXPECT_EQ(r.incompletePatches, 2);
}

// A lone copy in another block order opens; one whose order is a rotation (the tail of
// one copy, then the head of the next) does not.
TEST(SyxReaderMix, ALoneCopyInAnotherOrderOpensUnlessItIsARotation) {
    for (const int model : {FormatGT3, FormatGT5, FormatGT6}) {
        const std::size_t n = MessageBlocks(model).size();
        Copy reversed{SamplePatch(model, 0, 0, 0x11)};
        reversed.order = Blocks(0, n);
        std::reverse(reversed.order.begin(), reversed.order.end());
        Copy swapped{SamplePatch(model, 0, 0, 0x22)};
        swapped.order = Blocks(0, n);
        std::swap(swapped.order[1], swapped.order[2]);
        Copy rotated{SamplePatch(model, 0, 0, 0x33)};
        rotated.order = Blocks(1, n);
        rotated.order.push_back(0);
        const std::string what = "GT-" + std::to_string(model);
        EXPECT_TRUE(SamePatches(Read(Stream(reversed, model)), {reversed.patch})) << what;
        EXPECT_TRUE(SamePatches(Read(Stream(swapped, model)), {swapped.patch})) << what;
        SyxReadReport r;
        EXPECT_TRUE(SamePatches(Read(Stream(rotated, model), &r), {})) << what;
        EXPECT_EQ(r.incompletePatches, 1) << what;
    }
}

// Many files of one to four copies of a slot, each whole or with one message damaged,
// missing or where the copy ends; a whole copy sometimes in another block order beside
// copies whole in block order only (beside a damaged one, which copy a message is of
// can't be told from the bytes). Some files go on to the next slot.
TEST(SyxReaderMix, RandomCopiesAreReadAsTheModelOfTheRuleSays) {
    std::mt19937 random(20261217);
    const auto pick = [&](int below) { return int(random() % unsigned(below)); };
    int files = 0, kept = 0, shuffledKept = 0;
    for (; files < 12000; ++files) {
        const int model = std::array{FormatGT3, FormatGT5, FormatGT6}[std::size_t(pick(3))];
        const std::size_t n = MessageBlocks(model).size();
        std::vector<Copy> copies(std::size_t(1 + pick(4)));
        for (std::size_t k = 0; k < copies.size(); ++k) {
            Copy& c = copies[k];
            c.patch = SamplePatch(model, 0, 0, int(k) * 9 + 1 + pick(20) * 40);
            if (pick(2) == 0) {
                c.damage = Damage(1 + pick(5));
                const int where = pick(3);
                c.at = where == 0 ? 0 : where == 1 ? std::size_t(pick(int(n))) : n - 1;
                // The GT-5's last block a byte short is its name alone, which is whole.
                if (model == FormatGT5 && c.damage == Damage::OneByteShort && c.at == n - 1)
                    c.damage = Damage::Cut;
            }
        }
        // At most one copy in another order, and only where whole copies in block
        // order stand beside it.
        const std::size_t s = std::size_t(pick(int(copies.size())));
        const auto wholeInOrder = [&](std::size_t k) {
            return k >= copies.size() || copies[k].damage == Damage::None;
        };
        if (pick(3) == 0 && copies[s].damage == Damage::None && (s == 0 || wholeInOrder(s - 1)) &&
            wholeInOrder(s + 1)) {
            copies[s].order = Blocks(0, n);
            while (InBlockOrder(copies[s]))
                std::shuffle(copies[s].order.begin(), copies[s].order.end(), random);
        }
        Bytes bytes;
        for (const Copy& c : copies) {
            const Bytes part = Stream(c, model);
            bytes.insert(bytes.end(), part.begin(), part.end());
        }
        std::vector<PatchPtr> expected = ExpectedKept(copies, model);
        if (pick(2) == 0) {
            const PatchPtr next = SamplePatch(model, 0, 1, 0x55);
            const Bytes part = PatchStream(*next, model);
            bytes.insert(bytes.end(), part.begin(), part.end());
            expected.push_back(next);
        }
        const std::vector<PatchPtr> read = Read(bytes);
        kept += int(read.size());
        shuffledKept +=
            copies[s].order.empty()                                                          ? 0
            : std::find(expected.begin(), expected.end(), copies[s].patch) != expected.end() ? 1
                                                                                             : 0;
        const auto result = SamePatches(read, expected);
        if (!result) {
            std::string made = "GT-" + std::to_string(model) + ":";
            for (const Copy& c : copies)
                made += std::string(" [") + Name(c.damage) + " at " + std::to_string(c.at) +
                        (c.order.empty() ? "" : ", shuffled") + "]";
            ADD_FAILURE() << "file " << files << " " << made << ": " << result.message();
            break;
        }
    }
    EXPECT_GE(files, 10000);
    // The files held both kinds of copy kept.
    EXPECT_GT(kept, files);
    EXPECT_GT(shuffledKept, 100);
}
