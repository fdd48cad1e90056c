#include "BitMatrix.h"
#include "Golden.h"
#include "PatchBuilder.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

using namespace rw;
using namespace rw::test;

namespace {

// GT-5 switch bytes: 0 RVB 1h, Mstr 2h; 1 MOD 1h, DD 2h, CE 4h, TR 8h; 2 OD/DS 1h,
// PRE 2h, SP 4h; 3 FB/SG 1h, CS/LM 2h, WAH 4h, Loop 8h; 7 EXP 1h, CTL 2h.
PatchBuilder Gt6() {
    return PatchBuilder(FormatGT6);
}
// Controllers left on target 0 (the FX1 switch) would report a GT-5 target the FX1
// types without a GT-5 switch of their own lack, switched on or not.
PatchBuilder AwayFromFx1(PatchBuilder b) {
    b.Ctl6(false, 5);
    for (int k = 1; k <= 8; ++k) b.Assign6(k, false, 5);
    return b;
}
PatchBuilder Fx1(int type) {
    return AwayFromFx1(Gt6().Set(0, 1).Set(2, type));
}
PatchBuilder Fx2(PatchBuilder b, int type) {
    return b.Set(93, 1).Set(95, type);
}

const std::vector<int> PlainChain = {0, 1, 2, 4, 3, 5, 6, 7, 8, 11, 9, 10, 12, 13, 14};

const GoldenCase Cases[] = {
    {"Fx1AsSgBecomesFbSgTypeOneWithTheSlowGearValues",
     ConvertGT6ToGT5,
     [] {
         return Fx1(5).Bytes(20, {7, 8}).Build();
     },
     {{3, {1}}, {24, {1}}, {31, {7, 8}}}},
    {"Fx1AsLimiterBecomesTheCsLmWithItsValues",
     ConvertGT6ToGT5,
     [] {
         return Fx1(1).Bytes(3, {1, 2, 3, 4, 5, 6, 7, 8}).Build();
     },
     {{3, {2}}, {33, {1, 1, 2, 3, 4, 5, 6, 7, 8}}, {8, PlainChain}}},
    {"Fx1AsAcWithFx2OffTakesTheModBlockAndFx1sPlace",
     ConvertGT6ToGT5,
     [] {
         return Fx1(2).Bytes(11, {11, 12, 13}).Build();
     },
     {{1, {1}},
      {81, {8}},
      {144, {11, 12, 13}},
      {8, {8, 1, 2, 4, 3, 5, 6, 7, 0, 11, 9, 10, 12, 13, 14}}}},
    {"Fx1AsAcWithFx2OnAsFlangerLosesTheBlockWithoutABit",
     ConvertGT6ToGT5,
     [] { return Fx2(Fx1(2), 1).Build(); },
     {{1, {1}}, {81, {1}}, {8, PlainChain}}},
    {"Fx1AsAcWithAnAssignOnTheFx2SwitchLeavesTheBlockToFx2",
     ConvertGT6ToGT5,
     [] { return Fx1(2).Assign6(1, true, 85).Build(); },
     {{1, {1}}, {81, {2}}, {Gt5Assign(1), {59}}, {8, PlainChain}},
     0x2000000},
    {"Fx1AsTremoloWithFx2AsPanKeepsThePanInTheTrBlock",
     ConvertGT6ToGT5,
     [] {
         return Fx2(Fx1(4).Bytes(17, {10, 20, 30}), 6).Bytes(153, {60, 70, 80}).Build();
     },
     {{1, {8}}, {183, {1, 1, 70, 80}}, {8, PlainChain}},
     0x1000000},
    {"Fx1AsTremoloWithFx2AsFlangerTakesFx1sPlace",
     ConvertGT6ToGT5,
     [] {
         return Fx2(Fx1(4).Bytes(17, {60, 20, 30}), 1).Bytes(153, {9, 9, 9}).Build();
     },
     {{1, {9}},
      {81, {1}},
      {183, {0, 1, 20, 30}},
      {8, {11, 1, 2, 4, 3, 5, 6, 7, 8, 0, 9, 10, 12, 13, 14}}}},
    {"Fx2AsPanAloneBecomesTheTrInPanMode",
     ConvertGT6ToGT5,
     [] {
         return Fx2(Gt6(), 6).Bytes(153, {40, 101, 80}).Build();
     },
     {{1, {8}}, {81, {0}}, {183, {1, 0, 50, 80}}},
     0x800000},
    {"Fx2As2ceIsDroppedWithItsBit",
     ConvertGT6ToGT5,
     [] {
         return Fx2(Gt6(), 5).Bytes(96, {9, 9}).Build();
     },
     {{1, {0}}, {81, {0}}, {108, {0, 0}}},
     0x200000},
    {"ChainGetsCsLmLoopSpeakerAndTrBehindTheirNeighbours",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Chain({5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10}).Build();
     },
     {{8, {8, 11, 0, 1, 2, 4, 3, 5, 6, 7, 9, 10, 12, 13, 14}}}},
    {"HarmonistValuesTimesAndHarmonies",
     ConvertGT6ToGT5,
     [] {
         return Fx2(Gt6(), 2)
             .Bytes(112, {8, 30, 1, 44, 3, 4, 5, 3, 0, 6, 7, 9})
             .Bytes(126, {21, 22})
             .Bytes(133, {23, 24})
             .Build();
     },
     {{1, {1}}, {81, {0, 8, 4, 21, 22, 1, 1, 1, 44, 3, 4, 4, 23, 24, 0, 5, 0, 1, 22, 6, 7, 9}}},
     0x800000},
    {"PitchShifterValuesFillTheHarmonist",
     ConvertGT6ToGT5,
     [] {
         return Fx2(Gt6(), 3)
             .Set(113, 3)
             .Bytes(125, {11, 21, 22, 0, 100, 0, 12, 13, 23, 24, 1, 72, 14, 15})
             .Build();
     },
     {{81, {0, 0, 11, 21, 22, 0, 3, 0, 100, 0, 12, 13, 23, 24, 0, 0, 0, 1, 72, 14, 0, 15}}}},
    {"AnSddTimeAboveFourHundredBecomesTwoHundred",
     ConvertGT6ToGT5,
     [] { return Gt6().Set14(163, 450).Build(); },
     {{124, {1, 72}}},
     0x800000},
    {"AnSddTimeOfThreeHundredStays",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Set14(163, 300).Bytes(165, {1, 2}).Build();
     },
     {{124, {2, 44, 1, 2}}}},
    {"RatesAboveHundredBecomeFifty",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(97, 101).Set(156, 120).Set(229, 101).Set(53, 101).Build(); },
     {{109, {50}}, {140, {50}}, {178, {50}}, {50, {50}}},
     0x800000},
    {"WahInItsThirdModeTakesItsOwnPedalValues",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Set(42, 1).Set(44, 2).Bytes(46, {1, 2, 3}).Bytes(57, {4, 5}).Build();
     },
     {{3, {4}}, {42, {0, 4, 5, 3}}}},
    {"OdDsTypesAboveSixteenAreTheLoop",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Set(59, 1).Bytes(61, {17, 33, 1, 2, 3}).Build();
     },
     {{2, {0, 8}}, {53, {33, 0, 33, 1, 2, 3}}}},
    {"CustomOdDsTypesKeepTheirGt5Numbers",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(59, 1).Set(61, 16).Build(); },
     {{2, {1, 0}}, {54, {12}}}},
    {"PreampTypesAndTheirSpeakers",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Set(66, 1).Set(68, 2).Set(77, 1).Bytes(79, {7, 8, 9}).Build();
     },
     // Type 2 is the speaker alone: the GT-5's preamp stays off, on no custom setting.
     {{2, {4}}, {59, {0}}, {68, {1, 7, 8, 9}}}},
    {"MetalTypesTakeTheGt5sHighestGainType",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(66, 1).Set(68, 29).Build(); },
     {{2, {2}}, {59, {11}}}},
    {"ACustomPreampHasNoSpeakerType",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(68, 31).Build(); },
     {{59, {13}}, {68, {0}}}},
    {"DelayMillisecondsAndTempoNotes",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Set(217, 1).Bytes(219, {1, 50, 7, 4, 5, 6, 7}).Build();
     },
     {{1, {2}}, {164, {0, 1, 7, 111, 0, 4, 5}}, {174, {6, 7, 100}}}},
    {"DelayCodeNinetyOneIsTheTempoNoteTen",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(220, 91).Build(); },
     {{164, {1, 0, 0, 0, 10}}}},
    {"MasterValueTwentyDoublesToForty",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Bytes(243, {1, 2, 3, 20, 4, 5, 6}).Build();
     },
     {{0, {2}}, {195, {40, 2, 3, 6}}}},
    {"ExpPedalDrivesTheWahInPedalMode",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(42, 1).ExpPedal6(true, 5, 90).Build(); },
     {{7, {1}}, {200, {11, 0, 0, 5, 0, 90}}}},
    {"ExpPedalWithPbOnIsSwitchedOff",
     ConvertGT6ToGT5,
     [] { return Fx2(Gt6(), 4).ExpPedal6(true, 5, 90).Build(); },
     {{7, {0}}, {200, {0, 0, 0, 5, 0, 90}}},
     0x280000},
    {"ExpPedalOtherwiseDrivesTheFootVolume",
     ConvertGT6ToGT5,
     [] { return Gt6().ExpPedal6(true, 5, 90).Build(); },
     {{7, {1}}, {200, {121}}}},
    {"SwitchTargetsFollowThePatchsTypes",
     ConvertGT6ToGT5,
     [] {
         return Gt6()
             .Set(2, 4)
             .Set(44, 1)
             .Set(95, 15)
             .Ctl6(true, 0)
             .Assign6(1, true, 41)
             .Assign6(2, true, 85)
             .Build();
     },
     {{7, {2}}, {206, {112}}, {Gt5Assign(1), {13}}, {Gt5Assign(2), {66}}}},
    {"HarmonistTargetsPairAsTheOtherMapsPairThem",
     ConvertGT6ToGT5,
     [] { return Gt6().Assign6(1, true, 104).Assign6(2, true, 105).Assign6(3, true, 107).Build(); },
     {{5, {5}}, {Gt5Assign(1), {46}}, {Gt5Assign(2), {0}}, {Gt5Assign(3), {47}}},
     0x20},
    {"RangesFitTheGt5Values",
     ConvertGT6ToGT5,
     [] {
         return Gt6()
             .Assign6(1, true, 55, 15, 16)
             .Assign6(2, true, 224, 10, 60)
             .Assign6(3, true, 17, 0, 120)
             .Assign6(4, true, 61, 30, 31)
             .Build();
     },
     {{Gt5Assign(1), {21, 0, 0, 11, 0, 12}},
      {Gt5Assign(2), {119, 0, 0, 20, 0, 100}},
      {Gt5Assign(3), {113, 0, 0, 0, 0, 100}},
      {Gt5Assign(4), {27, 0, 0, 12, 0, 13}}}},
    {"AnAssignCarriesItsFieldsWithMappedSource",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Assign6(1, true, 226, 3, 300, 6).Bytes(Gt6Assign(1) + 9, {1, 2, 3}).Build();
     },
     {{5, {1}}, {Gt5Assign(1), {121, 0, 0, 3, 2, 44, 8, 1, 2, 3, 0, 0, 0, 0, 0, 0}}}},
    {"AnAssignOnATargetTheGt5LacksStaysAllZero",
     ConvertGT6ToGT5,
     [] {
         return Gt6().Assign6(2, true, 1, 5, 90, 3).Bytes(Gt6Assign(2) + 9, {1, 2, 3}).Build();
     },
     {{5, {0}}, {Gt5Assign(2), std::vector<int>(16, 0)}},
     0x20},
    {"CtlOnATargetTheGt5LacksIsSwitchedOff",
     ConvertGT6ToGT5,
     [] { return Gt6().Ctl6(true, 1, 3, 4).Set(297, 9).Build(); },
     {{7, {0}}, {206, {0, 0, 0, 0, 0, 0, 0, 0}}},
     0x20},
    {"NameKeepsItsFirstElevenCharactersAndTheTailIsZero",
     ConvertGT6ToGT5,
     [] { return Gt6().Name("Sixteen Letters!").Assign6(8, true, 5, 9, 99, 3).Build(); },
     {{342, {'S', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'L', 'e', 't'}},
      {353, std::vector<int>(41, 0)}}},
};

