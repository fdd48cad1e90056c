/*
 * Pins down how a GT-6 patch turns into a GT-3 patch. FX1 splits into the SFX and the CS/LM, FX2
 * becomes the MOD, and a pan in FX2 may move into the SFX if FX1 leaves it free. Builders set GT-6
 * fields, ConvertGT6ToGT3 converts them, and the rows list expected GT-3 bytes and loss bits. The
 * later rows deal with controllers, whose targets, sources and ranges have to be translated
 * together with the settings they act on. A second table checks the loss bits with pairs of
 * similar patches.
 */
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
    // Type 6 is the pan. FX1 being off is not enough to free the SFX: a controller on target 0,
    // the FX1 switch, still reserves it.
    return Gt6().Set(Gt6::Fx2Switch, 1).Set(Gt6::Fx2Type, 6).Bytes(Gt6::PnWave, {60, 70, 80});
}
// FX2 switched on as PB with the EXP pedal function on.
PatchBuilder PbWithExp() {
    // The GT-3 has no PB, so this loses the FX2 type and also what the pedal worked on. That is
    // why the mask is 0x280000, which is 0x200000 plus 0x80000.
    return Gt6().Set(Gt6::Fx2Switch, 1).Set(Gt6::Fx2Type, 4).ExpPedal6(true, 0, 100);
}

