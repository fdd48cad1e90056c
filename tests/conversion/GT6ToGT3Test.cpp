#include "BitMatrix.h"
#include "Golden.h"
#include "PatchBuilder.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

using namespace rw;
using namespace rw::test;

namespace {

PatchBuilder Gt6() {
    return PatchBuilder(FormatGT6);
}

// FX2 switched on as a pan with its three values; FX1 off.
PatchBuilder PanOn() {
    return Gt6().Set(93, 1).Set(95, 6).Bytes(153, {60, 70, 80});
}
// FX2 switched on as PB with the EXP pedal function on.
PatchBuilder PbWithExp() {
    return Gt6().Set(93, 1).Set(95, 4).ExpPedal6(true, 0, 100);
}

const std::vector<int> DefaultChain = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

const GoldenCase Cases[] = {
    {"Fx1AsLimiterBecomesASwitchedOnCsLmOfThatType",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(0, 1).Set(2, 1).Bytes(3, {1, 2, 3, 4, 5, 6, 7, 8}).Build();
     },
     {{0, {0, 0}}, {26, {1, 1, 1, 2, 3, 4, 5, 6, 7, 8}}}},
    {"Fx1TypesGoToTheirSfxTypesWithTheirValues",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(0, 1).Set(2, 6).Bytes(22, {1, 2, 3, 4, 5, 6, 7}).Build();
     },
     {{0, {1, 3}}, {10, {1, 2, 3, 4, 5, 6, 7, 50}}, {26, {0}}}},
    {"Fx1AsFrtIsDroppedWithItsBitAndTheSfxOff",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(0, 1).Set(2, 8).Build(); },
     {{0, {0, 0}}, {26, {0}}},
     0x400000},
    {"Fx2AsPitchShifterBecomesTheHarmonistWithThePitchShifterValues",
     ConvertGT6ToGT3,
     [] {
         return Gt6()
             .Set(93, 1)
             .Set(95, 3)
             .Bytes(112, {8, 5})
             .Set(118, 6)
             .Set(122, 7)
             .Bytes(125, {21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43, 44})
             .Build();
     },
     {{77, {1, 0, 8, 21, 22, 23, 5, 31, 32, 33, 34, 35, 36, 37, 6, 41, 42, 43, 7, 44}}}},
    {"Fx2AsHarmonistKeepsItsValuesAndItsLastOne",
     ConvertGT6ToGT3,
     [] {
         return Gt6()
             .Set(93, 1)
             .Set(95, 2)
             .Bytes(112, {8, 5, 1, 2, 3, 4})
             .Bytes(118, {6, 11, 12, 13, 7, 9})
             .Build();
     },
     {{77, {1, 0, 8, 4, 0, 0, 5, 1, 2, 3, 4, 4, 0, 0, 6, 11, 12, 13, 7, 9}}}},
    {"Fx2AsPbIsDroppedWithItsBit",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(93, 1).Set(95, 4).Bytes(96, {9, 9, 9}).Build();
     },
     {{77, {0, 0}}, {103, {0, 0, 0}}},
     0x200000},
    {"Fx2AsUvIsDroppedWithItsBit",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(93, 1).Set(95, 8).Build(); },
     {{77, {0, 0}}},
     0x200000},
    {"ChainGetsTheCsLmRightBehindTheSfx",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Chain({3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10}).Build();
     },
     {{208, {4, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}}}},
    {"APanWithFx1FreeMovesIntoTheSfxAsTremoloInPanMode",
     ConvertGT6ToGT3,
     [] { return PanOn().Build(); },
     {{0, {1, 5}},
      {22, {1, 60, 70, 80}},
      {77, {0}},
      {208, {6, 1, 2, 3, 4, 5, 0, 7, 8, 9, 10, 11}}}},
    {"APanNextToAnFx1TremoloLeavesTheTremoloInTheSfxWithoutABit",
     ConvertGT6ToGT3,
     [] {
         return PanOn().Set(0, 1).Set(2, 4).Bytes(17, {10, 20, 30}).Build();
     },
     {{0, {1, 5}}, {22, {0, 10, 20, 30}}, {77, {0}}, {208, DefaultChain}}},
    {"APanWithAnAssignOnTheFx1SwitchLeavesTheSfxToFx1",
     ConvertGT6ToGT3,
     [] {
         return PanOn().Set(2, 5).Bytes(20, {33, 44}).Assign6(4, true, 0).Build();
     },
     {{0, {0, 1, 0, 0, 0, 33, 44}}, {22, {0}}, {77, {0}}, {208, DefaultChain}},
     0x4000000},
    {"OnlyTheExpPedalSwitchFunctionIsLookedAtWhenItIsOn",
     ConvertGT6ToGT3,
     [] { return PanOn().Set(280, 1).Set14(282, 5).Assign6(4, true, 0).Build(); },
     {{0, {1, 5}}, {22, {1}}},
     0x100000},
    {"PbWithTheExpPedalAndNoWahPedalSwitchesTheExpFunctionOff",
     ConvertGT6ToGT3,
     [] { return PbWithExp().Build(); },
     {{77, {0}}, {231, {0, 0, 0}}},
     0x280000},
    {"ExpPedalDrivesTheWahInPedalMode",
     ConvertGT6ToGT3,
     [] { return PbWithExp().Set(42, 1).Set(44, 0).ExpPedal6(true, 5, 90).Build(); },
     {{231, {1, 0, 38, 0, 5, 0, 90}}},
     0x200000},
    {"ExpPedalOtherwiseDrivesTheFootVolume",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(42, 1).Set(44, 1).ExpPedal6(true, 5, 90).Build(); },
     {{231, {1, 1, 75, 0, 5, 0, 90}}}},
    {"MasterValueTwentyDoublesToForty",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Bytes(243, {1, 2, 3, 20, 4, 5, 6}).Build();
     },
     {{201, {40, 4, 5, 1, 2, 3, 6}}}},
    {"MasterValueOfFiftyOrMoreGivesHundred",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(246, 50).Build(); },
     {{201, {100}}}},
    {"AnAssignOnATargetTheGt3LacksStaysOffButKeepsItsSourceAndBytes",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Assign6(3, true, 40, 5, 90, 10).Bytes(Gt6Assign(3) + 9, {1, 2, 3}).Build();
     },
     {{Gt3Assign(3), {0, 0, 0, 0, 0, 0, 0, 11, 1, 2, 3, 0, 0, 0, 0, 0}}},
     0x20},
    {"AnAssignCarriesOverWithItsTargetRangeAndSource",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Assign6(8, true, 226, 3, 300, 4).Bytes(Gt6Assign(8) + 9, {7, 8, 9}).Build();
     },
     {{Gt3Assign(8), {1, 1, 75, 0, 3, 2, 44, 3, 7, 8, 9}}}},
    {"AnAssignFromThePedalSourceOneIsSwitchedOff",
     ConvertGT6ToGT3,
     [] { return Gt6().Assign6(1, true, 2, 0, 100, 1).Build(); },
     {{Gt3Assign(1), {0, 0, 28, 0, 0, 0, 100, 0}}},
     0x40},
    {"CtlOnATargetTheGt3LacksIsSwitchedOff",
     ConvertGT6ToGT3,
     [] { return Gt6().Ctl6(true, 70, 1, 2).Set(297, 9).Build(); },
     {{238, {0, 0, 0, 0, 0, 0, 0, 0}}},
     0x20},
    {"RangeOfTheWahModeKeepsTheGt3Modes",
     ConvertGT6ToGT3,
     [] { return Gt6().Ctl6(true, 42, 1, 2).Set(297, 9).Build(); },
     {{238, {1, 0, 37, 0, 1, 0, 0, 9}}}},
    {"RangeOfAWahParameterIsNotCutToTheModes",
     ConvertGT6ToGT3,
     [] { return Gt6().Assign6(1, true, 45, 5, 90).Build(); },
     {{Gt3Assign(1), {1, 0, 42, 0, 5, 0, 90}}}},
    {"RangeOfTheMasterValueIsDoubledAsItsValue",
     ConvertGT6ToGT3,
     [] { return Gt6().Assign6(2, true, 224, 10, 60).Build(); },
     {{Gt3Assign(2), {1, 1, 70, 0, 20, 0, 100}}}},
    {"RangesOfTheTypeTargetsGoThroughTheTypeMaps",
     ConvertGT6ToGT3,
     [] { return Gt6().Assign6(1, true, 1, 2, 7).Assign6(2, true, 86, 0, 15).Build(); },
     {{Gt3Assign(1), {1, 0, 1, 0, 0, 0, 2}}, {Gt3Assign(2), {1, 0, 78, 0, 2, 0, 4}}}},
    {"OdDsTypeEightIsTheGt3TypeSeven",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(59, 1).Bytes(61, {8, 1, 2, 3, 4}).Build();
     },
     {{48, {1, 7, 1, 2, 3, 4}}}},
    {"CustomOdAndPreTypesBecomeTheFirstTypes",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(61, 16).Set(66, 1).Set(68, 31).Set(77, 1).Build(); },
     {{49, {0}}, {54, {1, 0}}},
     0xC},
    {"SpeakerAloneBecomesTheSpeakerOnlyTypeWithAFlatPreamp",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(77, 1).Bytes(68, {3, 9, 9, 9, 9, 9, 9, 9, 9}).Build();
     },
     {{54, {1, 13, 50, 50, 50, 50, 50, 50, 0, 1}}}},
    {"PreampAloneTurnsTheSpeakerNeutral",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(66, 1).Set(68, 12).Bytes(79, {7, 8, 9}).Build();
     },
     {{54, {1, 3}}, {64, {7, 0, 100}}}},
    {"WahInItsThirdModeTakesItsOwnPedalValues",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(42, 1).Set(44, 2).Bytes(46, {1, 2, 3}).Bytes(57, {4, 5}).Build();
     },
     {{36, {1, 0, 4, 5, 3}}}},
    {"DelayTimeCodeIsCopiedAsItIs",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(217, 1).Bytes(219, {1, 95, 7, 4, 5, 6, 7}).Build();
     },
     {{178, {1, 1, 95, 7, 4, 5, 6, 7}}}},
    {"NameKeepsItsFirstElevenCharactersAndTheTailIsZero",
     ConvertGT6ToGT3,
     [] { return Gt6().Name("Sixteen Letters!").Assign6(7, true, 2, 9, 99, 3).Build(); },
     {{220, {'S', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'L', 'e', 't'}},
      {374, std::vector<int>(20, 0)}}},
};