INSTANTIATE_TEST_SUITE_P(GT6ToGT5, Golden, ::testing::ValuesIn(Cases), GoldenName);

const BitCase Bits[] = {
    {"AssignTarget", ConvertGT6ToGT5, 0x20, [] { return Gt6().Assign6(1, true, 1).Build(); },
     [] { return Gt6().Assign6(1, true, 5).Build(); }},
    // PB is also a MOD type the GT-5 lacks.
    {"Pb", ConvertGT6ToGT5, 0x280000, [] { return Fx2(Gt6(), 4).ExpPedal6(true, 0, 9).Build(); },
     [] { return Fx2(Gt6(), 0).ExpPedal6(true, 0, 9).Build(); }},
    {"ExpPdlSw", ConvertGT6ToGT5, 0x100000, [] { return Gt6().Set(280, 1).Build(); },
     [] { return Gt6().Set(277, 1).Build(); }},
    {"ModType", ConvertGT6ToGT5, 0x200000, [] { return Gt6().Set(95, 12).Build(); },
     [] { return Gt6().Set(95, 11).Build(); }},
    {"SfxType", ConvertGT6ToGT5, 0x400000, [] { return AwayFromFx1(Gt6().Set(2, 7)).Build(); },
     [] { return Gt6().Set(2, 6).Build(); }},
    {"BpmRates", ConvertGT6ToGT5, 0x800000, [] { return Gt6().Set14(163, 401).Build(); },
     [] { return Gt6().Set14(163, 400).Build(); }},
    {"TrAndPan", ConvertGT6ToGT5, 0x1000000, [] { return Fx2(Gt6().Set(2, 4), 6).Build(); },
     [] { return Gt6().Set(2, 4).Set(95, 6).Build(); }},
    {"AcAndMod", ConvertGT6ToGT5, 0x2000000,
     [] { return AwayFromFx1(Gt6().Set(2, 2)).Assign6(1, true, 85).Build(); },
     [] { return AwayFromFx1(Gt6().Set(2, 2)).Assign6(1, false, 85).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT6ToGT5, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
