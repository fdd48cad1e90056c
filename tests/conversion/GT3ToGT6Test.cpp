/*
 * Converts built GT-3 patches to the GT-6 and checks chosen bytes and problem bits. Much of it is
 * about fitting three GT-3 effects, the SFX, the CS/LM and the MOD, into FX1 and FX2 and finding
 * their places in the chain. The SFX goes before the CS/LM in FX1, but a pan moves to FX2 when the
 * MOD leaves that free, and FX1 is then open to the CS/LM. The EXP function competes too: unless
 * it is on the foot volume it needs an assign that is switched off.
 */
#include "BitMatrix.h"
#include "Golden.h"
#include "PatchBuilder.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

using namespace rw;
using namespace rw::test;

namespace {

PatchBuilder Gt3() {
    return PatchBuilder(FormatGT3);
}
PatchBuilder Sfx(int type) {
    return Gt3().Set(Gt3::SfxSwitch, 1).Set(Gt3::SfxType, type);
}
// The SFX as a tremolo in pan mode, its values 7, 30, 40.
PatchBuilder Pan() {
    return Sfx(5).Bytes(Gt3::TrMode, {1, 7, 30, 40});
}
PatchBuilder CsLm() {
    return Gt3().Set(Gt3::CsLmSwitch, 1).Set(Gt3::CsLmType, 1);
}
PatchBuilder AllAssignsOn() {
    // Target 2 is one the GT-6 has, so this set raises no target bit; what it tests is that the
    // EXP function finds no free assign.
    PatchBuilder b = Gt3();
    for (int k = 1; k <= 8; ++k) b.Assign3(k, true, 2);
    return b;
}
// SFX and CS/LM swapped in the chain, so that the place FX1 takes shows.
PatchBuilder Swapped(PatchBuilder b) {
    // The SFX, entry 0, goes third, behind the CS/LM, entry 1, and entry 2.
    return b.Chain({1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}

const std::vector<int> DefaultChain = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// The same numbers as DefaultChain, but reached from Swapped. In the GT-6 chain FX1 is 0 and the
// GT-3 entries from 2 up are numbered one lower. The CS/LM stood first, so FX1 comes first.
const std::vector<int> AtCsLmPlace = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// From Swapped the CS/LM's entry 1 drops out, entry 2 becomes 1, and FX1 follows as 0 where the
// SFX stood.
const std::vector<int> AtSfxPlace = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// In the FX checks the first byte is the switch and the third the type. A controller on an
// effect's switch counts like the effect being on, as EXP target 0 does for the SFX and 77 for the
// MOD. When a pan alone moves to FX2, FX2's entry 5 takes the pan's place at the front and the
// unused FX1 goes last.
const GoldenCase Cases[] = {
    {"SfxAsSgTakesFx1",
     ConvertGT3ToGT6,
     [] {
         return Sfx(1).Bytes(Gt3::SgSens, {7, 8}).Build();
     },
     {{Gt6::Fx1Switch, {1, 0, 5}}, {Gt6::SgSens, {7, 8}}, {Gt6::Chain1, DefaultChain}}},
    {"CsLmAloneTakesFx1AtItsOwnPlace",
     ConvertGT3ToGT6,
     [] { return Swapped(CsLm()).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 1}}, {Gt6::Chain1, AtCsLmPlace}}},
    {"CsLmWithSfxLeavesFx1ToTheSfxAtItsPlace",
     ConvertGT3ToGT6,
     [] { return Swapped(CsLm().Set(Gt3::SfxSwitch, 1).Set(Gt3::SfxType, 3)).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 6}}, {Gt6::Chain1, AtSfxPlace}},
     0x400},
    {"CsLmWithExpOnTheSfxSwitchLeavesFx1ToTheSfx",
     ConvertGT3ToGT6,
     [] { return Swapped(CsLm().Set(Gt3::SfxType, 4).Exp3(true, 0)).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 3}}, {Gt6::Chain1, AtSfxPlace}},
     0x400},
    {"PanWithModOnStaysATremoloInFx1",
     ConvertGT3ToGT6,
     [] { return Pan().Set(Gt3::ModSwitch, 1).Set(Gt3::ModType, 1).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 4}},
      {Gt6::TrWave, {7, 30, 40}},
      {Gt6::Fx2Switch, {1, 0, 1}},
      {Gt6::Chain1, DefaultChain}},
     0x100},
    {"PanAloneMovesToFx2AndFx1GoesLast",
     ConvertGT3ToGT6,
     [] { return Pan().Build(); },
     {{Gt6::Fx1Switch, {0}},
      {Gt6::Fx2Switch, {1, 0, 6}},
      {Gt6::PnWave, {7, 30, 40}},
      {Gt6::Chain1, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 0}}}},
    {"PanWithCsLmGivesFx1ToTheCsLm",
     ConvertGT3ToGT6,
     [] { return Pan().Set(Gt3::CsLmSwitch, 1).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 0}},
      {Gt6::Fx2Switch, {1, 0, 6}},
      {Gt6::Chain1, {5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10}}}},
    {"PanWithExpOnTheModSwitchStaysInFx1",
     ConvertGT3ToGT6,
     [] { return Pan().Exp3(true, 77).Build(); },
     {{Gt6::Fx1Switch, {1, 0, 4}}, {Gt6::Fx2Switch, {0}}},
     0x100},
    {"ModBeforeThePanKeepsFx2AtTheModPlace",
     ConvertGT3ToGT6,
     [] {
         // The MOD, entry 6, stands first here and the pan seventh, and FX2 stays at the MOD's
         // place. Together with the lone pan in default order, this shows FX2 at the earlier of
         // the two places.
         return Pan().Chain({6, 1, 2, 3, 4, 5, 0, 7, 8, 9, 10, 11}).Build();
     },
     {{Gt6::Chain1, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 0}}}},
    {"SpeakerSwitchIsOnForAnyValueButZero",
     ConvertGT3ToGT6,
     [] {
         // The speaker byte is 1, not a copy of the 3 that switches it on, while the three mic
         // values are copied unchanged.
         return Gt3().Bytes(Gt3::PreMicSetting, {3, 2, 4}).Build();
     },
     {{Gt6::PreSpeaker, {1, 5, 3, 2, 4}}}},
    {"SpeakerSwitchZeroStaysOff",
     ConvertGT3ToGT6,
     [] { return Gt3().Build(); },
     {{Gt6::PreSpeaker, {0}}}},
    {"AfbValuesAreWrittenThreeTimes",
     ConvertGT3ToGT6,
     [] {
         // The one GT-3 pair fills all three GT-6 pairs, so each of them starts with the same
         // frequency.
         return Gt3().Bytes(Gt3::AfbFreq, {11, 12}).Build();
     },
     {{Gt6::Afb1Freq, {11, 12, 11, 12, 11, 12}}}},
    {"PhaserAndFlangerGainTheirComplements",
     ConvertGT3ToGT6,
     [] { return Gt3().Set(Gt3::FlLevel, 40).Set(Gt3::PhLevel, 30).Build(); },
     {{Gt6::PhEffectLevel, {30, 70}}, {Gt6::FlEffectLevel, {40, 60}}}},
    {"HarmonistUsesTheGt3VoiceHarmonies",
     ConvertGT3ToGT6,
     [] {
         return Gt3()
             .Set(Gt3::ModSwitch, 1)
             .Set(Gt3::ModType, 0)
             .Set(Gt3::Hr1Mode, 2)
             .Set(Gt3::Hr2Mode, 1)
             .Build();
     },
     {{Gt6::Fx2Switch, {1, 0, 3}}}},
    {"OdDsAndPreampTypesGoThroughTheirMaps",
     ConvertGT3ToGT6,
     [] { return Gt3().Set(Gt3::OdDsType, 11).Set(Gt3::PreType, 13).Build(); },
     {{Gt6::OdDsType, {17}}, {Gt6::PreType, {2}}}},
    {"InternalPedalSourceSwitchesTheAssignOff",
     ConvertGT3ToGT6,
     [] { return Gt3().Assign3(4, true, 2, 0, 100, 5).Build(); },
     {{Gt6Assign(4), {0, 0, 0, 10}}, {Gt6Assign(4, Gt6::AssignSource), {0}}},
     0x1000},
    {"UnknownSourceSeventyIsReportedAsTheWavePedal",
     ConvertGT3ToGT6,
     [] { return Gt3().Assign3(4, true, 2, 0, 100, 70).Build(); },
     {{Gt6Assign(4), {0}}},
     0x2000},
    {"PreampTypeRangeFollowsTheTypeMap",
     ConvertGT3ToGT6,
     [] { return Gt3().Assign3(1, true, 55, 3, 13).Assign3(2, true, 56, 3, 13).Build(); },
     {{Gt6Assign(1), {1, 0, 0, 61, 0, 12, 0, 2}}, {Gt6Assign(2), {1, 0, 0, 62, 0, 3, 0, 13}}}},
    {"AssignFieldsCarryOverWithTheMappedSource",
     ConvertGT3ToGT6,
     [] {
         // Target 77 becomes 85 and source 9 becomes 8. The target and both range ends take two
         // bytes each, high part first, so the EXP range 130 to 140 further down reads 1, 2, 1,
         // 12. A range can be rescaled with its target as well: 61 to 100 on CTL target 198
         // becomes 30 to 50.
         return Gt3()
             .Assign3(1, true, 77, 1, 2, 9)
             .Bytes(Gt3Assign(1, Gt3::AssignMode), {4, 5, 6})
             .Build();
     },
     {{Gt6Assign(1), {1, 0, 0, 85, 0, 1, 0, 2, 8, 4, 5, 6}}}},
    {"ExpOnTheFootVolumeStaysTheExpPedal",
     ConvertGT3ToGT6,
     [] { return Gt3().Exp3(true, 203, 130, 140).Build(); },
     {{Gt6::ExpOnOff, {1, 2, 12}}, {Gt6Assign(1), {0, 0, 0, 0}}}},
    {"ExpOnAnotherTargetMovesIntoTheFirstAssignThatIsOff",
     ConvertGT3ToGT6,
     [] { return Gt3().Exp3(true, 2, 130, 140).Assign3(1, true, 2).Build(); },
     {{Gt6::ExpOnOff, {0, 0, 0}}, {Gt6Assign(2), {1, 0, 0, 10, 1, 2, 1, 12, 0, 0, 0, 127}}}},
    {"FootVolumeAssignOnTheExpPedalBecomesTheExpPedal",
     ConvertGT3ToGT6,
     [] { return Gt3().Exp3(true, 2).Assign3(3, true, 203, 5, 90, 0).Build(); },
     {{Gt6::ExpOnOff, {1, 5, 90}}, {Gt6Assign(3), {1, 0, 0, 10, 0, 0, 0, 100, 0, 0, 0, 127}}}},
    {"ExpFunctionThatIsOffStillTakesTheFirstFreeAssign",
     ConvertGT3ToGT6,
     [] { return Gt3().Build(); },
     {{Gt6::ExpOnOff, {0, 0, 0}}, {Gt6Assign(1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 127}}}},
    {"ExpIsDroppedWhenEveryAssignIsOn",
     ConvertGT3ToGT6,
     [] { return AllAssignsOn().Exp3(true, 5).Build(); },
     {{Gt6Assign(8), {1, 0, 0, 10}}},
     0x800},
    {"CtlTakesItsTargetRangeAndLastByte",
     ConvertGT3ToGT6,
     [] { return Gt3().Ctl3(true, 198, 61, 100).Set(Gt3::CtlMode, 7).Build(); },
     {{Gt6::CtlOnOff, {1, 0, 1, 96, 0, 30, 0, 50, 7}}}},
    {"UnknownCtlTargetSwitchesItOff",
     ConvertGT3ToGT6,
     [] { return Gt3().Ctl3(true, 207).Build(); },
     {{Gt6::CtlOnOff, {0, 0, 0, 0}}},
     0x20},
    {"BlocksAfterTheModCarryOver",
     ConvertGT3ToGT6,
     [] {
         // The delay gains a 0 after its switch and another before its last value, and the reverb
         // one after its switch. The master bytes are reordered: the 1 comes first, then 5 and 6,
         // then the level halved, 45 / 2 = 22, then 3, 4 and 7.
         return Gt3()
             .Bytes(Gt3::DdSwitch, {1, 1, 61, 14, 5, 6, 7, 8, 1, 9})
             .Bytes(Gt3::RvbSwitch, {1, 2})
             .Bytes(Gt3::MstrPatchLevel, {45, 3, 4, 1, 5, 6, 7})
             .Build();
     },
     {{Gt6::DdSwitch, {1, 0, 1, 61, 14, 5, 6, 7, 8, 1, 0, 9}},
      {Gt6::RvbSwitch, {1, 0, 2}},
      {Gt6::MstrSwitch, {1, 5, 6, 22, 3, 4, 7}}}},
    {"NameIsPaddedAndTheExpSwitchFunctionStaysClear",
     ConvertGT3ToGT6,
     [] { return Gt3().Name("Clean Lead!").Build(); },
     {{Gt6::PatchName,
       {'C', 'l', 'e', 'a', 'n', ' ', 'L', 'e', 'a', 'd', '!', ' ', ' ', ' ', ' ', ' '}},
      {Gt6::ExpSwOnOff, std::vector<int>(9, 0)}}},
};