// GT-3 order with twelve blocks, one more than the GT-6 has, because the CS/LM is a block of its
// own there with number 1.
const std::vector<int> DefaultChain = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// A GT-6 type the GT-3 lacks switches its block off and sets a bit, 0x400000 for FX1 and 0x200000
// for FX2. An assign with an unknown target loses target and range but keeps source and mode
// bytes, whereas a CTL function with an unknown target is cleared completely, including its mode.
// An unknown source leaves target and range in place and only switches the assign off.
const GoldenCase Cases[] = {
    {"Fx1AsLimiterBecomesASwitchedOnCsLmOfThatType",
     ConvertGT6ToGT3,
     [] {
         // Type 1 goes to the CS/LM and not to the SFX, which therefore stays off. The type value
         // 1 is kept in front of the eight values.
         return Gt6()
             .Set(Gt6::Fx1Switch, 1)
             .Set(Gt6::Fx1Type, 1)
             .Bytes(Gt6::CsSustain, {1, 2, 3, 4, 5, 6, 7, 8})
             .Build();
     },
     {{Gt3::SfxSwitch, {0, 0}}, {Gt3::CsLmSwitch, {1, 1, 1, 2, 3, 4, 5, 6, 7, 8}}}},
    {"Fx1TypesGoToTheirSfxTypesWithTheirValues",
     ConvertGT6ToGT3,
     [] {
         // Type 6 becomes SFX type 3. The GT-3 block has an eighth value without a counterpart
         // among these seven, and it is expected to be 50.
         return Gt6()
             .Set(Gt6::Fx1Switch, 1)
             .Set(Gt6::Fx1Type, 6)
             .Bytes(Gt6::FbMode, {1, 2, 3, 4, 5, 6, 7})
             .Build();
     },
     {{Gt3::SfxSwitch, {1, 3}}, {Gt3::FbMode, {1, 2, 3, 4, 5, 6, 7, 50}}, {Gt3::CsLmSwitch, {0}}}},
    {"Fx1AsFrtIsDroppedWithItsBitAndTheSfxOff",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(Gt6::Fx1Switch, 1).Set(Gt6::Fx1Type, 8).Build(); },
     {{Gt3::SfxSwitch, {0, 0}}, {Gt3::CsLmSwitch, {0}}},
     0x400000},
    {"Fx2AsPitchShifterBecomesTheHarmonistWithThePitchShifterValues",
     ConvertGT6ToGT3,
     [] {
         // The pitch shifter has no type of its own on the GT-3, so its values are woven into the
         // harmonist's. The fourteen bytes split into runs of 3, 7, 3 and 1, with the harmonist's
         // 5, 6 and 7 in the gaps and 8 in front.
         return Gt6()
             .Set(Gt6::Fx2Switch, 1)
             .Set(Gt6::Fx2Type, 3)
             .Bytes(Gt6::HrVoice, {8, 5})
             .Set(Gt6::HrVoice2Harmony, 6)
             .Set(Gt6::HrKey, 7)
             .Bytes(Gt6::Ps1Mode, {21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43, 44})
             .Build();
     },
     {{Gt3::ModSwitch,
       {1, 0, 8, 21, 22, 23, 5, 31, 32, 33, 34, 35, 36, 37, 6, 41, 42, 43, 7, 44}}}},
    {"Fx2AsHarmonistKeepsItsValuesAndItsLastOne",
     ConvertGT6ToGT3,
     [] {
         // Both voice modes are set to 4, the harmony mode, followed by two zeros. Without that
         // the GT-3 would not play the voices as harmonies.
         return Gt6()
             .Set(Gt6::Fx2Switch, 1)
             .Set(Gt6::Fx2Type, 2)
             .Bytes(Gt6::HrVoice, {8, 5, 1, 2, 3, 4})
             .Bytes(Gt6::HrVoice2Harmony, {6, 11, 12, 13, 7, 9})
             .Build();
     },
     {{Gt3::ModSwitch, {1, 0, 8, 4, 0, 0, 5, 1, 2, 3, 4, 4, 0, 0, 6, 11, 12, 13, 7, 9}}}},
    {"Fx2AsPbIsDroppedWithItsBit",
     ConvertGT6ToGT3,
     [] {
         // The nines belong to the phaser and must not be carried over when the block is dropped,
         // so zeros are expected at PhType.
         return Gt6()
             .Set(Gt6::Fx2Switch, 1)
             .Set(Gt6::Fx2Type, 4)
             .Bytes(Gt6::PhType, {9, 9, 9})
             .Build();
     },
     {{Gt3::ModSwitch, {0, 0}}, {Gt3::PhType, {0, 0, 0}}},
     0x200000},
    {"Fx2AsUvIsDroppedWithItsBit",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(Gt6::Fx2Switch, 1).Set(Gt6::Fx2Type, 8).Build(); },
     {{Gt3::ModSwitch, {0, 0}}},
     0x200000},
    {"ChainGetsTheCsLmRightBehindTheSfx",
     ConvertGT6ToGT3,
     [] {
         // FX1 is number 0 in both chains and the CS/LM, number 1, is put right behind it. The
         // other GT-6 numbers go up by one: the leading 3 becomes 4.
         return Gt6().Chain({3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10}).Build();
     },
     {{Gt3::Chain1, {4, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11}}}},
    {"APanWithFx1FreeMovesIntoTheSfxAsTremoloInPanMode",
     ConvertGT6ToGT3,
     [] { return PanOn().Build(); },
     {{Gt3::SfxSwitch, {1, 5}},
      {Gt3::TrMode, {1, 60, 70, 80}},
      {Gt3::ModSwitch, {0}},
      {Gt3::Chain1, {6, 1, 2, 3, 4, 5, 0, 7, 8, 9, 10, 11}}}},
    {"APanNextToAnFx1TremoloLeavesTheTremoloInTheSfxWithoutABit",
     ConvertGT6ToGT3,
     [] {
         // The tremolo already in FX1 wins the SFX, which shows in mode 0 and the values 10, 20
         // and 30. The pan is dropped without a bit, and the SFX keeps its place in the chain.
         return PanOn()
             .Set(Gt6::Fx1Switch, 1)
             .Set(Gt6::Fx1Type, 4)
             .Bytes(Gt6::TrWave, {10, 20, 30})
             .Build();
     },
     {{Gt3::SfxSwitch, {1, 5}},
      {Gt3::TrMode, {0, 10, 20, 30}},
      {Gt3::ModSwitch, {0}},
      {Gt3::Chain1, DefaultChain}}},
    {"APanWithAnAssignOnTheFx1SwitchLeavesTheSfxToFx1",
     ConvertGT6ToGT3,
     [] {
         // FX1 is off, but assign 4 can switch it on during play, so the SFX keeps the type and
         // values of FX1. The pan is lost and reported with 0x4000000.
         return PanOn()
             .Set(Gt6::Fx1Type, 5)
             .Bytes(Gt6::SgSens, {33, 44})
             .Assign6(4, true, 0)
             .Build();
     },
     {{Gt3::SfxSwitch, {0, 1, 0, 0, 0, 33, 44}},
      {Gt3::TrMode, {0}},
      {Gt3::ModSwitch, {0}},
      {Gt3::Chain1, DefaultChain}},
     0x4000000},
    {"OnlyTheExpPedalSwitchFunctionIsLookedAtWhenItIsOn",
     ConvertGT6ToGT3,
     [] {
         // Assign 4 on the FX1 switch would normally keep the pan out. With the pedal switch
         // function on, only its target 5 is looked at, so the pan moves in. Bit 0x100000 reports
         // the pedal switch function itself.
         return PanOn()
             .Set(Gt6::ExpSwOnOff, 1)
             .Set14(Gt6::ExpSwTarget, 5)
             .Assign6(4, true, 0)
             .Build();
     },
     {{Gt3::SfxSwitch, {1, 5}}, {Gt3::TrMode, {1}}},
     0x100000},
    {"PbWithTheExpPedalAndNoWahPedalSwitchesTheExpFunctionOff",
     ConvertGT6ToGT3,
     [] { return PbWithExp().Build(); },
     {{Gt3::ModSwitch, {0}}, {Gt3::ExpOnOff, {0, 0, 0}}},
     0x280000},
    {"ExpPedalDrivesTheWahInPedalMode",
     ConvertGT6ToGT3,
     [] {
         // A wah that is on and in mode 0 takes the pedal, so the target becomes 38 with the range
         // 5 to 90. Bit 0x80000 is not set this time, since the pedal still has something to work
         // on.
         return PbWithExp()
             .Set(Gt6::WahSwitch, 1)
             .Set(Gt6::WahMode, 0)
             .ExpPedal6(true, 5, 90)
             .Build();
     },
     {{Gt3::ExpOnOff, {1, 0, 38, 0, 5, 0, 90}}},
     0x200000},
    {"ExpPedalOtherwiseDrivesTheFootVolume",
     ConvertGT6ToGT3,
     [] {
         // In wah mode 1 the pedal goes to the foot volume instead. The target bytes 1 and 75 mean
         // 1 * 128 + 75 = 203.
         return Gt6().Set(Gt6::WahSwitch, 1).Set(Gt6::WahMode, 1).ExpPedal6(true, 5, 90).Build();
     },
     {{Gt3::ExpOnOff, {1, 1, 75, 0, 5, 0, 90}}}},
    {"MasterValueTwentyDoublesToForty",
     ConvertGT6ToGT3,
     [] {
         // The level is the fourth byte on the GT-6 and the first on the GT-3, and its scale
         // doubles from 20 to 40. The result stops at 100, and ranges on this target follow the
         // same rule: 10 to 60 becomes 20 to 100.
         return Gt6().Bytes(Gt6::MstrSwitch, {1, 2, 3, 20, 4, 5, 6}).Build();
     },
     {{Gt3::MstrPatchLevel, {40, 4, 5, 1, 2, 3, 6}}}},
    {"MasterValueOfFiftyOrMoreGivesHundred",
     ConvertGT6ToGT3,
     [] { return Gt6().Set(Gt6::MstrPatchLevel, 50).Build(); },
     {{Gt3::MstrPatchLevel, {100}}}},
    {"AnAssignOnATargetTheGt3LacksStaysOffButKeepsItsSourceAndBytes",
     ConvertGT6ToGT3,
     [] {
         // Source 10 becomes 11 and the mode bytes survive, although the assign ends up off with
         // target and range at zero.
         return Gt6()
             .Assign6(3, true, 40, 5, 90, 10)
             .Bytes(Gt6Assign(3, Gt6::AssignMode), {1, 2, 3})
             .Build();
     },
     {{Gt3Assign(3), {0, 0, 0, 0, 0, 0, 0, 11, 1, 2, 3, 0, 0, 0, 0, 0}}},
     0x20},
    {"AnAssignCarriesOverWithItsTargetRangeAndSource",
     ConvertGT6ToGT3,
     [] {
         // The limit 300 needs the high byte: 2 * 128 + 44 = 300. Target 226 becomes 203 and
         // source 4 becomes 3.
         return Gt6()
             .Assign6(8, true, 226, 3, 300, 4)
             .Bytes(Gt6Assign(8, Gt6::AssignMode), {7, 8, 9})
             .Build();
     },
     {{Gt3Assign(8), {1, 1, 75, 0, 3, 2, 44, 3, 7, 8, 9}}}},
    {"AnAssignFromThePedalSourceOneIsSwitchedOff",
     ConvertGT6ToGT3,
     [] { return Gt6().Assign6(1, true, 2, 0, 100, 1).Build(); },
     {{Gt3Assign(1), {0, 0, 28, 0, 0, 0, 100, 0}}},
     0x40},
    {"CtlOnATargetTheGt3LacksIsSwitchedOff",
     ConvertGT6ToGT3,
     [] { return Gt6().Ctl6(true, 70, 1, 2).Set(Gt6::CtlMode, 9).Build(); },
     {{Gt3::CtlOnOff, {0, 0, 0, 0, 0, 0, 0, 0}}},
     0x20},
    {"RangeOfTheWahModeKeepsTheGt3Modes",
     ConvertGT6ToGT3,
     [] { return Gt6().Ctl6(true, 42, 1, 2).Set(Gt6::CtlMode, 9).Build(); },
     {{Gt3::CtlOnOff, {1, 0, 37, 0, 1, 0, 0, 9}}}},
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
         return Gt6().Set(Gt6::OdDsSwitch, 1).Bytes(Gt6::OdDsType, {8, 1, 2, 3, 4}).Build();
     },
     {{Gt3::OdDsSwitch, {1, 7, 1, 2, 3, 4}}}},
    {"CustomOdAndPreTypesBecomeTheFirstTypes",
     ConvertGT6ToGT3,
     [] {
         // Types 16 and 31 are custom settings the GT-3 cannot hold. Both fall back to type 0, and
         // the mask 0xC joins 0x4 for the OD/DS with 0x8 for the preamp.
         return Gt6()
             .Set(Gt6::OdDsType, 16)
             .Set(Gt6::PreSwitch, 1)
             .Set(Gt6::PreType, 31)
             .Set(Gt6::PreSpeaker, 1)
             .Build();
     },
     {{Gt3::OdDsType, {0}}, {Gt3::PreSwitch, {1, 0}}},
     0xC},
    {"SpeakerAloneBecomesTheSpeakerOnlyTypeWithAFlatPreamp",
     ConvertGT6ToGT3,
     [] {
         // Only the speaker is on, so the preamp values, including type 3, must not reach the
         // GT-3, where one switch covers both.
         return Gt6()
             .Set(Gt6::PreSpeaker, 1)
             .Bytes(Gt6::PreType, {3, 9, 9, 9, 9, 9, 9, 9, 9})
             .Build();
     },
     {{Gt3::PreSwitch, {1, 13, 50, 50, 50, 50, 50, 50, 0, 1}}}},
    {"PreampAloneTurnsTheSpeakerNeutral",
     ConvertGT6ToGT3,
     [] {
         // The preamp type is mapped from 12 to 3. The first speaker value, 7, is kept, while 8
         // and 9 give way to 0 and 100.
         return Gt6()
             .Set(Gt6::PreSwitch, 1)
             .Set(Gt6::PreType, 12)
             .Bytes(Gt6::PreMicSetting, {7, 8, 9})
             .Build();
     },
     {{Gt3::PreSwitch, {1, 3}}, {Gt3::PreMicSetting, {7, 0, 100}}}},
    {"WahInItsThirdModeTakesItsOwnPedalValues",
     ConvertGT6ToGT3,
     [] {
         // Mode 2 does not exist on the GT-3 and becomes mode 0, with 4 and 5 from FwFreq
         // replacing the first two pedal values. The 3 is kept. A controller range on the wah mode
         // follows the same map, so a limit of 2 becomes 0.
         return Gt6()
             .Set(Gt6::WahSwitch, 1)
             .Set(Gt6::WahMode, 2)
             .Bytes(Gt6::WahPedalPos, {1, 2, 3})
             .Bytes(Gt6::FwFreq, {4, 5})
             .Build();
     },
     {{Gt3::WahSwitch, {1, 0, 4, 5, 3}}}},
    {"DelayTimeCodeIsCopiedAsItIs",
     ConvertGT6ToGT3,
     [] {
         // Both models store the delay time as the same pair, so unlike a time in milliseconds it
         // needs no splitting.
         return Gt6().Set(Gt6::DdSwitch, 1).Bytes(Gt6::DdMode, {1, 95, 7, 4, 5, 6, 7}).Build();
     },
     {{Gt3::DdSwitch, {1, 1, 95, 7, 4, 5, 6, 7}}}},
    {"ReverbKeepsItsSwitchTypeAndValues",
     ConvertGT6ToGT3,
     [] {
         return Gt6().Set(Gt6::RvbSwitch, 1).Bytes(Gt6::RvbType, {3, 50, 60, 7, 8, 9, 70}).Build();
     },
     {{Gt3::RvbSwitch, {1}}, {Gt3::RvbType, {3, 50, 60, 7, 8, 9, 70}}}},
    {"NameKeepsItsFirstElevenCharactersAndTheTailIsZero",
     ConvertGT6ToGT3,
     [] { return Gt6().Name("Sixteen Letters!").Assign6(7, true, 2, 9, 99, 3).Build(); },
     {{Gt3::PatchName, {'S', 'i', 'x', 't', 'e', 'e', 'n', ' ', 'L', 'e', 't'}},
      {PatchBytes(FormatGT3), std::vector<int>(20, 0)}}},
};

