/*
 * Runs ConvertGT6ToGT5 against two tables. A Cases row builds a GT-6 patch, which the Golden suite
 * converts and compares with runs of GT-5 bytes and the exact flags; a Bits row pairs one flag bit
 * with two nearly equal patches for the BitMatrix suite. The builders at the top stack: Gt6 starts
 * a patch, Fx1 switches FX1 on and moves the controllers off it, Fx2 adds FX2 to whatever it is
 * given.
 */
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
    // Gt6 also names the scope of the GT-6 positions; Gt6() and Gt6::X can stand side by side
    // because lookup of a name before :: ignores functions.
    return PatchBuilder(FormatGT6);
}
// Controllers left on target 0 (the FX1 switch) would report a GT-5 target the FX1
// types without a GT-5 switch of their own lack, switched on or not.
PatchBuilder AwayFromFx1(PatchBuilder b) {
    // Target 5 exists on the GT-5, so it raises no flag. CTL and assigns 1 to 8 are all rewritten
    // here, so a case must add its own assign after this call.
    b.Ctl6(false, 5);
    for (int k = 1; k <= 8; ++k) b.Assign6(k, false, 5);
    return b;
}
PatchBuilder Fx1(int type) {
    return AwayFromFx1(Gt6().Set(Gt6::Fx1Switch, 1).Set(Gt6::Fx1Type, type));
}
// Types used below: 0 phaser, 1 flanger, 2 harmonist, 3 pitch shifter, 4 PB, 5 2CE, 6 pan.
PatchBuilder Fx2(PatchBuilder b, int type) {
    return b.Set(Gt6::Fx2Switch, 1).Set(Gt6::Fx2Type, type);
}

// What the GT-6 order 0 to 10 turns into. Four GT-5 blocks have no GT-6 entry of their own and
// follow a neighbour: CS/LM (1) behind 0, Loop (3) behind 4, SP (6) behind 5 and TR (11) behind 8.
const std::vector<int> PlainChain = {0, 1, 2, 4, 3, 5, 6, 7, 8, 11, 9, 10, 12, 13, 14};