INSTANTIATE_TEST_SUITE_P(GT6ToGT3, Golden, ::testing::ValuesIn(Cases), GoldenName);

const BitCase Bits[] = {
    {"CustomOd", ConvertGT6ToGT3, 0x4, [] { return Gt6().Set(61, 15).Build(); },
     [] { return Gt6().Set(61, 17).Build(); }},
    {"CustomPre", ConvertGT6ToGT3, 0x8, [] { return Gt6().Set(68, 30).Build(); },
     [] { return Gt6().Set(68, 29).Build(); }},
    {"AssignTarget", ConvertGT6ToGT3, 0x20, [] { return Gt6().Assign6(2, true, 95).Build(); },
     [] { return Gt6().Assign6(2, true, 96).Build(); }},
    {"AssignSource", ConvertGT6ToGT3, 0x40,
     [] { return Gt6().Assign6(5, true, 2, 0, 0, 69).Build(); },
     [] { return Gt6().Assign6(5, true, 2, 0, 0, 68).Build(); }},
    // PB is also a MOD type the GT-3 lacks.
    {"Pb", ConvertGT6ToGT3, 0x280000, [] { return PbWithExp().Build(); },
     [] { return PbWithExp().Set(95, 0).Build(); }},
    {"ExpPdlSw", ConvertGT6ToGT3, 0x100000, [] { return Gt6().Set(280, 1).Build(); },
     [] { return Gt6().Set(277, 1).Build(); }},
    {"ModType", ConvertGT6ToGT3, 0x200000, [] { return Gt6().Set(95, 16).Build(); },
     [] { return Gt6().Set(95, 15).Build(); }},
    {"SfxType", ConvertGT6ToGT3, 0x400000, [] { return Gt6().Set(2, 9).Build(); },
     [] { return Gt6().Set(2, 7).Build(); }},
    {"PanAndSfx", ConvertGT6ToGT3, 0x4000000, [] { return PanOn().Ctl6(true, 0).Build(); },
     [] { return PanOn().Ctl6(true, 1).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT6ToGT3, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
