/*
 * Pins down how a GT-5 patch turns into a GT-3 patch, by means of two tables. A builder sets a few
 * GT-5 fields, ConvertGT5ToGT3 turns the patch into GT-3 form, and a table row gives the bytes
 * expected at GT-3 offsets together with a mask of reported losses. Many rows are about the single
 * SFX block, which FB/SG, TR and AC compete for and where a controller on the FB/SG switch tips
 * the choice. The second table pairs a patch that raises a loss bit with a near neighbour that
 * does not.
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

// TR on with FB/SG off, so that a controller on the FB/SG switch decides the SFX.
PatchBuilder TrAlone() {
    // Tests add one controller to this patch. Target 0 is the FB/SG switch and hands the SFX to
    // the FB/SG with bit 0x1, while target 50 leaves the TR in place.
    return Gt5().On(B5::Tr);
}
// A free SFX and the MOD as AC: the AC moves into the SFX block.
PatchBuilder AcAlone() {
    // ModType 8 selects the AC. The values 11, 12 and 13 are distinct, so a row can tell whether
    // they reached the SFX bytes in the right order.
    return Gt5().On(B5::Mod).Set(Gt5::ModType, 8).Bytes(Gt5::AcTop, {11, 12, 13});
}

// The twelve GT-3 blocks in number order. Block 0 is the SFX: when the TR takes it, it leaves the
// front and stands between 8 and 9.
const std::vector<int> DefaultChain = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// A row holds the test name, the conversion, a function that builds the source, the expected bytes
// as offset and run of values, and last the loss mask, left out where no loss is expected. The
// type follows SfxSwitch, so {1, 5} is the SFX on as TR and {1, 3} is on as FB/SG. Targets and
// range limits take two bytes, high one first. Masks add up: 0x201 is 0x1 for the FB/SG and TR
// choice plus 0x200 for the AC kept out of the SFX.
const GoldenCase Cases[] = {
    {"FbSgAndTrBothOnKeepTheFbSgWithoutABit",
     ConvertGT5ToGT3,
     [] {
         // The TR loses the SFX but its values are still carried over, with the 7 turned into 100.
         return Gt5().On(B5::FbSg).On(B5::Tr).Bytes(Gt5::TrMode, {1, 7, 30, 40}).Build();
     },
     {{Gt3::SfxSwitch, {1, 3}}, {Gt3::TrMode, {1, 100, 30, 40}}, {Gt3::Chain1, DefaultChain}}},
    {"TrWithExpOnTheFbSgSwitchGivesTheSfxToTheFbSg",
     ConvertGT5ToGT3,
     [] { return TrAlone().Set(Gt5::FbSgType, 1).Exp5(true, 0).Build(); },
     {{Gt3::SfxSwitch, {1, 1}}, {Gt3::Chain1, DefaultChain}},
     0x1},
    {"TrWithAnAssignOnTheFbSgSwitchGivesTheSfxToTheFbSg",
     ConvertGT5ToGT3,
     [] { return TrAlone().Assign5(3, true, 0).Build(); },
     {{Gt3::SfxSwitch, {1, 3}}},
     0x1},
    {"TrWithAnAssignOnAnotherTargetKeepsTheTr",
     ConvertGT5ToGT3,
     [] { return TrAlone().Assign5(3, true, 50).Build(); },
     {{Gt3::SfxSwitch, {1, 5}}, {Gt3::Chain1, {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11}}}},
    {"TrWithCtlOnTheFbSgSwitchGivesTheSfxToTheFbSg",
     ConvertGT5ToGT3,
     [] { return TrAlone().Ctl5(true, 0).Assign5(1, true, 50).Build(); },
     {{Gt3::SfxSwitch, {1, 3}}},
     0x1},
    {"AnAcInTheModBlockMovesIntoAFreeSfx",
     ConvertGT5ToGT3,
     [] { return AcAlone().Build(); },
     {{Gt3::SfxSwitch, {1, 0, 11, 12, 13}}, {Gt3::ModSwitch, {0, 0}}}},
    {"AnAcWithExpOnTheFbSgSwitchStaysInTheModBlockAndTheFbSgWaitsForThePedal",
     ConvertGT5ToGT3,
     [] { return AcAlone().Exp5(true, 0).Build(); },
     {{Gt3::SfxSwitch, {0, 3, 11, 12, 13}}, {Gt3::ModSwitch, {1, 0}}},
     0x201},
    {"AcNextToTheFbSgStaysInTheModBlockAsHarmonistWithoutABit",
     ConvertGT5ToGT3,
     [] { return AcAlone().On(B5::FbSg).Build(); },
     {{Gt3::SfxSwitch, {1, 3, 11, 12, 13}}, {Gt3::ModSwitch, {1, 0}}}},
    {"AControllerOnTheFbSgSwitchSelectsItEvenWithTheTrOff",
     ConvertGT5ToGT3,
     [] { return Gt5().Set(Gt5::FbSgType, 1).Assign5(2, true, 0).Build(); },
     {{Gt3::SfxSwitch, {0, 1}}},
     0x1},
    {"LoopWithOdDsOffBecomesOdDsTypeElevenAndReportsTheCustomType",
     ConvertGT5ToGT3,
     [] { return Gt5().On(B5::Loop).Set(Gt5::OdDsType, 11).Build(); },
     {{Gt3::OdDsSwitch, {1, 11}}},
     0x4},
    {"SpeakerAloneBecomesPreTypeThirteenWithNeutralValues",
     ConvertGT5ToGT3,
     [] {
         // The nines are there to show that old preamp values do not leak: type 3 gives way to 13
         // and the nines to 50, 0 and 1.
         return Gt5().On(B5::Sp).Bytes(Gt5::PreType, {3, 9, 9, 9, 9, 9, 9, 9, 9}).Build();
     },
     {{Gt3::PreSwitch, {1, 13, 50, 50, 50, 50, 50, 50, 0, 1}}}},
    {"PreampAloneTurnsTheSpeakerValuesNeutral",
     ConvertGT5ToGT3,
     [] {
         // Only the first of the three speaker values survives. The 8 and 9 become 0 and 100, so a
         // speaker that was off does not colour the sound.
         return Gt5().On(B5::Pre).Bytes(Gt5::SpMicSetting, {7, 8, 9}).Set(Gt5::PreType, 11).Build();
     },
     {{Gt3::PreSwitch, {1, 11}}, {Gt3::PreMicSetting, {7, 0, 100}}}},
    {"DelayModeAboveOneBecomesSingle",
     ConvertGT5ToGT3,
     [] { return Gt5().Set(Gt5::DdMode, 2).Build(); },
     {{Gt3::DdMode, {0}}},
     0x10},
    {"TempoNoteThreeGivesCodeHundred",
     ConvertGT5ToGT3,
     [] {
         // With the time mode at 1 the tempo note decides, so the 1234 milliseconds must have no
         // influence. Without the mode they would give {61, 14}.
         return Gt5()
             .Set(Gt5::DdTimeMode, 1)
             .Set(Gt5::DdTempo, 3)
             .Set14(Gt5::DdDelayTime, 1234)
             .Build();
     },
     {{Gt3::DdDelayTime, {100, 0}}}},
    {"TwelveThirtyFourMillisecondsGiveSixtyOneAndFourteen",
     ConvertGT5ToGT3,
     [] { return Gt5().Set14(Gt5::DdDelayTime, 1234).Build(); },
     {{Gt3::DdDelayTime, {61, 14}}}},
    {"TempoFlagTwoIsTakenAsMilliseconds",
     ConvertGT5ToGT3,
     [] {
         // Only mode 1 selects the tempo note; mode 2 falls back to the milliseconds. The time
         // splits into steps of 20 and a rest: 61 * 20 + 14 = 1234. The longest pair is {90, 19},
         // or 1819 milliseconds, which is where 5200 ends up.
         return Gt5()
             .Set(Gt5::DdTimeMode, 2)
             .Set(Gt5::DdTempo, 3)
             .Set14(Gt5::DdDelayTime, 1234)
             .Build();
     },
     {{Gt3::DdDelayTime, {61, 14}}}},
    {"ATimeBeyondTheMillisecondCodesKeepsTheLongestTime",
     ConvertGT5ToGT3,
     [] { return Gt5().Set14(Gt5::DdDelayTime, 5200).Build(); },
     {{Gt3::DdDelayTime, {90, 19}}}},
    {"UnknownExpTargetSwitchesTheFunctionOff",
     ConvertGT5ToGT3,
     [] { return Gt5().Exp5(true, 124, 3, 40).Build(); },
     {{Gt3::ExpOnOff, {0, 0, 0, 0, 3, 0, 40}}},
     0x20},
    {"UnknownAssignSourceSwitchesTheAssignOff",
     ConvertGT5ToGT3,
     [] { return Gt5().Assign5(2, true, 1, 0, 100, 6).Build(); },
     {{Gt3Assign(2), {0, 0, 13}}, {Gt3Assign(2, Gt3::AssignSource), {0}}},
     0x40},
    {"InternalPedalTriggerSevenIsDroppedButTheAssignStaysOn",
     ConvertGT5ToGT3,
     [] { return Gt5().Assign5(8, true, 1).Set(Gt5Assign(8, Gt5::AssignTrigger), 7).Build(); },
     {{Gt3Assign(8), {1}}, {Gt3Assign(8, Gt3::AssignTrigger), {0}}},
     0x80},
    {"AssignFieldsCarryOverWithMappedSourceAndTrigger",
     ConvertGT5ToGT3,
     [] {
         // Target 94 becomes 77, source 40 becomes 39 and trigger 12 becomes 11, while the range 5
         // to 99 and the remaining bytes pass unchanged. Distinct values make a swapped or shifted
         // byte visible.
         return Gt5()
             .Assign5(1, true, 94, 5, 99, 40)
             .Bytes(Gt5Assign(1, Gt5::AssignMode), {1, 2, 3, 12, 4, 5, 6, 8})
             .Build();
     },
     {{Gt3Assign(1), {1, 0, 77, 0, 5, 0, 99, 39, 1, 2, 3, 11, 4, 5, 6, 8}}}},
    {"OdDsTypeTargetRangeIsCutToTen",
     ConvertGT5ToGT3,
     [] { return Gt5().Exp5(true, 21, 2, 15).Build(); },
     {{Gt3::ExpOnOff, {1, 0, 49, 0, 2, 0, 10}}}},
    {"AnotherTargetKeepsItsRange",
     ConvertGT5ToGT3,
     [] { return Gt5().Exp5(true, 22, 2, 15).Ctl5(true, 27, 13, 14).Set(Gt5::CtlMode, 9).Build(); },
     // The preamp type's range stops short of the GT-5's custom settings.
     {{Gt3::ExpOnOff, {1, 0, 50, 0, 2, 0, 15}}, {Gt3::CtlOnOff, {1, 0, 55, 0, 11, 0, 11, 9}}}},
    {"UserScaleVoicesMoveToTheGt3UserScaleNumbers",
     ConvertGT5ToGT3,
     [] {
         // Scale 1 marks a user scale, which moves the harmony up by 29: 3 gives 32 and 4 gives
         // 33.
         return Gt5().Bytes(Gt5::HrVoice1Scale, {1, 3}).Bytes(Gt5::HrVoice2Scale, {1, 4}).Build();
     },
     {{Gt3::HrVoice1Harmony, {32}}, {Gt3::HrVoice2Harmony, {33}}}},
    {"ABlankChainIsReadOnlyAtItsOwnPlacesAndFilledInTheGt3Order",
     ConvertGT5ToGT3,
     [] {
         // The 5 and 7 sit behind the fifteenth place and must not be read as chain entries. The
         // zeros place block 0 once, and the other blocks follow in number order.
         return Gt5()
             .Chain({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
             .Bytes(Gt5::Chain15 + 1, {5, 0, 7})
             .Build();
     },
     {{Gt3::Chain1, DefaultChain}}},
    {"ARepeatedChainEntryIsPlacedOnceAndTheMissingBlockFollows",
     ConvertGT5ToGT3,
     [] {
         // The second 2 is skipped, and the absent block 0 goes between 8 and 9 instead of to the
         // end.
         return Gt5().Chain({2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}).Build();
     },
     {{Gt3::Chain1, {2, 1, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11}}}},
    {"NameMasterAndTailAreWrittenAsTheGt3Has",
     ConvertGT5ToGT3,
     [] {
         // The 9 right behind the eleven name characters is no part of the name. The master level
         // 44 stays first, and 0, 80, 0 come before the other three values.
         cPatch p = Gt5()
                        .Name("Clean Lead!")
                        .Bytes(Gt5::MstrPatchLevel, {44, 1, 2, 3})
                        .Set(Gt5::PatchName + Gt5::PatchNameLength, 9)
                        .Build();
         // Fills the room behind the GT-5 data with a nonzero value, so that the twenty zeros
         // expected behind the GT-3 data prove that nothing of it was copied.
         for (int i = PatchBytes(FormatGT5); i < PatchDataSize; ++i) p.Data(i, 0x55);
         return p;
     },
     {{Gt3::PatchName, {'C', 'l', 'e', 'a', 'n', ' ', 'L', 'e', 'a', 'd', '!'}},
      {Gt3::MstrPatchLevel, {44, 0, 80, 0, 1, 2, 3}},
      {PatchBytes(FormatGT3), std::vector<int>(20, 0)}}},
};

// GoogleTest needs the generated names to be unique within an instantiation and to consist of
// letters, digits and underscores, so a new row needs a name that fits.
INSTANTIATE_TEST_SUITE_P(GT5ToGT3, Golden, ::testing::ValuesIn(Cases), GoldenName);

// The first builder raises the mask, the second changes as little as possible to avoid it, often
// by one step: target 124 against 123, or delay mode 2 against 1. Some builders, such as CustomPre
// and IPdlTrigger, do not switch the block or assign on, so the report does not depend on that
// switch.
const BitCase Bits[] = {
    {"FbSgAndTr", ConvertGT5ToGT3, 0x1, [] { return TrAlone().Exp5(true, 0).Build(); },
     [] { return TrAlone().Exp5(true, 50).Build(); }},
    {"CustomOd", ConvertGT5ToGT3, 0x4, [] { return Gt5().Set(Gt5::OdDsType, 11).Build(); },
     [] { return Gt5().Set(Gt5::OdDsType, 10).Build(); }},
    // Types 12 and 13 are the GT-5's custom settings.
    {"CustomPre", ConvertGT5ToGT3, 0x8, [] { return Gt5().Set(Gt5::PreType, 12).Build(); },
     [] { return Gt5().Set(Gt5::PreType, 11).Build(); }},
    {"DelayReverse", ConvertGT5ToGT3, 0x10, [] { return Gt5().Set(Gt5::DdMode, 2).Build(); },
     [] { return Gt5().Set(Gt5::DdMode, 1).Build(); }},
    {"AssignTarget", ConvertGT5ToGT3, 0x20, [] { return Gt5().Assign5(4, true, 124).Build(); },
     [] { return Gt5().Assign5(4, true, 123).Build(); }},
    {"AssignSource", ConvertGT5ToGT3, 0x40,
     [] { return Gt5().Assign5(5, true, 1, 0, 0, 7).Build(); },
     [] { return Gt5().Assign5(5, true, 1, 0, 0, 5).Build(); }},
    {"IPdlTrigger", ConvertGT5ToGT3, 0x80,
     [] { return Gt5().Set(Gt5Assign(1, Gt5::AssignTrigger), 8).Build(); },
     [] { return Gt5().Set(Gt5Assign(1, Gt5::AssignTrigger), 6).Build(); }},
    // The controller that keeps the AC out of the SFX also selects the FB/SG.
    {"AcAndSfx", ConvertGT5ToGT3, 0x201, [] { return AcAlone().Ctl5(true, 0).Build(); },
     [] { return AcAlone().Ctl5(true, 1).Build(); }},
};

INSTANTIATE_TEST_SUITE_P(GT5ToGT3, BitMatrix, ::testing::ValuesIn(Bits), BitCaseName);

} // namespace
