/*
 * Builds GT-3 patches, converts them in place to the GT-5 and compares chosen bytes and problem
 * bits with two tables of rows. Many rows turn on who gets the GT-5 MOD block. A MOD of a type the
 * GT-5 has keeps it when it is switched on or when an active controller targets its switch;
 * otherwise an AC in the SFX takes it. A blank GT-3 patch already holds an AC, so rows about other
 * blocks start from Fb(). Golden rows that expect a problem bit end with it.
 */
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
    // The controller targets already in the builder are overwritten, so a row that needs its own
    // must set them after this call. Target 2 is one the GT-5 has, as 91.
    b.Exp3(false, 2).Ctl3(false, 2);
    for (int k = 1; k <= 8; ++k) b.Assign3(k, false, 2);
    return b;
}
// SFX as FB, so that no AC competes for the GT-5 MOD block.
PatchBuilder Fb() {
    return Gt3().Set(Gt3::SfxType, 3);
}

const std::vector<int> PlainChain = {0, 11, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14};
// The same order with 0 and 8 exchanged: the MOD's entry 8 moves to the front, where the SFX
// stood, and 0 takes the place it left.
const std::vector<int> AcChain = {8, 11, 1, 2, 4, 3, 5, 6, 7, 0, 9, 10, 12, 13, 14};

