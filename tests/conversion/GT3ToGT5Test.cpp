#include "BitMatrix.h"
#include "Golden.h"
#include "PatchBuilder.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

using namespace rw;
using namespace rw::test;

namespace {

// GT-5 switch bytes: 1 MOD 1h, TR 8h; 2 OD/DS 1h, PRE 2h, SP 4h; 3 FB/SG 1h, Loop 8h.
PatchBuilder Gt3() {
    return PatchBuilder(FormatGT3);
}
// Controllers left on target 0 (the SFX switch) would report a GT-5 target the SFX
// types without a GT-5 block of their own lack, switched on or not.
PatchBuilder AwayFromSfx(PatchBuilder b) {
    b.Exp3(false, 2).Ctl3(false, 2);
    for (int k = 1; k <= 8; ++k) b.Assign3(k, false, 2);
    return b;
}
// SFX as FB, so that no AC competes for the GT-5 MOD block.
PatchBuilder Fb() {
    return Gt3().Set(1, 3);
}

const std::vector<int> PlainChain = {0, 11, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14};
const std::vector<int> AcChain = {8, 11, 1, 2, 4, 3, 5, 6, 7, 0, 9, 10, 12, 13, 14};

const GoldenCase Cases[] = {
    {"SfxAsFbBecomesFbSgWithTheFeedbackerValues",
     ConvertGT3ToGT5,
     [] {
         return Fb().Set(0, 1).Bytes(11, {1, 2, 3, 4, 5, 6}).Build();
     },
     {{0, {0, 0, 0, 1}}, {24, {0, 1, 2, 3, 4, 5, 6}}, {8, PlainChain}}},
    {"SfxAsSgBecomesFbSgTypeOneWithTheSlowGearValues",
     ConvertGT3ToGT5,
     [] {
         return Gt3().Set(0, 1).Set(1, 1).Bytes(5, {7, 8}).Build();
     },
     {{3, {1}}, {24, {1}}, {31, {7, 8}}}},
    {"SfxAsTremoloBecomesTheTr",
     ConvertGT3ToGT5,
     [] {
         return Gt3().Set(0, 1).Set(1, 5).Bytes(22, {1, 70, 20, 30}).Build();
     },
     {{1, {8}}, {183, {1, 1, 20, 30, 50}}}},
    {"AnAcWithTheModOffTakesTheModBlockAndTheSfxPlaceInTheChain",
     ConvertGT3ToGT5,
     [] {
         return Gt3().Set(0, 1).Bytes(2, {11, 12, 13}).Set(78, 1).Build();
     },
     {{1, {1}}, {81, {8}}, {144, {11, 12, 13}}, {8, AcChain}}},
    {"AnAcSwitchedOffStillTakesTheModPlaceInTheChain",
     ConvertGT3ToGT5,
     [] { return Gt3().Set(78, 1).Build(); },
     {{1, {0}}, {81, {8}}, {8, AcChain}}},
    {"AnAcWithTheExpOnTheModSwitchLeavesTheBlockToTheMod",
     ConvertGT3ToGT5,
     [] { return Gt3().Set(0, 1).Set(78, 1).Exp3(true, 77).Build(); },
     {{1, {1}}, {7, {1}}, {81, {1}}, {200, {53}}, {8, PlainChain}},
     0x2000000},
    {"AModSwitchedOnTakesTheBlockAndTheAcIsLostWithoutABit",
     ConvertGT3ToGT5,
     [] { return Gt3().Set(0, 1).Set(77, 1).Set(78, 2).Build(); },
     {{1, {1}}, {81, {2}}, {8, PlainChain}}},
    {"AModTypeTheGt5LacksLeavesTheBlockToTheAc",
     ConvertGT3ToGT5,
     [] {
         return Gt3().Set(77, 1).Set(78, 3).Bytes(97, {5, 6}).Build();
     },
     {{1, {0}}, {81, {8}}, {103, {0, 0}}, {8, AcChain}},
     0x200000},
    {"SfxAsAfbIsDroppedWithItsBit",
     ConvertGT3ToGT5,
     [] { return AwayFromSfx(Gt3().Set(0, 1).Set(1, 2)).Build(); },
     {{0, {0, 0, 0, 0}}},
     0x400000},
    {"OdDsTypeElevenSwitchesTheLoop",
     ConvertGT3ToGT5,
     [] {
         return Fb().Set(48, 1).Bytes(49, {11, 1, 2, 3, 4}).Build();
     },
     {{2, {0, 8}}, {53, {100, 11, 1, 2, 3, 4}}}},
    {"AnotherOdDsTypeSwitchesTheOdDs",
     ConvertGT3ToGT5,
     [] { return Fb().Set(48, 1).Set(49, 4).Build(); },
     {{2, {1, 0}}, {54, {4}}}},
    {"PreTypeThirteenIsTheSpeakerAlone",
     ConvertGT3ToGT5,
     [] { return Fb().Set(54, 1).Set(55, 13).Build(); },
     {{2, {4}}, {59, {0}}, {68, {1}}}},
    {"APreampTypeSwitchesPreAndSpeakerWithItsSpeakerType",
     ConvertGT3ToGT5,
     [] {
         return Fb().Set(54, 1).Set(55, 5).Bytes(64, {7, 8, 9}).Build();
     },
     {{2, {6}}, {59, {5}}, {68, {9, 7, 8, 9}}}},
    // The GT-5's 12 is its first custom setting, not a metal stack.
    {"MetalStackTakesTheGt5sHighestGainType",
     ConvertGT3ToGT5,
     [] { return Fb().Set(54, 1).Set(55, 12).Build(); },
     {{2, {6}}, {59, {11}}, {68, {13}}}},
    {"DelayCodeFiftyWithFineTimeSevenIs1007Milliseconds",
     ConvertGT3ToGT5,
     [] {
         return Fb().Set(178, 1).Bytes(179, {1, 50, 7, 4, 5, 6, 7}).Build();
     },
     {{1, {2}}, {164, {0, 1, 7, 111, 0, 4, 5}}, {174, {6, 7, 100}}}},
    {"DelayCodeNinetyFiveIsTheTempoNoteSeven",
     ConvertGT3ToGT5,
     [] { return Fb().Set(180, 95).Build(); },
     {{164, {1, 0, 0, 0, 7}}}},
    {"AWahRateAboveHundredIsANoteAndBecomesFifty",
     ConvertGT3ToGT5,
     [] { return Fb().Set(45, 101).Build(); },
     {{50, {50}}},
     0x800000},
    {"ModRatesAboveHundredBecomeFifty",
     ConvertGT3ToGT5,
     [] { return Fb().Set(97, 101).Set(188, 120).Build(); },
     {{103, {50}}, {178, {50}}},
     0x800000},
    {"HarmonistUserScalesAndTimesTakeTheGt5Forms",
     ConvertGT3ToGT5,
     [] { return Fb().Set(83, 30).Set14(84, 400).Set(91, 5).Set14(92, 250).Build(); },
     {{86, {1, 1, 1, 22}}, {95, {0, 5, 0, 1, 122}}},
     0x800000},
    {"ASddTimeAboveFourHundredBecomesTwoHundred",
     ConvertGT3ToGT5,
     [] {
         return Fb().Set14(138, 450).Bytes(140, {3, 4}).Build();
     },
     {{124, {1, 72, 3, 4}}},
     0x800000},
    {"SwitchTargetsFollowThePatchsTypes",
     ConvertGT3ToGT5,
     [] {
         return Gt3()
             .Set(1, 5)
             .Set(27, 1)
             .Set(37, 1)
             .Set(78, 10)
             .Exp3(true, 0)
             .Ctl3(true, 26)
             .Assign3(1, true, 77)
             .Assign3(2, true, 36)
             .Build();
     },
     {{200, {112}}, {206, {8}}, {Gt5Assign(1), {82}}, {Gt5Assign(2), {13}}}},
    {"ExpFunctionCarriesItsTargetAndRange",
     ConvertGT3ToGT5,
     [] { return Fb().Exp3(true, 2, 5, 300).Build(); },
     {{7, {1}}, {200, {91, 0, 0, 5, 2, 44}}}},
    {"RangesAreCappedToTheGt5Values",
     ConvertGT3ToGT5,
     [] { return Fb().Assign3(1, true, 49, 3, 12).Assign3(2, true, 15, 0, 120).Build(); },
     {{Gt5Assign(1), {21, 0, 0, 3, 0, 10}}, {Gt5Assign(2), {3, 0, 0, 0, 0, 100}}}},
    {"AnAssignCarriesItsFieldsWithMappedSourceAndTrigger",
     ConvertGT3ToGT5,
     [] {
         return Fb()
             .Assign3(1, true, 2, 5, 90, 7)
             .Bytes(Gt3Assign(1) + 8, {1, 2, 3, 8, 4, 5, 6, 7})
             .Build();
     },
     {{5, {1}}, {Gt5Assign(1), {91, 0, 0, 5, 0, 90, 8, 1, 2, 3, 9, 4, 5, 6, 7, 0}}}},
    {"AnAssignOnATargetTheGt5LacksStaysAllZeroAndTheNextIsConverted",
     ConvertGT3ToGT5,
     [] {
         return Fb()
             .Assign3(2, true, 1, 5, 90, 3)
             .Bytes(Gt3Assign(2) + 8, {1, 2, 3})
             .Assign3(3, true, 2)
             .Build();
     },
     {{5, {4}}, {Gt5Assign(2), std::vector<int>(16, 0)}, {Gt5Assign(3), {91}}},
     0x20},
    {"NameMasterAndTailAreWrittenAsTheGt5Has",
     ConvertGT3ToGT5,
     [] {
         return Fb().Name("Clean Lead!").Bytes(201, {44, 0, 0, 1, 2, 3, 4}).Build();
     },
     {{342, {'C', 'l', 'e', 'a', 'n', ' ', 'L', 'e', 'a', 'd', '!'}},
      {0, {2}},
      {195, {44, 2, 3, 4}},
      {353, std::vector<int>(41, 0)}}},
};

INSTANTIATE_TEST_SUITE_P(GT3ToGT5, Golden, ::testing::ValuesIn(Cases), GoldenName);

const BitCase Bits[] = {
    {"AssignTarget", ConvertGT3ToGT5, 0x20, [] { return Gt3().Assign3(1, true, 1).Build(); },
     [] { return Gt3().Assign3(1, true, 2).Build(); }},
    {"ModType", ConvertGT3ToGT5, 0x200000, [] { return Gt3().Set(78, 5).Build(); },
     [] { return Gt3().Set(78, 6).Build(); }},
    {"SfxType", ConvertGT3ToGT5, 0x400000, [] { return AwayFromSfx(Gt3().Set(1, 4)).Build(); },
     [] { return Gt3().Set(1, 5).Build(); }},
    {"BpmRates", ConvertGT3ToGT5, 0x800000, [] { return Gt3().Set(45, 101).Build(); },
     [] { return Gt3().Set(45, 100).Build(); }},
    // The blank GT-3 patch holds an AC in its SFX and its MOD off.
    {"AcAndMod", ConvertGT3ToGT5, 0x2000000, [] { return Gt3().Ctl3(true, 77).Build(); },
     [] { return Gt3().Ctl3(true, 76).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT3ToGT5, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