INSTANTIATE_TEST_SUITE_P(GT3ToGT6, Golden, ::testing::ValuesIn(Cases), GoldenName);

// With every assign on, 0x800 is raised even though the EXP function is off, because it claims an
// assign either way. The twin frees assign 5 by clearing its first byte, the switch. Sources 5 and
// 6 raise the two pedal bits, and their twins use 4 and 7, the numbers on either side.
const BitCase Bits[] = {
    {"AssignTarget", ConvertGT3ToGT6, 0x20, [] { return Gt3().Assign3(2, true, 9).Build(); },
     [] { return Gt3().Assign3(2, true, 10).Build(); }},
    {"ModAndPan", ConvertGT3ToGT6, 0x100, [] { return Pan().Set(Gt3::ModSwitch, 1).Build(); },
     [] { return Pan().Build(); }},
    {"CsLmAndSfx", ConvertGT3ToGT6, 0x400, [] { return CsLm().Set(Gt3::SfxSwitch, 1).Build(); },
     [] { return CsLm().Build(); }},
    {"NoAssignForExp", ConvertGT3ToGT6, 0x800, [] { return AllAssignsOn().Build(); },
     [] { return AllAssignsOn().Set(Gt3Assign(5), 0).Build(); }},
    {"IPdl", ConvertGT3ToGT6, 0x1000, [] { return Gt3().Assign3(1, true, 2, 0, 0, 5).Build(); },
     [] { return Gt3().Assign3(1, true, 2, 0, 0, 4).Build(); }},
    {"WPdl", ConvertGT3ToGT6, 0x2000, [] { return Gt3().Assign3(1, true, 2, 0, 0, 6).Build(); },
     [] { return Gt3().Assign3(1, true, 2, 0, 0, 7).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT3ToGT6, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