// Numbers that can pass 127 span two bytes of 7 bits, high part first: the EXP maximum 300 is 2 *
// 128 + 44 and appears as 2, 44. Range ends are also capped to what the target takes, 12 to 10 for
// target 49 and 120 to 100 for target 15.
const GoldenCase Cases[] = {
    {"SfxAsFbBecomesFbSgWithTheFeedbackerValues",
     ConvertGT3ToGT5,
     [] {
         // SFX type 3 becomes FB/SG type 0, and its six values follow in the same order. The
         // switch check starts three bytes before the FB/SG bit, so it also holds those three at
         // 0.
         return Fb()
             .Set(Gt3::SfxSwitch, 1)
             .Bytes(Gt3::FbFundamentalRiseTime, {1, 2, 3, 4, 5, 6})
             .Build();
     },
     {{Gt5::SwitchesRvbMstr, {0, 0, 0, 1}},
      {Gt5::FbSgType, {0, 1, 2, 3, 4, 5, 6}},
      {Gt5::Chain1, PlainChain}}},
    {"SfxAsSgBecomesFbSgTypeOneWithTheSlowGearValues",
     ConvertGT3ToGT5,
     [] {
         return Gt3()
             .Set(Gt3::SfxSwitch, 1)
             .Set(Gt3::SfxType, 1)
             .Bytes(Gt3::SgSens, {7, 8})
             .Build();
     },
     {{Gt5::SwitchesFbCsWahLp, {1}}, {Gt5::FbSgType, {1}}, {Gt5::SgSens, {7, 8}}}},
    {"SfxAsTremoloBecomesTheTr",
     ConvertGT3ToGT5,
     [] {
         // The values 1, 20 and 30 carry over, 70 turns into 1, and a fifth value the GT-3 bytes
         // do not supply is filled in as 50.
         return Gt3()
             .Set(Gt3::SfxSwitch, 1)
             .Set(Gt3::SfxType, 5)
             .Bytes(Gt3::TrMode, {1, 70, 20, 30})
             .Build();
     },
     {{Gt5::SwitchesModDdCeTr, {8}}, {Gt5::TrMode, {1, 1, 20, 30, 50}}}},
    {"AnAcWithTheModOffTakesTheModBlockAndTheSfxPlaceInTheChain",
     ConvertGT3ToGT5,
     [] {
         // The SFX type is not set, since the blank patch's SFX is the AC. The block becomes type
         // 8, and its switch follows the SFX switch: the next row leaves that off and gets 0.
         return Gt3()
             .Set(Gt3::SfxSwitch, 1)
             .Bytes(Gt3::AcTop, {11, 12, 13})
             .Set(Gt3::ModType, 1)
             .Build();
     },
     {{Gt5::SwitchesModDdCeTr, {1}},
      {Gt5::ModType, {8}},
      {Gt5::AcTop, {11, 12, 13}},
      {Gt5::Chain1, AcChain}}},
    {"AnAcSwitchedOffStillTakesTheModPlaceInTheChain",
     ConvertGT3ToGT5,
     [] { return Gt3().Set(Gt3::ModType, 1).Build(); },
     {{Gt5::SwitchesModDdCeTr, {0}}, {Gt5::ModType, {8}}, {Gt5::Chain1, AcChain}}},
    {"AnAcWithTheExpOnTheModSwitchLeavesTheBlockToTheMod",
     ConvertGT3ToGT5,
     [] { return Gt3().Set(Gt3::SfxSwitch, 1).Set(Gt3::ModType, 1).Exp3(true, 77).Build(); },
     {{Gt5::SwitchesModDdCeTr, {1}},
      {Gt5::SwitchesExpCtl, {1}},
      {Gt5::ModType, {1}},
      {Gt5::ExpTarget, {53}},
      {Gt5::Chain1, PlainChain}},
     0x2000000},
    {"AModSwitchedOnTakesTheBlockAndTheAcIsLostWithoutABit",
     ConvertGT3ToGT5,
     [] {
         // Both effects are on and the MOD wins without a problem bit. In the row above, the MOD
         // is off and is kept only because the EXP targets its switch, and there the same loss
         // raises 0x2000000.
         return Gt3().Set(Gt3::SfxSwitch, 1).Set(Gt3::ModSwitch, 1).Set(Gt3::ModType, 2).Build();
     },
     {{Gt5::SwitchesModDdCeTr, {1}}, {Gt5::ModType, {2}}, {Gt5::Chain1, PlainChain}}},
    {"AModTypeTheGt5LacksLeavesTheBlockToTheAc",
     ConvertGT3ToGT5,
     [] {
         // The GT-5 lacks MOD type 3, so being switched on does not win the block. The AC gets it,
         // switched off because the SFX is off, and the FL values 5 and 6 are not written.
         return Gt3()
             .Set(Gt3::ModSwitch, 1)
             .Set(Gt3::ModType, 3)
             .Bytes(Gt3::FlRate, {5, 6})
             .Build();
     },
     {{Gt5::SwitchesModDdCeTr, {0}},
      {Gt5::ModType, {8}},
      {Gt5::FlRate, {0, 0}},
      {Gt5::Chain1, AcChain}},
     0x200000},
    {"SfxAsAfbIsDroppedWithItsBit",
     ConvertGT3ToGT5,
     [] { return AwayFromSfx(Gt3().Set(Gt3::SfxSwitch, 1).Set(Gt3::SfxType, 2)).Build(); },
     {{Gt5::SwitchesRvbMstr, {0, 0, 0, 0}}},
     0x400000},
    {"OdDsTypeElevenSwitchesTheLoop",
     ConvertGT3ToGT5,
     [] {
         // Type 11 moves the switch from the OD/DS bit in the second byte to the Loop bit, 8h, in
         // the third. The OD/DS values are still copied, behind a return level of 100.
         return Fb().Set(Gt3::OdDsSwitch, 1).Bytes(Gt3::OdDsType, {11, 1, 2, 3, 4}).Build();
     },
     {{Gt5::SwitchesOdPreSpEq, {0, 8}}, {Gt5::LoopReturnLevel, {100, 11, 1, 2, 3, 4}}}},
    {"AnotherOdDsTypeSwitchesTheOdDs",
     ConvertGT3ToGT5,
     [] { return Fb().Set(Gt3::OdDsSwitch, 1).Set(Gt3::OdDsType, 4).Build(); },
     {{Gt5::SwitchesOdPreSpEq, {1, 0}}, {Gt5::OdDsType, {4}}}},
    {"PreTypeThirteenIsTheSpeakerAlone",
     ConvertGT3ToGT5,
     [] { return Fb().Set(Gt3::PreSwitch, 1).Set(Gt3::PreType, 13).Build(); },
     {{Gt5::SwitchesOdPreSpEq, {4}}, {Gt5::PreType, {0}}, {Gt5::SpType, {1}}}},
    {"APreampTypeSwitchesPreAndSpeakerWithItsSpeakerType",
     ConvertGT3ToGT5,
     [] {
         // The switch byte 6 is PRE 2h plus SP 4h. The speaker type comes from the preamp type,
         // here 5 giving 9, and the mic values follow it unchanged.
         return Fb()
             .Set(Gt3::PreSwitch, 1)
             .Set(Gt3::PreType, 5)
             .Bytes(Gt3::PreMicSetting, {7, 8, 9})
             .Build();
     },
     {{Gt5::SwitchesOdPreSpEq, {6}}, {Gt5::PreType, {5}}, {Gt5::SpType, {9, 7, 8, 9}}}},
    // The GT-5's 12 is its first custom setting, not a metal stack.
    {"MetalStackTakesTheGt5sHighestGainType",
     ConvertGT3ToGT5,
     [] { return Fb().Set(Gt3::PreSwitch, 1).Set(Gt3::PreType, 12).Build(); },
     {{Gt5::SwitchesOdPreSpEq, {6}}, {Gt5::PreType, {11}}, {Gt5::SpType, {13}}}},
    {"DelayCodeFiftyWithFineTimeSevenIs1007Milliseconds",
     ConvertGT3ToGT5,
     [] {
         // Code 50 stands for 1000 ms and the fine time adds 7. 1007 is 7 * 128 + 111, so the time
         // bytes are 7, 111 and the note after them is 0. Code 95 in the next row leaves the time
         // at 0 and sets the note instead.
         return Fb().Set(Gt3::DdSwitch, 1).Bytes(Gt3::DdMode, {1, 50, 7, 4, 5, 6, 7}).Build();
     },
     {{Gt5::SwitchesModDdCeTr, {2}},
      {Gt5::DdTimeMode, {0, 1, 7, 111, 0, 4, 5}},
      {Gt5::DdHighCut, {6, 7, 100}}}},
    {"DelayCodeNinetyFiveIsTheTempoNoteSeven",
     ConvertGT3ToGT5,
     [] { return Fb().Set(Gt3::DdDelayTime, 95).Build(); },
     {{Gt5::DdTimeMode, {1, 0, 0, 0, 7}}}},
    {"AWahRateAboveHundredIsANoteAndBecomesFifty",
     ConvertGT3ToGT5,
     [] { return Fb().Set(Gt3::AwRate, 101).Build(); },
     {{Gt5::AwRate, {50}}},
     0x800000},
    {"ModRatesAboveHundredBecomeFifty",
     ConvertGT3ToGT5,
     [] { return Fb().Set(Gt3::FlRate, 101).Set(Gt3::CeRate, 120).Build(); },
     {{Gt5::FlRate, {50}}, {Gt5::CeRate, {50}}},
     0x800000},
    {"HarmonistUserScalesAndTimesTakeTheGt5Forms",
     ConvertGT3ToGT5,
     [] {
         // The pre-delay 400 is replaced by 150, written as 1, 22 for 1 * 128 + 22, while 250 fits
         // and is kept as 1, 122. Harmony 30 sets the scale byte to 1; harmony 5 keeps its number
         // with the scale byte at 0.
         return Fb()
             .Set(Gt3::HrVoice1Harmony, 30)
             .Set14(Gt3::HrVoice1PreDelay, 400)
             .Set(Gt3::HrVoice2Harmony, 5)
             .Set14(Gt3::HrVoice2PreDelay, 250)
             .Build();
     },
     {{Gt5::HrVoice1Scale, {1, 1, 1, 22}}, {Gt5::HrVoice2Scale, {0, 5, 0, 1, 122}}},
     0x800000},
    {"ASddTimeAboveFourHundredBecomesTwoHundred",
     ConvertGT3ToGT5,
     [] {
         // A time past 400 is replaced by 200, not cut to 400: 1 * 128 + 72. The feedback and the
         // value after it carry over.
         return Fb().Set14(Gt3::SddDelayTime, 450).Bytes(Gt3::SddFeedback, {3, 4}).Build();
     },
     {{Gt5::SddDelayTime, {1, 72, 3, 4}}},
     0x800000},
    {"SwitchTargetsFollowThePatchsTypes",
     ConvertGT3ToGT5,
     [] {
         // What a switch target becomes depends on the type in its block: 77 gives 82 here with
         // MOD type 10, but 53 in the earlier row with MOD type 1.
         return Gt3()
             .Set(Gt3::SfxType, 5)
             .Set(Gt3::CsLmType, 1)
             .Set(Gt3::WahType, 1)
             .Set(Gt3::ModType, 10)
             .Exp3(true, 0)
             .Ctl3(true, 26)
             .Assign3(1, true, 77)
             .Assign3(2, true, 36)
             .Build();
     },
     {{Gt5::ExpTarget, {112}}, {Gt5::CtlTarget, {8}}, {Gt5Assign(1), {82}}, {Gt5Assign(2), {13}}}},
    {"ExpFunctionCarriesItsTargetAndRange",
     ConvertGT3ToGT5,
     [] { return Fb().Exp3(true, 2, 5, 300).Build(); },
     {{Gt5::SwitchesExpCtl, {1}}, {Gt5::ExpTarget, {91, 0, 0, 5, 2, 44}}}},
    {"RangesAreCappedToTheGt5Values",
     ConvertGT3ToGT5,
     [] { return Fb().Assign3(1, true, 49, 3, 12).Assign3(2, true, 15, 0, 120).Build(); },
     {{Gt5Assign(1), {21, 0, 0, 3, 0, 10}}, {Gt5Assign(2), {3, 0, 0, 0, 0, 100}}}},
    {"AnAssignCarriesItsFieldsWithMappedSourceAndTrigger",
     ConvertGT3ToGT5,
     [] {
         // Target 2 becomes 91, source 7 becomes 8, and the 8 among the mode bytes becomes 9. The
         // other values are copied as they are.
         return Fb()
             .Assign3(1, true, 2, 5, 90, 7)
             .Bytes(Gt3Assign(1, Gt3::AssignMode), {1, 2, 3, 8, 4, 5, 6, 7})
             .Build();
     },
     {{Gt5::SwitchesAssign14, {1}},
      {Gt5Assign(1), {91, 0, 0, 5, 0, 90, 8, 1, 2, 3, 9, 4, 5, 6, 7, 0}}}},
    {"AnAssignOnATargetTheGt5LacksStaysAllZeroAndTheNextIsConverted",
     ConvertGT3ToGT5,
     [] {
         // The assign on target 1 also loses its switch, so the switch byte is 4, the bit of
         // assign 3 alone, and not 6.
         return Fb()
             .Assign3(2, true, 1, 5, 90, 3)
             .Bytes(Gt3Assign(2, Gt3::AssignMode), {1, 2, 3})
             .Assign3(3, true, 2)
             .Build();
     },
     {{Gt5::SwitchesAssign14, {4}}, {Gt5Assign(2), std::vector<int>(16, 0)}, {Gt5Assign(3), {91}}},
     0x20},
    {"NameMasterAndTailAreWrittenAsTheGt5Has",
     ConvertGT3ToGT5,
     [] {
         // The 2, 3, 4 follow the level 44 directly, without the three GT-3 bytes that stood
         // between them.
         return Fb().Name("Clean Lead!").Bytes(Gt3::MstrPatchLevel, {44, 0, 0, 1, 2, 3, 4}).Build();
     },
     {{Gt5::PatchName, {'C', 'l', 'e', 'a', 'n', ' ', 'L', 'e', 'a', 'd', '!'}},
      {Gt5::SwitchesRvbMstr, {2}},
      {Gt5::MstrPatchLevel, {44, 2, 3, 4}},
      {Gt5::PatchName + Gt5::PatchNameLength, std::vector<int>(41, 0)}}},
};

