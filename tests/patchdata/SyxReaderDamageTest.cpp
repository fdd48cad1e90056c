// Damaged files and dumps: a patch is kept only when every one of its bytes arrived as
// it was sent, and every patch begun and left unfinished is counted in the report.
#include "patchdata/SyxReader.h"
#include "patchdata/SyxWriter.h"

#include "SyxTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace rw;
using namespace rw::test;

namespace {

// A saved file of three patches on slots 0-0, 0-1 and 0-2 (its file information
// first), with where each patch and each of its messages lies. The first data byte of
// every block is 00h, so that deleting it leaves the checksum right.
struct SavedFile {
    int model = 0;
    std::vector<PatchPtr> patches;
    Bytes bytes;
    struct Span {
        std::size_t begin, end; // [begin, end)
    };
    std::vector<Span> patchAt;
    std::vector<std::vector<Span>> messageAt; // per patch, per block
};

SavedFile MakeFile(int model) {
    SavedFile f;
    f.model = model;
    SysInfo info;
    WriteFileInfo(info, f.bytes, true, 45000.5, "tester");
    for (int num = 0; num < 3; ++num) {
        PatchPtr p = SamplePatch(model, 0, num, 0x11 * (num + 1));
        for (const PatchBlock& b : MessageBlocks(model)) p->Data(b.start, 0x00);
        const std::size_t begin = f.bytes.size();
        WritePatchMessages(*p, model, 0x10, f.bytes);
        f.patchAt.push_back({begin, f.bytes.size()});
        std::vector<SavedFile::Span> messages;
        std::size_t at = begin;
        for (const Bytes& m : SplitMessages(Bytes(f.bytes.begin() + begin, f.bytes.end()))) {
            messages.push_back({at, at + m.size()});
            at += m.size();
        }
        f.messageAt.push_back(messages);
        f.patches.push_back(p);
    }
    return f;
}

// The file with the bytes of [begin, end) replaced.
Bytes Spliced(const Bytes& file, std::size_t begin, std::size_t end, const Bytes& with) {
    Bytes out(file.begin(), file.begin() + begin);
    out.insert(out.end(), with.begin(), with.end());
    out.insert(out.end(), file.begin() + end, file.end());
    return out;
}

// A message of block k of patch p carrying data instead of its own bytes, with a
// checksum that holds.
Bytes BlockMessage(const SavedFile& f, int p, std::size_t k, const Bytes& data) {
    const PatchPtr& patch = f.patches[p];
    return Msg(f.model, PatchBase(f.model, patch->Bank(), patch->Num()) + uint32_t(k) * 0x100,
               data);
}

Bytes BlockData(const SavedFile& f, int p, std::size_t k) {
    const PatchBlock b = MessageBlocks(f.model)[k];
    const auto bytes = f.patches[p]->Patch();
    return Bytes(bytes.begin() + b.start, bytes.begin() + b.start + b.length);
}

struct Damage {
    std::string name;
    Bytes bytes;
    std::vector<int> kept; // the patches that stay whole
    int incomplete;
};

// Every patch kept is one of the expected ones, byte for byte; the report counts each
// patch that was begun and not finished.
void ExpectRead(const SavedFile& f, const Damage& d) {
    std::vector<PatchPtr> patches;
    SysDataImage sys = EmptySysData();
    SysInfo info;
    const SyxReadReport r = ParseSysExBuffer(d.bytes, patches, sys, info);
    const std::string what = "GT-" + std::to_string(f.model) + ", " + d.name;
    EXPECT_EQ(r.incompletePatches, d.incomplete) << what;
    EXPECT_EQ(r.wholePatches, int(d.kept.size())) << what;
    ASSERT_EQ(patches.size(), d.kept.size()) << what;
    for (std::size_t k = 0; k < d.kept.size(); ++k) {
        const cPatch& want = *f.patches[d.kept[k]];
        EXPECT_EQ(patches[k]->Num(), want.Num()) << what;
        EXPECT_EQ(patches[k]->Patch(), want.Patch()) << what << ": patch " << want.Number();
    }
}

} // namespace