// A row without a last number expects flags of 0, so it also proves that nothing was reported.
// Positions a row does not list go unchecked, and one run may span several neighbouring fields.
const GoldenCase Cases[] = {
    {"Fx1AsSgBecomesFbSgTypeOneWithTheSlowGearValues",
     ConvertGT6ToGT5,
     [] {
         return Fx1(5).Bytes(Gt6::SgSens, {7, 8}).Build();
     },
     {{Gt5::SwitchesFbCsWahLp, {1}}, {Gt5::FbSgType, {1}}, {Gt5::SgSens, {7, 8}}}},
    {"Fx1AsLimiterBecomesTheCsLmWithItsValues",
     ConvertGT6ToGT5,
     [] {
         // The run starts with the CS/LM type, 1 for the limiter, and the eight values follow.
         // CS/LM already stands next to FX1's place, so the chain stays plain.
         return Fx1(1).Bytes(Gt6::CsSustain, {1, 2, 3, 4, 5, 6, 7, 8}).Build();
     },
     {{Gt5::SwitchesFbCsWahLp, {2}},
      {Gt5::CsLmType, {1, 1, 2, 3, 4, 5, 6, 7, 8}},
      {Gt5::Chain1, PlainChain}}},
    {"Fx1AsAcWithFx2OffTakesTheModBlockAndFx1sPlace",
     ConvertGT6ToGT5,
     [] {
         // The AC is MOD type 8 on the GT-5. Against PlainChain, 8 and 0 trade places, so the AC
         // sounds where FX1 stood.
         return Fx1(2).Bytes(Gt6::AcTop, {11, 12, 13}).Build();
     },
     {{Gt5::SwitchesModDdCeTr, {1}},
      {Gt5::ModType, {8}},
      {Gt5::AcTop, {11, 12, 13}},
      {Gt5::Chain1, {8, 1, 2, 4, 3, 5, 6, 7, 0, 11, 9, 10, 12, 13, 14}}}},
    {"Fx1AsAcWithFx2OnAsFlangerLosesTheBlockWithoutABit",
     ConvertGT6ToGT5,
     [] { return Fx2(Fx1(2), 1).Build(); },
     {{Gt5::SwitchesModDdCeTr, {1}}, {Gt5::ModType, {1}}, {Gt5::Chain1, PlainChain}}},
    {"Fx1AsAcWithAnAssignOnTheFx2SwitchLeavesTheBlockToFx2",
     ConvertGT6ToGT5,
     [] { return Fx1(2).Assign6(1, true, 85).Build(); },
     {{Gt5::SwitchesModDdCeTr, {1}},
      {Gt5::ModType, {2}},
      {Gt5Assign(1), {59}},
      {Gt5::Chain1, PlainChain}},
     0x2000000},
    {"Fx1AsTremoloWithFx2AsPanKeepsThePanInTheTrBlock",
     ConvertGT6ToGT5,
     [] {
         // Both effects need the one TR block and the pan wins: mode 1, wave 60 turned into 1,
         // then 70 and 80. The tremolo's 10, 20, 30 are lost, which the flag reports.
         return Fx2(Fx1(4).Bytes(Gt6::TrWave, {10, 20, 30}), 6)
             .Bytes(Gt6::PnWave, {60, 70, 80})
             .Build();
     },
     {{Gt5::SwitchesModDdCeTr, {8}}, {Gt5::TrMode, {1, 1, 70, 80}}, {Gt5::Chain1, PlainChain}},
     0x1000000},
    {"Fx1AsTremoloWithFx2AsFlangerTakesFx1sPlace",
     ConvertGT6ToGT5,
     [] {
         // The flanger goes to MOD and leaves TR free, so the switches are 1 + 8 = 9. The mode is
         // 0 for tremolo, the pan's nines must not appear, and 11 trades places with 0.
         return Fx2(Fx1(4).Bytes(Gt6::TrWave, {60, 20, 30}), 1)
             .Bytes(Gt6::PnWave, {9, 9, 9})
             .Build();
     },
     {{Gt5::SwitchesModDdCeTr, {9}},
      {Gt5::ModType, {1}},
      {Gt5::TrMode, {0, 1, 20, 30}},
      {Gt5::Chain1, {11, 1, 2, 4, 3, 5, 6, 7, 8, 0, 9, 10, 12, 13, 14}}}},
    {"Fx2AsPanAloneBecomesTheTrInPanMode",
     ConvertGT6ToGT5,
     [] {
         // Wave 40 becomes 0 where 60 became 1 above; the rate 101 falls back to 50, which sets
         // the flag.
         return Fx2(Gt6(), 6).Bytes(Gt6::PnWave, {40, 101, 80}).Build();
     },
     {{Gt5::SwitchesModDdCeTr, {8}}, {Gt5::ModType, {0}}, {Gt5::TrMode, {1, 0, 50, 80}}},
     0x800000},
    {"Fx2As2ceIsDroppedWithItsBit",
     ConvertGT6ToGT5,
     [] {
         // The nines lie in the phaser's bytes and must not be carried over for a type that is
         // dropped.
         return Fx2(Gt6(), 5).Bytes(Gt6::PhType, {9, 9}).Build();
     },
     {{Gt5::SwitchesModDdCeTr, {0}}, {Gt5::ModType, {0}}, {Gt5::PhType, {0, 0}}},
     0x200000},
    {"ChainGetsCsLmLoopSpeakerAndTrBehindTheirNeighbours",
     ConvertGT6ToGT5,
     [] {
         // FX2 (5) comes first, so MOD and TR (8, 11) lead as a pair; the other pairs stay
         // together too.
         return Gt6().Chain({5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10}).Build();
     },
     {{Gt5::Chain1, {8, 11, 0, 1, 2, 4, 3, 5, 6, 7, 9, 10, 12, 13, 14}}}},
    {"HarmonistValuesTimesAndHarmonies",
     ConvertGT6ToGT5,
     [] {
         // Harmony 30 becomes the pair 1, 1 and harmony 5 the pair 0, 5. The first time, 1 * 128 +
         // 44 = 172, stays; the second, 3 * 128 = 384, is too long and becomes 150 (1, 22), which
         // sets the flag. The pitches come from the pitch shifter's bytes.
         return Fx2(Gt6(), 2)
             .Bytes(Gt6::HrVoice, {8, 30, 1, 44, 3, 4, 5, 3, 0, 6, 7, 9})
             .Bytes(Gt6::PsVoice1Pitch, {21, 22})
             .Bytes(Gt6::PsVoice2Pitch, {23, 24})
             .Build();
     },
     {{Gt5::SwitchesModDdCeTr, {1}},
      {Gt5::ModType, {0, 8, 4, 21, 22, 1, 1, 1, 44, 3, 4, 4, 23, 24, 0, 5, 0, 1, 22, 6, 7, 9}}},
     0x800000},
    {"PitchShifterValuesFillTheHarmonist",
     ConvertGT6ToGT5,
     [] {
         // The type becomes 0, the harmonist, and the voice byte 0. Harmony 3 still comes from the
         // harmonist's own byte, while both times, 100 and 200 (1, 72), fit and raise no flag.
         return Fx2(Gt6(), 3)
             .Set(Gt6::HrVoice1Harmony, 3)
             .Bytes(Gt6::Ps1Mode, {11, 21, 22, 0, 100, 0, 12, 13, 23, 24, 1, 72, 14, 15})
             .Build();
     },
     {{Gt5::ModType,
       {0, 0, 11, 21, 22, 0, 3, 0, 100, 0, 12, 13, 23, 24, 0, 0, 0, 1, 72, 14, 0, 15}}}},
    {"AnSddTimeAboveFourHundredBecomesTwoHundred",
     ConvertGT6ToGT5,
     [] { return Gt6().Set14(Gt6::SddDelayTime, 450).Build(); },
     {{Gt5::SddDelayTime, {1, 72}}},
     0x800000},
    {"AnSddTimeOfThreeHundredStays",
     ConvertGT6ToGT5,
     [] {
         // 300 is stored as 2 * 128 + 44. The row above ends at 200, stored as 1, 72.
         return Gt6().Set14(Gt6::SddDelayTime, 300).Bytes(Gt6::SddFeedback, {1, 2}).Build();
     },
     {{Gt5::SddDelayTime, {2, 44, 1, 2}}}},
    {"RatesAboveHundredBecomeFifty",
     ConvertGT6ToGT5,
     [] {
         // A rate over 100 goes to the middle value 50, not to the limit.
         return Gt6()
             .Set(Gt6::PhRate, 101)
             .Set(Gt6::VbRate, 120)
             .Set(Gt6::CeRate, 101)
             .Set(Gt6::AwRate, 101)
             .Build();
     },
     {{Gt5::PhRate, {50}}, {Gt5::VbRate, {50}}, {Gt5::CeRate, {50}}, {Gt5::AwRate, {50}}},
     0x800000},
    {"WahInItsThirdModeTakesItsOwnPedalValues",
     ConvertGT6ToGT5,
     [] {
         // Mode 2 becomes type 0. The frequency bytes 4 and 5 replace the pedal's 1 and 2, and
         // only its 3 is kept.
         return Gt6()
             .Set(Gt6::WahSwitch, 1)
             .Set(Gt6::WahMode, 2)
             .Bytes(Gt6::WahPedalPos, {1, 2, 3})
             .Bytes(Gt6::FwFreq, {4, 5})
             .Build();
     },
     {{Gt5::SwitchesFbCsWahLp, {4}}, {Gt5::WahType, {0, 4, 5, 3}}}},
    {"OdDsTypesAboveSixteenAreTheLoop",
     ConvertGT6ToGT5,
     [] {
         // The 33 is used twice, as the loop's return level and in its usual place behind the
         // OD/DS type, which becomes 0. OD/DS goes off and Loop (8) on.
         return Gt6().Set(Gt6::OdDsSwitch, 1).Bytes(Gt6::OdDsType, {17, 33, 1, 2, 3}).Build();
     },
     {{Gt5::SwitchesOdPreSpEq, {0, 8}}, {Gt5::LoopReturnLevel, {33, 0, 33, 1, 2, 3}}}},
    {"CustomOdDsTypesKeepTheirGt5Numbers",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(Gt6::OdDsSwitch, 1).Set(Gt6::OdDsType, 16).Build(); },
     {{Gt5::SwitchesOdPreSpEq, {1, 0}}, {Gt5::OdDsType, {12}}}},
    {"PreampTypesAndTheirSpeakers",
     ConvertGT6ToGT5,
     [] {
         return Gt6()
             .Set(Gt6::PreSwitch, 1)
             .Set(Gt6::PreType, 2)
             .Set(Gt6::PreSpeaker, 1)
             .Bytes(Gt6::PreMicSetting, {7, 8, 9})
             .Build();
     },
     // Type 2 is the speaker alone: the GT-5's preamp stays off, on no custom setting.
     {{Gt5::SwitchesOdPreSpEq, {4}}, {Gt5::PreType, {0}}, {Gt5::SpType, {1, 7, 8, 9}}}},
    {"MetalTypesTakeTheGt5sHighestGainType",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(Gt6::PreSwitch, 1).Set(Gt6::PreType, 29).Build(); },
     {{Gt5::SwitchesOdPreSpEq, {2}}, {Gt5::PreType, {11}}}},
    {"ACustomPreampHasNoSpeakerType",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(Gt6::PreType, 31).Build(); },
     {{Gt5::PreType, {13}}, {Gt5::SpType, {0}}}},
    {"DelayMillisecondsAndTempoNotes",
     ConvertGT6ToGT5,
     [] {
         // Code 50 with 7 behind it gives 1007, stored as 7 * 128 + 111, with time mode 0 and note
         // 0. The next row's code 91 gives time mode 1 and no milliseconds.
         return Gt6().Set(Gt6::DdSwitch, 1).Bytes(Gt6::DdMode, {1, 50, 7, 4, 5, 6, 7}).Build();
     },
     {{Gt5::SwitchesModDdCeTr, {2}},
      {Gt5::DdTimeMode, {0, 1, 7, 111, 0, 4, 5}},
      {Gt5::DdHighCut, {6, 7, 100}}}},
    {"DelayCodeNinetyOneIsTheTempoNoteTen",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(Gt6::DdDelayTime, 91).Build(); },
     {{Gt5::DdTimeMode, {1, 0, 0, 0, 10}}}},
    {"MasterValueTwentyDoublesToForty",
     ConvertGT6ToGT5,
     [] {
         // The 4 and 5 have no place in the GT-5's run, where 6 follows 3 directly.
         return Gt6().Bytes(Gt6::MstrSwitch, {1, 2, 3, 20, 4, 5, 6}).Build();
     },
     {{Gt5::SwitchesRvbMstr, {2}}, {Gt5::MstrPatchLevel, {40, 2, 3, 6}}}},
    {"ExpPedalDrivesTheWahInPedalMode",
     ConvertGT6ToGT5,
     [] { return Gt6().Set(Gt6::WahSwitch, 1).ExpPedal6(true, 5, 90).Build(); },
     {{Gt5::SwitchesExpCtl, {1}}, {Gt5::ExpTarget, {11, 0, 0, 5, 0, 90}}}},
    {"ExpPedalWithPbOnIsSwitchedOff",
     ConvertGT6ToGT5,
     [] { return Fx2(Gt6(), 4).ExpPedal6(true, 5, 90).Build(); },
     {{Gt5::SwitchesExpCtl, {0}}, {Gt5::ExpTarget, {0, 0, 0, 5, 0, 90}}},
     0x280000},
    {"ExpPedalOtherwiseDrivesTheFootVolume",
     ConvertGT6ToGT5,
     [] { return Gt6().ExpPedal6(true, 5, 90).Build(); },
     {{Gt5::SwitchesExpCtl, {1}}, {Gt5::ExpTarget, {121}}}},
    {"SwitchTargetsFollowThePatchsTypes",
     ConvertGT6ToGT5,
     [] {
         // None of the effects is switched on: the stored types alone pick the target, so the FX1
         // switch becomes the TR's (112) for a tremolo.
         return Gt6()
             .Set(Gt6::Fx1Type, 4)
             .Set(Gt6::WahMode, 1)
             .Set(Gt6::Fx2Type, 15)
             .Ctl6(true, 0)
             .Assign6(1, true, 41)
             .Assign6(2, true, 85)
             .Build();
     },
     {{Gt5::SwitchesExpCtl, {2}},
      {Gt5::CtlTarget, {112}},
      {Gt5Assign(1), {13}},
      {Gt5Assign(2), {66}}}},
    {"HarmonistTargetsPairAsTheOtherMapsPairThem",
     ConvertGT6ToGT5,
     [] { return Gt6().Assign6(1, true, 104).Assign6(2, true, 105).Assign6(3, true, 107).Build(); },
     {{Gt5::SwitchesAssign14, {5}},
      {Gt5Assign(1), {46}},
      {Gt5Assign(2), {0}},
      {Gt5Assign(3), {47}}},
     0x20},
    {"RangesFitTheGt5Values",
     ConvertGT6ToGT5,
     [] {
         // Ends that are type numbers go through the type map: OD/DS 15 and 16 become 11 and 12,
         // preamp 30 and 31 become 12 and 13. The master's ends double, 10 to 20, and 60 stops at
         // 100 instead of 120. The end 120 in the third assign is cut to 100.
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
         // The upper end 300 is stored as 2, 44, source 6 becomes 8, and the mode bytes 1, 2, 3
         // follow unchanged.
         return Gt6()
             .Assign6(1, true, 226, 3, 300, 6)
             .Bytes(Gt6Assign(1, Gt6::AssignMode), {1, 2, 3})
             .Build();
     },
     {{Gt5::SwitchesAssign14, {1}},
      {Gt5Assign(1), {121, 0, 0, 3, 2, 44, 8, 1, 2, 3, 0, 0, 0, 0, 0, 0}}}},
    {"AnAssignOnATargetTheGt5LacksStaysAllZero",
     ConvertGT6ToGT5,
     [] {
         // Range, source and mode are filled in so that a partly copied assign would show among
         // the 16 zeros.
         return Gt6()
             .Assign6(2, true, 1, 5, 90, 3)
             .Bytes(Gt6Assign(2, Gt6::AssignMode), {1, 2, 3})
             .Build();
     },
     {{Gt5::SwitchesAssign14, {0}}, {Gt5Assign(2), std::vector<int>(16, 0)}},
     0x20},
    {"CtlOnATargetTheGt5LacksIsSwitchedOff",
     ConvertGT6ToGT5,
     [] { return Gt6().Ctl6(true, 1, 3, 4).Set(Gt6::CtlMode, 9).Build(); },
     {{Gt5::SwitchesExpCtl, {0}}, {Gt5::CtlTarget, {0, 0, 0, 0, 0, 0, 0, 0}}},
     0x20},
    {"NameKeepsItsFirstElevenCharactersAndTheTailIsZero",
     ConvertGT6ToGT5,
     [] { return Gt6().Name("Sixteen Letters!").Assign6(8, true, 5, 9, 99, 3).Build(); },
     {{Gt5::PatchName, {'S', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'L', 'e', 't'}},
      {Gt5::PatchName + Gt5::PatchNameLength, std::vector<int>(41, 0)}}},
};