INSTANTIATE_TEST_SUITE_P(GT3ToGT5, Golden, ::testing::ValuesIn(Cases), GoldenName);

// Each twin sits one step from its conflict: rate 100 is still a rate where 101 is a note, and
// target 76 lies beside the MOD switch, 77. MOD type 5 is reported although the MOD is off.
const BitCase Bits[] = {
    {"AssignTarget", ConvertGT3ToGT5, 0x20, [] { return Gt3().Assign3(1, true, 1).Build(); },
     [] { return Gt3().Assign3(1, true, 2).Build(); }},
    {"ModType", ConvertGT3ToGT5, 0x200000, [] { return Gt3().Set(Gt3::ModType, 5).Build(); },
     [] { return Gt3().Set(Gt3::ModType, 6).Build(); }},
    {"SfxType", ConvertGT3ToGT5, 0x400000,
     [] { return AwayFromSfx(Gt3().Set(Gt3::SfxType, 4)).Build(); },
     [] { return Gt3().Set(Gt3::SfxType, 5).Build(); }},
    {"BpmRates", ConvertGT3ToGT5, 0x800000, [] { return Gt3().Set(Gt3::AwRate, 101).Build(); },
     [] { return Gt3().Set(Gt3::AwRate, 100).Build(); }},
    // The blank GT-3 patch holds an AC in its SFX and its MOD off.
    {"AcAndMod", ConvertGT3ToGT5, 0x2000000, [] { return Gt3().Ctl3(true, 77).Build(); },
     [] { return Gt3().Ctl3(true, 76).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT3ToGT5, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
