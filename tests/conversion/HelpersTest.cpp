/*
 * Tests the helpers the conversions share, on small patches made with PatchBuilder. WorkingCopy
 * takes the source bytes aside and clears the record; the switch, controller and chain helpers
 * then read from that copy while results are written into a cPatch. The chain tests use one patch
 * as source and target, so the copy has to be taken before the ChainWriter writes.
 */
#include "PatchBuilder.h"
#include "conversion/ChainWalk.h"
#include "conversion/Controllers.h"
#include "conversion/ConversionErrors.h"
#include "conversion/GT5Switches.h"
#include "conversion/WorkingCopy.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rw;
using rw::test::B5;
using rw::test::PatchBuilder;

namespace {

std::vector<int> ChainOf(const cPatch& p, ChainLayout c) {
    std::vector<int> out;
    for (int k = 0; k < c.count; ++k) out.push_back(p.Data(c.first + k));
    return out;
}

} // namespace

// 393 is the last readable position and 394 must throw. Entry 10 at 250 + 10 comes from the chain
// the builder lays down by itself. Flags, bank and format are set beforehand to show that clearing
// the data leaves them alone.
TEST(WorkingCopy, TakesEveryByteAsideAndClearsTheRecordButNothingElse) {
    cPatch p = PatchBuilder(FormatGT6).Set(0, 9).Set(393, 7).Build();
    p.ErrorFlags(0x20);
    p.Bank(3);
    const WorkingCopy s(p);
    EXPECT_EQ(s[0], 9);
    EXPECT_EQ(s[393], 7);
    EXPECT_EQ(s[250 + 10], 10);
    EXPECT_THROW((void)s[394], std::out_of_range);
    for (int i = 0; i < PatchDataSize; ++i) ASSERT_EQ(p.Data(i), 0) << i;
    EXPECT_EQ(p.ErrorFlags(), 0x20);
    EXPECT_EQ(p.Bank(), 3);
    EXPECT_EQ(p.PatchFormat(), FormatGT6);
}

TEST(Helpers, FourteenBitValuesAndClampsWithTheirBit) {
    cPatch p;
    Write14(p, 10, 1234);
    // 1234 = 9 * 128 + 82, high part first.
    EXPECT_EQ(p.Data(10), 9);
    EXPECT_EQ(p.Data(11), 82);
    // A value equal to the limit is kept and sets no bit.
    ClampWithBit14(p, 10, 1234, 5, ConversionBit::BpmRates);
    EXPECT_EQ(p.ErrorFlags(), 0);
    // Now 1234 is over the limit of 300, so it becomes the given 150, not the limit, and the bit
    // is set.
    ClampWithBit14(p, 10, 300, 150, ConversionBit::BpmRates);
    EXPECT_EQ(rw::test::Word(p, 10), 150);
    p.Data(20, 101);
    ClampWithBit(p, 20, 100, 50, ConversionBit::CustomOd);
    EXPECT_EQ(p.Data(20), 50);
    EXPECT_EQ(p.ErrorFlags(), ConversionBit::BpmRates | ConversionBit::CustomOd);
}

// The casts rely on B5 and GT5Block listing the blocks in the same order. Each block is switched
// on alone and all the others must read as off, so two blocks sharing a bit would fail here.
TEST(Helpers, GT5SwitchBitsFollowTheUnitsTable) {
    for (int b = 0; b <= static_cast<int>(B5::Mstr); ++b) {
        cPatch p = PatchBuilder(FormatGT5).On(static_cast<B5>(b)).Build();
        const WorkingCopy s(p);
        for (int other = 0; other <= static_cast<int>(GT5Block::Mstr); ++other) {
            EXPECT_EQ(SwitchOn(s, static_cast<GT5Block>(other)), other == b) << b << " " << other;
        }
    }
    cPatch p = PatchBuilder(FormatGT5).Assign5(6, true, 1).Exp5(false, 0).Ctl5(true, 0).Build();
    const WorkingCopy s(p);
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(SwitchOn(s, GT5AssignSwitch(k)), k == 6) << k;
    EXPECT_FALSE(SwitchOn(s, GT5ExpSwitch));
    EXPECT_TRUE(SwitchOn(s, GT5CtlSwitch));
    cPatch out;
    SetSwitch(out, GT5BlockSwitch(GT5Block::Tr), true);
    SetSwitch(out, GT5AssignSwitch(1), true);
    SetSwitch(out, GT5BlockSwitch(GT5Block::Mod), false);
    // Only TR's 8 is in byte 1: setting MOD to off leaves its neighbour's bit alone.
    EXPECT_EQ(out.Data(1), 8);
    EXPECT_EQ(out.Data(5), 1);
}

