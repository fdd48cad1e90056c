/*
 * Pins down how a GT-5 patch turns into a GT-6 patch, where separate GT-5 blocks have to share FX1
 * and FX2. Small builders set up one claimant, such as CS/LM, TR or AC, and the rows add a rival
 * or a controller to see who gets the block, where it stands in the chain and which loss bit is
 * reported. Further rows follow the EXP function, which may become the pedal volume, move into an
 * unused assign or be lost. A second table sets a patch that raises a bit beside a similar one
 * that does not.
 */
#include "BitMatrix.h"
#include "Golden.h"
#include "PatchBuilder.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

using namespace rw;
using namespace rw::test;

namespace {

PatchBuilder Gt5() {
    return PatchBuilder(FormatGT5);
}
// Mode 0 makes the TR a tremolo, which goes to FX1. The 5 arrives as 100 at TrWave, and 30 and 40
// follow unchanged.
PatchBuilder Tremolo() {
    return Gt5().On(B5::Tr).Bytes(Gt5::TrMode, {0, 5, 30, 40});
}
// Differs from Tremolo only in mode 1, which makes it a pan. That sends it to FX2 as type 6,
// unless the MOD is on or a controller works the MOD switch.
PatchBuilder Pan() {
    return Gt5().On(B5::Tr).Bytes(Gt5::TrMode, {1, 5, 30, 40});
}
// An AC alone goes to FX1, although on the GT-5 it is a MOD type. FX1 then takes the MOD place in
// the chain and FX2 the FB/SG place.
PatchBuilder Ac() {
    return Gt5().On(B5::Mod).Set(Gt5::ModType, 8).Bytes(Gt5::AcTop, {11, 12, 13});
}
// The first two bytes are both 1, the type and the first value. The rest count up, so a shift by
// one byte shows in the expected row.
PatchBuilder CsLm() {
    return Gt5().On(B5::CsLm).Bytes(Gt5::CsLmType, {1, 1, 2, 3, 4, 5, 6, 7, 8});
}
// Leaves no assign free for the EXP function, which is the condition for bit 0x800.
PatchBuilder AllAssignsOn() {
    PatchBuilder b = Gt5();
    // Assigns are numbered from 1, so the loop runs up to and including 8.
    for (int k = 1; k <= 8; ++k) b.Assign5(k, true, 1, 0, 100, 0);
    return b;
}
// Harmonist voices 1 and 2 at harmonies v1 and v2, values 20 to 26 from source 96 on.
PatchBuilder Harmonist(int v1, int v2) {
    // A voice mode of 4 means harmony; with neither voice at 4 the block becomes FX2 type 3, the
    // pitch shifter. When only the second voice is at 4, its 20, 22, 23 and 24 are copied over the
    // first voice, whose own 13 stays between them. Scale 1 adds 29 to the harmony, so 20 becomes
    // 49. The 21 appears in none of the expected rows.
    return Gt5()
        .On(B5::Mod)
        .Set(Gt5::ModType, 0)
        .Set(Gt5::Hr1Mode, v1)
        .Set(Gt5::Hr2Mode, v2)
        .Bytes(Gt5::HrVoice1Scale, {0, 10, 11, 12, 13, 14})
        .Bytes(Gt5::HrVoice2Harmony, {20, 21, 22, 23, 24, 25, 26});
}

// The eleven GT-6 blocks in number order, with FX1 as 0 and FX2 as 5. An AC in FX1 swaps these
// two, and a tremolo in FX1 moves 0 behind 7.
const std::vector<int> DefaultChain = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// What Exp5(true, 21, 2, 15) becomes once it is an assign: on, a zero byte, target 55, range 2 to
// 15 in two-byte values, source 0 for the EXP pedal, then 0, 0 and 127.
const std::vector<int> ExpAssign = {1, 0, 0, 55, 0, 2, 0, 15, 0, 0, 0, 127};

// FX1 goes to the FB/SG before the TR, and to the TR before the CS/LM. A controller on the FB/SG
// switch counts as a claim even when the FB/SG is off. A foot volume assign on the EXP pedal
// trades places with the EXP function: the pedal takes its range 5 to 90, and assign 2 takes the
// old function with its range 2 to 3, still off.
const GoldenCase Cases[] = {
    {"CsLmAloneTakesFx1AsItsOwnType",
     ConvertGT5ToGT6,
     [] { return CsLm().Build(); },
     {{Gt6::Fx1Switch, {1, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8}}, {Gt6::Chain1, DefaultChain}}},
    {"CsLmWithFbSgLeavesFx1ToTheFbSg",
     ConvertGT5ToGT6,
     [] { return CsLm().On(B5::FbSg).Set(Gt5::FbSgType, 1).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 5}}, {Gt6::Chain1, DefaultChain}},
     0x4000},
    {"CsLmWithTremoloLeavesFx1ToTheTremolo",
     ConvertGT5ToGT6,
     [] { return CsLm().On(B5::Tr).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 4}}},
     0x8000},
    {"TremoloWithFbSgLeavesFx1ToTheFbSg",
     ConvertGT5ToGT6,
     [] { return Tremolo().On(B5::FbSg).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 6}}},
     0x1},
    {"TremoloAndModShareTheTwoFxBlocksAndTheTremoloStandsInTheTrPlace",
     ConvertGT5ToGT6,
     [] { return Tremolo().On(B5::Mod).Set(Gt5::ModType, 1).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 4}},
      {Gt6::TrWave, {100, 30, 40}},
      {Gt6::Fx2Switch, {1, 0, 1}},
      {Gt6::Chain1, {1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10}}}},
    {"PanAloneTakesFx2AsPnWithTheTrValues",
     ConvertGT5ToGT6,
     [] { return Pan().Build(); },
     {{Gt6::Fx1Switch, {0}},
      {Gt6::TrWave, {100, 30, 40}},
      {Gt6::Fx2Switch, {1, 0, 6}},
      {Gt6::PnWave, {100, 30, 40}},
      {Gt6::Chain1, DefaultChain}}},
    {"PanWithModKeepsFx2ForTheMod",
     ConvertGT5ToGT6,
     [] { return Pan().On(B5::Mod).Set(Gt5::ModType, 1).Build(); },
     {{Gt6::Fx2Switch, {1, 0, 1}}},
     0x100},
    {"PanWithAPedalOnAModSwitchKeepsFx2ForTheMod",
     ConvertGT5ToGT6,
     [] { return Pan().Assign5(6, true, 94).Build(); },
     {{Gt6::Fx2Switch, {0}}},
     0x100},
    {"AcAloneTakesFx1AtTheModPlaceAndFx2MovesToTheFbSgPlace",
     ConvertGT5ToGT6,
     [] { return Ac().Build(); },
     {{Gt6::Fx1Switch, {1, 0, 2}},
      {Gt6::AcTop, {11, 12, 13}},
      {Gt6::Fx2Switch, {0}},
      {Gt6::Chain1, {5, 1, 2, 3, 4, 0, 6, 7, 8, 9, 10}}}},
    {"AcWithFbSgLeavesFx1ToTheFbSgAndFx2OnAsPhaser",
     ConvertGT5ToGT6,
     [] { return Ac().On(B5::FbSg).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 6}}, {Gt6::Fx2Switch, {1, 0, 0}}, {Gt6::Chain1, DefaultChain}},
     0x40000},
    {"CsLmWithExpOnTheFbSgSwitchGivesFx1BackToTheFbSg",
     ConvertGT5ToGT6,
     [] { return CsLm().Exp5(true, 0).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 6}}, {Gt6::Chain1, DefaultChain}},
     0x400},
    {"AcWithAnAssignOnTheFbSgSwitchGivesFx1BackToTheFbSg",
     ConvertGT5ToGT6,
     [] { return Ac().Assign5(7, true, 0).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 6}}, {Gt6::Fx2Switch, {1}}, {Gt6::Chain1, DefaultChain}},
     0x200},
    {"LoopWithOdDsOffBecomesOdDsTypeSeventeen",
     ConvertGT5ToGT6,
     [] { return Gt5().On(B5::Loop).Set(Gt5::OdDsType, 3).Build(); },
     {{Gt6::OdDsSwitch, {1, 0, 17}}}},
    {"SpeakerAloneBecomesPreampTypeTwoWithNeutralValues",
     ConvertGT5ToGT6,
     [] {
         // Here the replacement is type 2. Unlike the four values set to 50, two of the nines
         // survive in the expected bytes, at the fourth and ninth place.
         return Gt5().On(B5::Sp).Bytes(Gt5::PreType, {3, 9, 9, 9, 9, 9, 9, 9, 9}).Build();
     },
     {{Gt6::PreSwitch, {1, 0, 2, 9, 50, 50, 50, 50, 9, 0, 1, 1, 5}}}},
    {"CustomPreampTypesFollowTheGt6Numbers",
     ConvertGT5ToGT6,
     [] { return Gt5().On(B5::Pre).Set(Gt5::PreType, 12).Build(); },
     {{Gt6::PreSwitch, {1, 0, 30}}}},
    {"HarmonistWithNoVoiceAtHarmonyFourBecomesPitchShifter",
     ConvertGT5ToGT6,
     [] { return Harmonist(0, 0).Build(); },
     {{Gt6::Fx2Type, {3}}}},
    {"HarmonistWithOnlyTheSecondVoiceAtFourMovesItToTheFirst",
     ConvertGT5ToGT6,
     [] { return Harmonist(5, 4).Build(); },
     {{Gt6::Fx2Type, {2}}, {Gt6::HrVoice, {0, 20, 22, 23, 13, 24, 20, 22, 23, 24, 25, 26}}}},
    {"HarmonistSecondVoiceCarriesAllItsValues",
     ConvertGT5ToGT6,
     [] { return Harmonist(4, 4).Set(Gt5::HrVoice2Scale, 1).Build(); },
     {{Gt6::Fx2Type, {2}}, {Gt6::HrVoice, {0, 10, 11, 12, 13, 14, 49, 22, 23, 24, 25, 26}}}},
    {"TwelveThirtyFourMillisecondsGiveSixtyOneAndFourteen",
     ConvertGT5ToGT6,
     [] { return Gt5().Set14(Gt5::DdDelayTime, 1234).Set(Gt5::DdMode, 3).Build(); },
     {{Gt6::DdMode, {0, 61, 14}}},
     0x10},
    {"ExpFunctionMovesIntoTheFirstAssignThatIsOff",
     ConvertGT5ToGT6,
     [] { return Gt5().Exp5(true, 21, 2, 15).Build(); },
     {{Gt6::ExpOnOff, {1, 0, 0}}, {Gt6Assign(1), ExpAssign}}},
    {"ExpFunctionSkipsTheAssignsThatAreOn",
     ConvertGT5ToGT6,
     [] { return Gt5().Exp5(true, 21, 2, 15).Assign5(1, true, 1).Assign5(2, true, 1).Build(); },
     {{Gt6Assign(1), {1, 0, 0, 24}}, {Gt6Assign(3), ExpAssign}}},
    {"ExpFunctionIsDroppedWhenEveryAssignIsOn",
     ConvertGT5ToGT6,
     [] { return AllAssignsOn().Exp5(true, 21, 2, 15).Build(); },
     {{Gt6Assign(8), {1, 0, 0, 24, 0, 0, 0, 100, 0}}},
     0x800},
    {"ExpFunctionOnTheFootVolumeStaysTheExpPedal",
     ConvertGT5ToGT6,
     [] { return Gt5().Exp5(true, 121, 130, 140).Build(); },
     {{Gt6::ExpOnOff, {1, 2, 12}}, {Gt6Assign(1), {0, 0, 0, 0}}}},
    {"FootVolumeAssignOnTheExpPedalBecomesTheExpPedal",
     ConvertGT5ToGT6,
     [] { return Gt5().Exp5(false, 1, 2, 3).Assign5(2, true, 121, 5, 90, 0).Build(); },
     {{Gt6::ExpOnOff, {1, 5, 90}}, {Gt6Assign(2), {0, 0, 0, 24, 0, 2, 0, 3, 0, 0, 0, 127}}}},
    {"UnknownExpTargetInAnAssignSetsTheBitAndStaysOff",
     ConvertGT5ToGT6,
     [] { return Gt5().Exp5(true, 18).Build(); },
     {{Gt6Assign(1), {0, 0, 0, 0}}},
     0x20},
    {"PreampTypeRangeFollowsTheTypeMap",
     ConvertGT5ToGT6,
     [] { return Gt5().Assign5(1, true, 27, 13, 12).Build(); },
     {{Gt6Assign(1), {1, 0, 0, 61, 0, 31, 0, 30}}}},
    {"AssignSourcesShiftAndSourceThreeIsTheGt6Five",
     ConvertGT5ToGT6,
     [] {
         // Source 3 becomes 5 and source 8 becomes 6. The bytes 4, 5 and 6 show that the values
         // behind the source keep their order.
         return Gt5()
             .Assign5(1, true, 1, 0, 1, 3)
             .Assign5(2, true, 1, 0, 1, 8)
             .Bytes(Gt5Assign(2, Gt5::AssignMode), {4, 5, 6})
             .Build();
     },
     {{Gt6Assign(1, Gt6::AssignSource), {5}}, {Gt6Assign(2, Gt6::AssignSource), {6, 4, 5, 6}}}},
    {"CtlTargetAndRangeGoThroughTheMaps",
     ConvertGT5ToGT6,
     [] { return Gt5().Ctl5(true, 119, 60, 101).Build(); },
     {{Gt6::CtlOnOff, {1, 0, 1, 96, 0, 30, 0, 50}}}},
    {"NameIsPaddedAndTheExpSwitchFunctionStaysClear",
     ConvertGT5ToGT6,
     [] {
         // The GT-6 name has sixteen places, so five spaces follow the eleven characters. The
         // master level is halved and rounded down, 45 to 22, and moves behind the three other
         // values. Ranges on that target are halved too and stop at 50: 60 to 101 becomes 30 to
         // 50.
         return Gt5().Name("Clean Lead!").Bytes(Gt5::MstrPatchLevel, {45, 1, 2, 3}).Build();
     },
     {{Gt6::PatchName,
       {'C', 'l', 'e', 'a', 'n', ' ', 'L', 'e', 'a', 'd', '!', ' ', ' ', ' ', ' ', ' '}},
      {Gt6::ExpSwOnOff, std::vector<int>(9, 0)},
      {Gt6::MstrSwitch, {0, 1, 2, 22, 0, 80, 3}}}},
};