INSTANTIATE_TEST_SUITE_P(GT6ToGT3, Golden, ::testing::ValuesIn(Cases), GoldenName);

// Neighbours mark the edges of what the GT-3 knows: FX2 type 16 against 15, preamp type 30 against
// 29, source 69 against 68. OD/DS type 17 lies above the custom types 15 and 16 and raises no
// custom bit. In the ModType and SfxType pairs the FX blocks are not switched on by the builder,
// so an unknown type is reported even then.
const BitCase Bits[] = {
    {"CustomOd", ConvertGT6ToGT3, 0x4, [] { return Gt6().Set(Gt6::OdDsType, 15).Build(); },
     [] { return Gt6().Set(Gt6::OdDsType, 17).Build(); }},
    {"CustomPre", ConvertGT6ToGT3, 0x8, [] { return Gt6().Set(Gt6::PreType, 30).Build(); },
     [] { return Gt6().Set(Gt6::PreType, 29).Build(); }},
    {"AssignTarget", ConvertGT6ToGT3, 0x20, [] { return Gt6().Assign6(2, true, 95).Build(); },
     [] { return Gt6().Assign6(2, true, 96).Build(); }},
    {"AssignSource", ConvertGT6ToGT3, 0x40,
     [] { return Gt6().Assign6(5, true, 2, 0, 0, 69).Build(); },
     [] { return Gt6().Assign6(5, true, 2, 0, 0, 68).Build(); }},
    // PB is also a MOD type the GT-3 lacks.
    {"Pb", ConvertGT6ToGT3, 0x280000, [] { return PbWithExp().Build(); },
     [] { return PbWithExp().Set(Gt6::Fx2Type, 0).Build(); }},
    {"ExpPdlSw", ConvertGT6ToGT3, 0x100000, [] { return Gt6().Set(Gt6::ExpSwOnOff, 1).Build(); },
     [] { return Gt6().Set(Gt6::ExpOnOff, 1).Build(); }},
    {"ModType", ConvertGT6ToGT3, 0x200000, [] { return Gt6().Set(Gt6::Fx2Type, 16).Build(); },
     [] { return Gt6().Set(Gt6::Fx2Type, 15).Build(); }},
    {"SfxType", ConvertGT6ToGT3, 0x400000, [] { return Gt6().Set(Gt6::Fx1Type, 9).Build(); },
     [] { return Gt6().Set(Gt6::Fx1Type, 7).Build(); }},
    {"PanAndSfx", ConvertGT6ToGT3, 0x4000000, [] { return PanOn().Ctl6(true, 0).Build(); },
     [] { return PanOn().Ctl6(true, 1).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT6ToGT3, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