// The GT-3 order is EXP, CTL, then the assigns. A kind that is switched on settles the answer even
// when its target does not match, so EXP on 5 hides CTL on 77. The assigns count as one kind:
// assign 8 is still found behind assign 1.
TEST(Helpers, ControllerProbeLooksAtTheFirstSwitchedOnKindOnly) {
    auto probe = [](PatchBuilder b) {
        cPatch p = b.Build();
        const WorkingCopy s(p);
        return ProbeControllers(GT3Controllers(s), [](int t) { return t == 77; });
    };
    EXPECT_TRUE(probe(PatchBuilder(FormatGT3).Exp3(true, 77)));
    EXPECT_FALSE(probe(PatchBuilder(FormatGT3).Exp3(true, 5).Ctl3(true, 77)));
    EXPECT_TRUE(probe(PatchBuilder(FormatGT3).Exp3(false, 5).Ctl3(true, 77)));
    EXPECT_FALSE(probe(PatchBuilder(FormatGT3).Ctl3(true, 5).Assign3(2, true, 77)));
    EXPECT_TRUE(probe(PatchBuilder(FormatGT3).Assign3(1, true, 5).Assign3(8, true, 77)));
    EXPECT_FALSE(probe(PatchBuilder(FormatGT3).Assign3(8, false, 77)));

    auto probe6 = [](PatchBuilder b) {
        cPatch p = b.Build();
        const WorkingCopy s(p);
        return ProbeControllers(GT6Controllers(s), [](int t) { return t == 85; });
    };
    // On the GT-6 the controller with its switch at 280 and its target at 282 comes before CTL.
    EXPECT_TRUE(probe6(PatchBuilder(FormatGT6).Set(280, 1).Set14(282, 85).Ctl6(true, 1)));
    EXPECT_FALSE(probe6(PatchBuilder(FormatGT6).Set(280, 1).Set14(282, 1).Ctl6(true, 85)));
    EXPECT_TRUE(probe6(PatchBuilder(FormatGT6).Ctl6(true, 85).Assign6(1, true, 1)));
    EXPECT_TRUE(probe6(PatchBuilder(FormatGT6).Assign6(1, true, 1).Assign6(7, true, 85)));
    // The EXP pedal's 85 is the upper end of its range, not a target, and assign 7 is off.
    EXPECT_FALSE(probe6(PatchBuilder(FormatGT6).ExpPedal6(true, 0, 85).Assign6(7, false, 85)));
}

TEST(ChainWalk, NeverReadsPastTheSourceChainAndFillsWhatItDidNotPlace) {
    // Every entry dropped: the walk stops at the chain's end and the target chain is
    // the target's blocks in their own order.
    cPatch p;
    const WorkingCopy s(p);
    ChainWriter w(p, GT6Chain);
    int reads = 0;
    // The callback places nothing, so all 15 GT-5 entries are read and the eleven GT-6 places are
    // filled afterwards.
    WalkChain(s, GT5Chain, w, [&](int, ChainWriter&) { ++reads; });
    EXPECT_EQ(reads, 15);
    EXPECT_EQ(ChainOf(p, GT6Chain), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ChainWalk, RepeatedAndForeignBlocksAreSkippedAndWritingStopsWhenFull) {
    cPatch p =
        PatchBuilder(FormatGT5).Chain({3, 3, 40, 1, 7, 0, 2, 4, 5, 6, 8, 9, 10, 11, 12}).Build();
    const WorkingCopy s(p);
    ChainWriter w(p, GT3Chain);
    std::vector<int> seen;
    WalkChain(s, GT5Chain, w, [&](int entry, ChainWriter& out) {
        seen.push_back(entry);
        out.Put(entry);
    });
    // 40 and the second 3 are not placed; the twelfth block fills the chain at read 14.
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_EQ(ChainOf(p, GT3Chain), (std::vector<int>{3, 1, 7, 0, 2, 4, 5, 6, 8, 9, 10, 11}));
}