// The prefix may be shared with the BitMatrix tests below, because GoogleTest requires it to be
// unique only within one test suite.
INSTANTIATE_TEST_SUITE_P(GT5ToGT6, Golden, ::testing::ValuesIn(Cases), GoldenName);

// NoAssignForExp raises its bit without an EXP function being set, so the report follows the
// assigns alone. Its neighbour writes 7, binary 0111, to the switches of assigns 5 to 8, which
// leaves assign 8 off. The neighbour of AcAndFbSg keeps the FB/SG and changes the MOD type
// instead, to show that it is the AC that counts and not an active MOD.
const BitCase Bits[] = {
    {"FbSgAndTr", ConvertGT5ToGT6, 0x1, [] { return Tremolo().On(B5::FbSg).Build(); },
     [] { return Tremolo().Build(); }},
    {"ExtOdDsAndOd", ConvertGT5ToGT6, 0x2, [] { return Gt5().On(B5::Loop).On(B5::OdDs).Build(); },
     [] { return Gt5().On(B5::Loop).Build(); }},
    {"DelayReverse", ConvertGT5ToGT6, 0x10, [] { return Gt5().Set(Gt5::DdMode, 3).Build(); },
     [] { return Gt5().Set(Gt5::DdMode, 1).Build(); }},
    {"AssignTarget", ConvertGT5ToGT6, 0x20, [] { return Gt5().Assign5(3, true, 126).Build(); },
     [] { return Gt5().Assign5(3, true, 125).Build(); }},
    {"AssignSource", ConvertGT5ToGT6, 0x40,
     [] { return Gt5().Assign5(3, true, 1, 0, 0, 4).Build(); },
     [] { return Gt5().Assign5(3, true, 1, 0, 0, 3).Build(); }},
    {"ModAndPan", ConvertGT5ToGT6, 0x100, [] { return Pan().On(B5::Mod).Build(); },
     [] { return Pan().Build(); }},
    {"AcAndSfx", ConvertGT5ToGT6, 0x200, [] { return Ac().Exp5(true, 0).Build(); },
     [] { return Ac().Exp5(true, 1).Build(); }},
    {"CsLmAndSfx", ConvertGT5ToGT6, 0x400, [] { return CsLm().Ctl5(true, 0).Build(); },
     [] { return CsLm().Ctl5(true, 1).Build(); }},
    {"NoAssignForExp", ConvertGT5ToGT6, 0x800, [] { return AllAssignsOn().Build(); },
     [] { return AllAssignsOn().Assign5(8, false, 1).Set(Gt5::SwitchesAssign58, 7).Build(); }},
    {"CsLmAndFbSg", ConvertGT5ToGT6, 0x4000, [] { return CsLm().On(B5::FbSg).Build(); },
     [] { return CsLm().Build(); }},
    {"CsLmAndTr", ConvertGT5ToGT6, 0x8000, [] { return CsLm().On(B5::Tr).Build(); },
     [] { return CsLm().Build(); }},
    {"CsLmAndAc", ConvertGT5ToGT6, 0x10000,
     [] { return CsLm().On(B5::Mod).Set(Gt5::ModType, 8).Build(); },
     [] { return CsLm().On(B5::Mod).Set(Gt5::ModType, 1).Build(); }},
    {"AcAndTr", ConvertGT5ToGT6, 0x20000, [] { return Ac().On(B5::Tr).Build(); },
     [] { return Ac().Build(); }},
    {"AcAndFbSg", ConvertGT5ToGT6, 0x40000, [] { return Ac().On(B5::FbSg).Build(); },
     [] { return Ac().On(B5::FbSg).Set(Gt5::ModType, 1).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT5ToGT6, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
