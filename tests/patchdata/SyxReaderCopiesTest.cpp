// Copies of one slot that follow each other: each copy is read as it would be were it
// apart from the others, so a damaged copy costs only itself, a whole one is kept byte
// for byte, and every copy left out or taken over by a later one is counted.
#include "patchdata/SyxReader.h"

#include "SyxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace rw;
using namespace rw::test;

namespace {

std::vector<Bytes> Messages(const cPatch& p, int model) {
    return SplitMessages(PatchStream(p, model));
}

Bytes Joined(const std::vector<Bytes>& messages) {
    Bytes out;
    for (const Bytes& m : messages) out.insert(out.end(), m.begin(), m.end());
    return out;
}

// The copy's first k messages, and its message k cut short: half its bytes, no F7h.
Bytes CutIn(const cPatch& p, int model, std::size_t k, std::size_t keep = 0) {
    std::vector<Bytes> m = Messages(p, model);
    m[k].resize(keep ? keep : m[k].size() / 2);
    m.resize(k + 1);
    return Joined(m);
}

// The copy less its message k.
Bytes Without(const cPatch& p, int model, std::size_t k) {
    std::vector<Bytes> m = Messages(p, model);
    m.erase(m.begin() + std::ptrdiff_t(k));
    return Joined(m);
}

// The copy's message k alone, one data byte short (its checksum still holds).
Bytes ShortMessage(const cPatch& p, int model, std::size_t k) {
    Bytes m = Messages(p, model)[k];
    const std::size_t at = 10;
    m[m.size() - 2] = static_cast<uint8_t>((m[m.size() - 2] + m[at]) & 0x7F);
    m.erase(m.begin() + at);
    return m;
}

// The copy's message k alone with a checksum that does not hold.
Bytes SpoiltMessage(const cPatch& p, int model, std::size_t k) {
    Bytes m = Messages(p, model)[k];
    m[m.size() - 2] ^= 0x01;
    return m;
}

Bytes Reversed(const cPatch& p, int model) {
    std::vector<Bytes> m = Messages(p, model);
    std::reverse(m.begin(), m.end());
    return Joined(m);
}

struct Case {
    std::string name;
    Bytes bytes;
    std::vector<PatchPtr> kept; // in the order the set holds them
    int incomplete = 0;
    int replaced = 0;
    int badChecksums = 0;
};

} // namespace

TEST(SyxReaderCopies, CopiesInARowAreReadAsCopiesApart) {
    for (const int model : {FormatGT3, FormatGT5, FormatGT6}) {
        const PatchPtr first = SamplePatch(model, 0, 0, 0x11);
        const PatchPtr second = SamplePatch(model, 0, 0, 0x22);
        const PatchPtr next = SamplePatch(model, 0, 1, 0x33);
        const PatchPtr temp1 = SamplePatch(model, TempBank, 0, 0x44);
        const PatchPtr temp2 = SamplePatch(model, TempBank, 0, 0x55);
        const Bytes a = PatchStream(*first, model);
        const Bytes b = PatchStream(*second, model);
        const Bytes c = PatchStream(*next, model);
        const std::size_t last = MessageBlocks(model).size() - 1;
        std::vector<Case> cases = {
            {"whole, a copy cut in its 4th message, the next slot",
             Join({a, CutIn(*second, model, 3), c}),
             {first, next},
             1},
            {"a copy cut in its 4th message, whole, the next slot",
             Join({CutIn(*second, model, 3), a, c}),
             {first, next},
             1},
            {"a copy cut before its block is told, whole",
             Join({CutIn(*second, model, 0, 8), a}),
             {first},
             1},
            {"a copy cut in its last message, whole",
             Join({CutIn(*second, model, last), a}),
             {first},
             1},
            {"whole, a copy cut in its first message",
             Join({a, CutIn(*second, model, 0)}),
             {first},
             1},
            // A dump begun again: the first copy lacks a message and the next has it.
            {"a copy without its first message, whole",
             Join({Without(*second, model, 0), a}),
             {first},
             1},
            {"a copy without its last message, whole",
             Join({Without(*second, model, last), a}),
             {first},
             1},
            {"two whole copies in a row, the next slot",
             Join({a, b, c}),
             {first, second, next},
             0,
             1},
            {"two whole copies apart", Join({a, c, b}), {first, second, next}, 0, 1},
            {"a whole copy with its blocks in reverse order after another",
             Join({a, Reversed(*second, model)}),
             {first, second},
             0,
             1},
            {"two whole temporary patches in a row",
             Join({PatchStream(*temp1, model), PatchStream(*temp2, model)}),
             {temp1, temp2},
             0,
             1},
            {"three whole copies, the middle one cut",
             Join({a, CutIn(*second, model, 5), b, a}),
             {first, second, first},
             1,
             2},
        };
        for (const std::size_t k : {std::size_t{0}, std::size_t{5}, last}) {
            const std::string block = " of block " + std::to_string(k);
            cases.push_back({"one short message" + block + ", whole",
                             Join({ShortMessage(*second, model, k), a}),
                             {first},
                             1});
            cases.push_back({"whole, one short message" + block,
                             Join({a, ShortMessage(*second, model, k)}),
                             {first},
                             1});
            // The GT-5's checksum is not tested: its spoilt message is a copy's only block.
            cases.push_back({"one bad-checksum message" + block + ", whole",
                             Join({SpoiltMessage(*second, model, k), a}),
                             {first},
                             1,
                             0,
                             model == FormatGT5 ? 0 : 1});
        }
        for (const Case& t : cases) {
            const std::string what = "GT-" + std::to_string(model) + ", " + t.name;
            std::vector<PatchPtr> patches;
            SysDataImage sys = EmptySysData();
            SysInfo info;
            const SyxReadReport r = ParseSysExBuffer(t.bytes, patches, sys, info);
            EXPECT_EQ(r.wholePatches, int(t.kept.size())) << what;
            EXPECT_EQ(r.incompletePatches, t.incomplete) << what;
            EXPECT_EQ(r.badChecksums, t.badChecksums) << what;
            EXPECT_EQ(r.replacedCopies, t.replaced) << what;
            EXPECT_EQ(patches.size(), t.kept.size()) << what;
            if (patches.size() != t.kept.size()) continue;
            for (std::size_t k = 0; k < t.kept.size(); ++k) {
                EXPECT_EQ(patches[k]->Bank(), t.kept[k]->Bank()) << what;
                EXPECT_EQ(patches[k]->Num(), t.kept[k]->Num()) << what;
                EXPECT_EQ(patches[k]->Patch(), t.kept[k]->Patch()) << what << ": patch " << k;
            }
        }
    }
}
