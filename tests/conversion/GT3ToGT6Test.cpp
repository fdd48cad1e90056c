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
    return Gt3().Set(0, 1).Set(1, type);
}
// The SFX as a tremolo in pan mode, its values 7, 30, 40.
PatchBuilder Pan() {
    return Sfx(5).Bytes(22, {1, 7, 30, 40});
}
PatchBuilder CsLm() {
    return Gt3().Set(26, 1).Set(27, 1);
}
PatchBuilder AllAssignsOn() {
    PatchBuilder b = Gt3();
    for (int k = 1; k <= 8; ++k) b.Assign3(k, true, 2);
    return b;
}
// SFX and CS/LM swapped in the chain, so that the place FX1 takes shows.
PatchBuilder Swapped(PatchBuilder b) {
    return b.Chain({1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}

const std::vector<int> DefaultChain = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<int> AtCsLmPlace = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const std::vector<int> AtSfxPlace = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10};

const GoldenCase Cases[] = {
    {"SfxAsSgTakesFx1",
     ConvertGT3ToGT6,
     [] {
         return Sfx(1).Bytes(5, {7, 8}).Build();
     },
     {{0, {1, 0, 5}}, {20, {7, 8}}, {250, DefaultChain}}},
    {"CsLmAloneTakesFx1AtItsOwnPlace",
     ConvertGT3ToGT6,
     [] { return Swapped(CsLm()).Build(); },
     {{0, {1, 0, 1}}, {250, AtCsLmPlace}}},
    {"CsLmWithSfxLeavesFx1ToTheSfxAtItsPlace",
     ConvertGT3ToGT6,
     [] { return Swapped(CsLm().Set(0, 1).Set(1, 3)).Build(); },
     {{0, {1, 0, 6}}, {250, AtSfxPlace}},
     0x400},
    {"CsLmWithExpOnTheSfxSwitchLeavesFx1ToTheSfx",
     ConvertGT3ToGT6,
     [] { return Swapped(CsLm().Set(1, 4).Exp3(true, 0)).Build(); },
     {{0, {1, 0, 3}}, {250, AtSfxPlace}},
     0x400},
    {"PanWithModOnStaysATremoloInFx1",
     ConvertGT3ToGT6,
     [] { return Pan().Set(77, 1).Set(78, 1).Build(); },
     {{0, {1, 0, 4}}, {17, {7, 30, 40}}, {93, {1, 0, 1}}, {250, DefaultChain}},
     0x100},
    {"PanAloneMovesToFx2AndFx1GoesLast",
     ConvertGT3ToGT6,
     [] { return Pan().Build(); },
     {{0, {0}}, {93, {1, 0, 6}}, {153, {7, 30, 40}}, {250, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 0}}}},
    {"PanWithCsLmGivesFx1ToTheCsLm",
     ConvertGT3ToGT6,
     [] { return Pan().Set(26, 1).Build(); },
     {{0, {1, 0, 0}}, {93, {1, 0, 6}}, {250, {5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10}}}},
    {"PanWithExpOnTheModSwitchStaysInFx1",
     ConvertGT3ToGT6,
     [] { return Pan().Exp3(true, 77).Build(); },
     {{0, {1, 0, 4}}, {93, {0}}},
     0x100},
    {"ModBeforeThePanKeepsFx2AtTheModPlace",
     ConvertGT3ToGT6,
     [] {
         return Pan().Chain({6, 1, 2, 3, 4, 5, 0, 7, 8, 9, 10, 11}).Build();
     },
     {{250, {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 0}}}},
    {"SpeakerSwitchIsOnForAnyValueButZero",
     ConvertGT3ToGT6,
     [] {
         return Gt3().Bytes(64, {3, 2, 4}).Build();
     },
     {{77, {1, 5, 3, 2, 4}}}},
    {"SpeakerSwitchZeroStaysOff", ConvertGT3ToGT6, [] { return Gt3().Build(); }, {{77, {0}}}},
    {"AfbValuesAreWrittenThreeTimes",
     ConvertGT3ToGT6,
     [] {
         return Gt3().Bytes(7, {11, 12}).Build();
     },
     {{29, {11, 12, 11, 12, 11, 12}}}},
    {"PhaserAndFlangerGainTheirComplements",
     ConvertGT3ToGT6,
     [] { return Gt3().Set(102, 40).Set(110, 30).Build(); },
     {{103, {30, 70}}, {110, {40, 60}}}},
    {"HarmonistUsesTheGt3VoiceHarmonies",
     ConvertGT3ToGT6,
     [] { return Gt3().Set(77, 1).Set(78, 0).Set(80, 2).Set(88, 1).Build(); },
     {{93, {1, 0, 3}}}},
    {"OdDsAndPreampTypesGoThroughTheirMaps",
     ConvertGT3ToGT6,
     [] { return Gt3().Set(49, 11).Set(55, 13).Build(); },
     {{61, {17}}, {68, {2}}}},
    {"InternalPedalSourceSwitchesTheAssignOff",
     ConvertGT3ToGT6,
     [] { return Gt3().Assign3(4, true, 2, 0, 100, 5).Build(); },
     {{Gt6Assign(4), {0, 0, 0, 10}}, {Gt6Assign(4) + 8, {0}}},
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
         return Gt3().Assign3(1, true, 77, 1, 2, 9).Bytes(Gt3Assign(1) + 8, {4, 5, 6}).Build();
     },
     {{Gt6Assign(1), {1, 0, 0, 85, 0, 1, 0, 2, 8, 4, 5, 6}}}},
    {"ExpOnTheFootVolumeStaysTheExpPedal",
     ConvertGT3ToGT6,
     [] { return Gt3().Exp3(true, 203, 130, 140).Build(); },
     {{277, {1, 2, 12}}, {Gt6Assign(1), {0, 0, 0, 0}}}},
    {"ExpOnAnotherTargetMovesIntoTheFirstAssignThatIsOff",
     ConvertGT3ToGT6,
     [] { return Gt3().Exp3(true, 2, 130, 140).Assign3(1, true, 2).Build(); },
     {{277, {0, 0, 0}}, {Gt6Assign(2), {1, 0, 0, 10, 1, 2, 1, 12, 0, 0, 0, 127}}}},
    {"FootVolumeAssignOnTheExpPedalBecomesTheExpPedal",
     ConvertGT3ToGT6,
     [] { return Gt3().Exp3(true, 2).Assign3(3, true, 203, 5, 90, 0).Build(); },
     {{277, {1, 5, 90}}, {Gt6Assign(3), {1, 0, 0, 10, 0, 0, 0, 100, 0, 0, 0, 127}}}},
    {"ExpFunctionThatIsOffStillTakesTheFirstFreeAssign",
     ConvertGT3ToGT6,
     [] { return Gt3().Build(); },
     {{277, {0, 0, 0}}, {Gt6Assign(1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 127}}}},
    {"ExpIsDroppedWhenEveryAssignIsOn",
     ConvertGT3ToGT6,
     [] { return AllAssignsOn().Exp3(true, 5).Build(); },
     {{Gt6Assign(8), {1, 0, 0, 10}}},
     0x800},
    {"CtlTakesItsTargetRangeAndLastByte",
     ConvertGT3ToGT6,
     [] { return Gt3().Ctl3(true, 198, 61, 100).Set(245, 7).Build(); },
     {{289, {1, 0, 1, 96, 0, 30, 0, 50, 7}}}},
    {"UnknownCtlTargetSwitchesItOff",
     ConvertGT3ToGT6,
     [] { return Gt3().Ctl3(true, 207).Build(); },
     {{289, {0, 0, 0, 0}}},
     0x20},
    {"BlocksAfterTheModCarryOver",
     ConvertGT3ToGT6,
     [] {
         return Gt3()
             .Bytes(178, {1, 1, 61, 14, 5, 6, 7, 8, 1, 9})
             .Bytes(193, {1, 2})
             .Bytes(201, {45, 3, 4, 1, 5, 6, 7})
             .Build();
     },
     {{217, {1, 0, 1, 61, 14, 5, 6, 7, 8, 1, 0, 9}},
      {234, {1, 0, 2}},
      {243, {1, 5, 6, 22, 3, 4, 7}}}},
    {"NameIsPaddedAndTheExpSwitchFunctionStaysClear",
     ConvertGT3ToGT6,
     [] { return Gt3().Name("Clean Lead!").Build(); },
     {{261, {'C', 'l', 'e', 'a', 'n', ' ', 'L', 'e', 'a', 'd', '!', ' ', ' ', ' ', ' ', ' '}},
      {280, std::vector<int>(9, 0)}}},
};

INSTANTIATE_TEST_SUITE_P(GT3ToGT6, Golden, ::testing::ValuesIn(Cases), GoldenName);

const BitCase Bits[] = {
    {"AssignTarget", ConvertGT3ToGT6, 0x20, [] { return Gt3().Assign3(2, true, 9).Build(); },
     [] { return Gt3().Assign3(2, true, 10).Build(); }},
    {"ModAndPan", ConvertGT3ToGT6, 0x100, [] { return Pan().Set(77, 1).Build(); },
     [] { return Pan().Build(); }},
    {"CsLmAndSfx", ConvertGT3ToGT6, 0x400, [] { return CsLm().Set(0, 1).Build(); },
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
