/*
 * Runs each conversion that Directions lists on a blank record and on 500 seeded random patches,
 * and holds the results to the same checks in ExpectSoundResult. Those look at structure, not at
 * converted values: format, flags, zero bytes behind the model's data and a whole chain.
 */
#include "Directions.h"
#include "RandomPatch.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace rw;
using namespace rw::test;

namespace {

struct ChainPlace {
    int first;
    int count;
};

ChainPlace ChainOf(int model) {
    switch (model) {
    case FormatGT3:
        return {208, 12};
    case FormatGT5:
        return {8, 15};
    default:
        return {250, 11};
    }
}

// The checks every converted record must pass, whatever the source held.
void ExpectSoundResult(const cPatch& p, const Direction& d, int32_t before) {
    EXPECT_EQ(p.PatchFormat(), d.to);
    EXPECT_EQ(p.ErrorFlags() & before, before) << "earlier bits are kept";
    EXPECT_EQ(p.ErrorFlags() & ~(d.bits | before), 0) << "only the direction's own bits";
    for (int i = PatchBytes(d.to); i < PatchDataSize; ++i) {
        ASSERT_EQ(p.Data(i), 0) << "tail position " << i;
    }
    const ChainPlace c = ChainOf(d.to);
    std::set<int> blocks;
    for (int k = 0; k < c.count; ++k) blocks.insert(p.Data(c.first + k));
    EXPECT_EQ(blocks.size(), static_cast<size_t>(c.count)) << "each block once";
    // With count different entries, a largest below count leaves just 0 to count - 1.
    EXPECT_LT(*blocks.rbegin(), c.count);
}

} // namespace

TEST(Robustness, BlankRecordConvertsInEveryDirection) {
    for (const Direction& d : Directions()) {
        SCOPED_TRACE(d.name);
        cPatch p;
        // Arbitrary marks that the conversion must carry through.
        p.OriginalPatchFormat(9);
        p.Bank(TempBank);
        d.convert(p);
        ExpectSoundResult(p, d, 0);
        EXPECT_EQ(p.OriginalPatchFormat(), 9);
        EXPECT_EQ(p.Bank(), TempBank);
    }
}

TEST(Robustness, RandomValidPatchesConvertInEveryDirection) {
    for (const Direction& d : Directions()) {
        SCOPED_TRACE(d.name);
        for (uint32_t seed = 1; seed <= 500; ++seed) {
            SCOPED_TRACE(seed);
            cPatch p = RandomValidPatch(d.from, seed);
            // A bit above those that have a text, set beforehand to show that conversions add
            // flags and do not replace them.
            p.ErrorFlags(0x8000000);
            // The source model is the caller's knowledge; the record's own code is not read.
            p.PatchFormat(0);
            d.convert(p);
            ExpectSoundResult(p, d, 0x8000000);
            // A failed ASSERT leaves only the helper, so the loops have to be ended here.
            if (HasFatalFailure()) return;
        }
    }
}