TEST(SyxReaderDamage, NoPatchIsKeptUnlessEveryByteArrivedAndEachUnfinishedOneIsCounted) {
    for (const int model : {FormatGT3, FormatGT5, FormatGT6}) {
        const SavedFile f = MakeFile(model);
        std::vector<Damage> cases;
        const auto blocks = MessageBlocks(model);
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            const auto [begin, end] = f.messageAt[1][k];
            const std::string block = "block " + std::to_string(k);
            // Its first data byte (00h) deleted: the checksum still holds. The GT-5's
            // last block less one byte is the short block the unit itself sends.
            if (model != FormatGT5 || k + 1 < blocks.size())
                cases.push_back({block + " less one 00h byte",
                                 Spliced(f.bytes, begin + 10, begin + 11, {}),
                                 {0, 2},
                                 1});
            const Bytes data = BlockData(f, 1, k);
            const Bytes half(data.begin(), data.begin() + std::ptrdiff_t(data.size() / 2));
            cases.push_back({block + " cut to half its bytes",
                             Spliced(f.bytes, begin, end, BlockMessage(f, 1, k, half)),
                             {0, 2},
                             1});
            Bytes longer = data;
            longer.push_back(0x00);
            cases.push_back({block + " one byte longer",
                             Spliced(f.bytes, begin, end, BlockMessage(f, 1, k, longer)),
                             {0, 2},
                             1});
        }
        // Stray bytes that begin a message and never end it, before any message.
        const Bytes stray{0xF0, 0x23, 0x45};
        std::vector<std::size_t> boundaries{0};
        for (const auto& patch : f.messageAt)
            for (const auto& m : patch) boundaries.push_back(m.begin);
        boundaries.push_back(f.bytes.size());
        for (const std::size_t at : boundaries)
            cases.push_back({"F0 23 45 at byte " + std::to_string(at),
                             Spliced(f.bytes, at, at, stray),
                             {0, 1, 2},
                             0});
        // Cut at every byte of the first two patches.
        for (std::size_t n = f.patchAt[0].begin; n <= f.patchAt[1].end; ++n) {
            Damage d{"cut at byte " + std::to_string(n),
                     Bytes(f.bytes.begin(), f.bytes.begin() + n),
                     {},
                     0};
            for (int p = 0; p < 2; ++p) {
                if (f.patchAt[p].end <= n) d.kept.push_back(p);
                if (f.patchAt[p].begin < n && n < f.patchAt[p].end) d.incomplete = 1;
            }
            cases.push_back(d);
        }
        for (const Damage& d : cases) ExpectRead(f, d);
    }
}

TEST(SyxReaderDamage, TheGT5LastBlockMayCarryItsNameAlone) {
    // Files from the unit carry the GT-5's last block with its 11 name bytes, without the
    // twelfth byte this program writes; that byte is then unknown and left 00h.
    const SavedFile f = MakeFile(FormatGT5);
    const Bytes name = BlockData(f, 1, 5);
    const auto [begin, end] = f.messageAt[1][5];
    struct Case {
        std::size_t bytes;
        bool whole;
    };
    for (const Case c : {Case{12, true}, Case{11, true}, Case{10, false}, Case{13, false}}) {
        Bytes data = name;
        data.resize(c.bytes, 0x00);
        std::vector<PatchPtr> patches;
        SysDataImage sys = EmptySysData();
        SysInfo info;
        const SyxReadReport r = ParseSysExBuffer(
            Spliced(f.bytes, begin, end, BlockMessage(f, 1, 5, data)), patches, sys, info);
        EXPECT_EQ(r.incompletePatches, c.whole ? 0 : 1) << c.bytes;
        ASSERT_EQ(patches.size(), c.whole ? 3u : 2u) << c.bytes;
        if (!c.whole) continue;
        auto want = f.patches[1]->Patch();
        if (c.bytes == 11) want[353] = 0x00;
        EXPECT_EQ(patches[1]->Patch(), want) << c.bytes;
    }
}