// GoldenName makes the row's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(GT6ToGT5, Golden, ::testing::ValuesIn(Cases), GoldenName);

// The first patch of a row meets the condition for the bit and the second stays just short of it,
// such as an SDD time of 401 against 400. Keep the two close, so that a failure points to that one
// condition.
const BitCase Bits[] = {
    {"AssignTarget", ConvertGT6ToGT5, 0x20, [] { return Gt6().Assign6(1, true, 1).Build(); },
     [] { return Gt6().Assign6(1, true, 5).Build(); }},
    // PB is also a MOD type the GT-5 lacks.
    {"Pb", ConvertGT6ToGT5, 0x280000, [] { return Fx2(Gt6(), 4).ExpPedal6(true, 0, 9).Build(); },
     [] { return Fx2(Gt6(), 0).ExpPedal6(true, 0, 9).Build(); }},
    {"ExpPdlSw", ConvertGT6ToGT5, 0x100000, [] { return Gt6().Set(Gt6::ExpSwOnOff, 1).Build(); },
     [] { return Gt6().Set(Gt6::ExpOnOff, 1).Build(); }},
    {"ModType", ConvertGT6ToGT5, 0x200000, [] { return Gt6().Set(Gt6::Fx2Type, 12).Build(); },
     [] { return Gt6().Set(Gt6::Fx2Type, 11).Build(); }},
    {"SfxType", ConvertGT6ToGT5, 0x400000,
     [] { return AwayFromFx1(Gt6().Set(Gt6::Fx1Type, 7)).Build(); },
     [] { return Gt6().Set(Gt6::Fx1Type, 6).Build(); }},
    {"BpmRates", ConvertGT6ToGT5, 0x800000,
     [] { return Gt6().Set14(Gt6::SddDelayTime, 401).Build(); },
     [] { return Gt6().Set14(Gt6::SddDelayTime, 400).Build(); }},
    {"TrAndPan", ConvertGT6ToGT5, 0x1000000,
     [] { return Fx2(Gt6().Set(Gt6::Fx1Type, 4), 6).Build(); },
     [] { return Gt6().Set(Gt6::Fx1Type, 4).Set(Gt6::Fx2Type, 6).Build(); }},
    {"AcAndMod", ConvertGT6ToGT5, 0x2000000,
     [] { return AwayFromFx1(Gt6().Set(Gt6::Fx1Type, 2)).Assign6(1, true, 85).Build(); },
     [] { return AwayFromFx1(Gt6().Set(Gt6::Fx1Type, 2)).Assign6(1, false, 85).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT6ToGT5, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
