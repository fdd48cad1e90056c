// GT-5 to GT-6: the GT-5's FB/SG, CS/LM, AC (a MOD type) and tremolo compete for the
// GT-6's FX1, its MOD and a TR set to pan for FX2; the EXP function, which the GT-6
// EXP pedal cannot hold unless it drives the foot volume, moves into an assign.

#include "conversion/AssignPlaces.h"
#include "conversion/ChainWalk.h"
#include "conversion/Controllers.h"
#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "conversion/ExpRelocation.h"
#include "conversion/GT5PairedBlocks.h"
#include "conversion/GT5Switches.h"
#include "conversion/GT5ToGT3Maps.h"
#include "conversion/GT5ToGT6Maps.h"
#include "conversion/GT6Harmony.h"
#include "conversion/WorkingCopy.h"
#include "positions/GT5Positions.h"
#include "positions/GT6Positions.h"

#include <algorithm>

namespace rw {

namespace {

using B = GT5Block;

// FX1 and FX2 have no row because their switches depend on the Choice; WriteSwitches works them
// out itself.
constexpr SwitchRow BlockSwitches[] = {
    {Gt6::WahSwitch, B::Wah, B::Wah},    {Gt6::OdDsSwitch, B::Loop, B::OdDs},
    {Gt6::PreSwitch, B::Pre, B::Sp},     {Gt6::PreSpeaker, B::Sp, B::Sp},
    {Gt6::EqSwitch, B::Eq, B::Eq},       {Gt6::DdSwitch, B::Dd, B::Dd},
    {Gt6::CeSwitch, B::Ce, B::Ce},       {Gt6::RvbSwitch, B::Rvb, B::Rvb},
    {Gt6::MstrSwitch, B::Mstr, B::Mstr},
};

// Plain copies, some of them provisional: the writers that run after CopyRows replace the
// user-scale harmonies, the delay mode and, for a speaker without preamp, the tone values.
constexpr CopyRow Copies[] = {
    {Gt6::CsSustain, Gt5::CsSustain, 8}, // CS and LM
    {Gt6::AcTop, Gt5::AcTop, 3},         // from the GT-5 MOD block whatever its type
    {Gt6::TrRate, Gt5::TrRate, 2},
    {Gt6::SgSens, Gt5::SgSens, 2},
    {Gt6::FbFundamentalRiseTime, Gt5::FbFundamentalRiseTime, 6},
    {Gt6::WahMode, Gt5::WahType, 1},
    {Gt6::WahPedalPos, Gt5::WahPedalPos, 10},
    {Gt6::OdDsDrive, Gt5::OdDsDrive, 4},
    {Gt6::PreGain, Gt5::PreGain, 8},
    {Gt6::PreMicSetting, Gt5::SpMicSetting, 3},
    {Gt6::EqLowEq, Gt5::EqLowEq, 9},
    {Gt6::PhType, Gt5::PhType, 7},
    {Gt6::FlRate, Gt5::FlRate, 5},
    {Gt6::HrVoice, Gt5::HrVoice, 1},
    {Gt6::HrVoice1Harmony, Gt5::HrVoice1Harmony, 5},
    {Gt6::HrVoice2Harmony, Gt5::HrVoice2Harmony, 1},
    // Voice 2 on from its pre-delay, as every other map pairs the GT-6 and GT-5 voices.
    {Gt6::HrVoice2PreDelay, Gt5::HrVoice2PreDelay, 5},
    {Gt6::PsVoice, Gt5::HrVoice, 4}, // the pitch shifter from the harmonist
    {Gt6::PsVoice1PreDelay, Gt5::HrVoice1PreDelay, 7},
    {Gt6::PsVoice2PreDelay, Gt5::HrVoice2PreDelay, 3},
    {Gt6::PsDirectLevel, Gt5::HrDirectLevel, 1},
    {Gt6::VbRate, Gt5::VbRate, 4},
    {Gt6::SddDelayTime, Gt5::SddDelayTime, 16}, // SDD, HU and RM
    {Gt6::SynSens, Gt5::SynSens, 17},
    {Gt6::SeqLowEq, Gt5::SeqLowEq, 9},
    {Gt6::DdMode, Gt5::DdMode, 1},
    {Gt6::DdTapTime, Gt5::DdTapTime, 2},
    {Gt6::DdHighCut, Gt5::DdHighCut, 2},
    {Gt6::CeMode, Gt5::CeMode, 6},
    {Gt6::RvbType, Gt5::RvbType, 7},
    {Gt6::MstrNsThreshold, Gt5::MstrNsThreshold, 2},
    {Gt6::MstrFootVolume, Gt5::MstrFootVolume, 1},
};

// At most one of the three FX1 flags is set, and with none set FX1 belongs to the FB/SG. acInFx1
// needs the MOD on and panInFx2 needs it off, so those two exclude each other as well.
struct Choice {
    bool csInFx1 = false;
    bool acInFx1 = false;
    bool trInFx1 = false;
    bool panInFx2 = false;
    bool loopAsOdDs = false;
    bool speakerOnly = false;
};

// Who takes FX1 and FX2, in the order the unit's owner would miss them least.
Choice ChooseEffects(cPatch& p, const WorkingCopy& s) {
    // FX1 goes to the FB/SG first, then the tremolo, the AC and last the CS/LM. With CS/LM,
    // tremolo and FB/SG all on, CsLmAndTr and FbSgAndTr are set, no flag of c is, and the FB/SG
    // keeps FX1.
    const bool fbsg = SwitchOn(s, B::FbSg);
    const bool tr = SwitchOn(s, B::Tr);
    const bool mod = SwitchOn(s, B::Mod);
    const bool tremolo = tr && s[Gt5::TrMode] == 0;
    const bool pan = tr && s[Gt5::TrMode] == 1;
    const bool ac = mod && s[Gt5::ModType] == 8;
    Choice c;
    // CS/LM yields to whichever rival is on; only the first one found is reported.
    if (SwitchOn(s, B::CsLm)) {
        if (tremolo)
            SetFlag(p, ConversionBit::CsLmAndTr);
        else if (fbsg)
            SetFlag(p, ConversionBit::CsLmAndFbSg);
        else if (ac)
            SetFlag(p, ConversionBit::CsLmAndAc);
        else
            c.csInFx1 = true;
    }
    if (ac) {
        if (tremolo)
            SetFlag(p, ConversionBit::AcAndTr);
        else if (fbsg)
            SetFlag(p, ConversionBit::AcAndFbSg);
        else
            c.acInFx1 = true;
    }
    if (tremolo) {
        if (fbsg)
            SetFlag(p, ConversionBit::FbSgAndTr);
        else
            c.trInFx1 = true;
    }
    // Pan competes with the MOD alone, since it goes to FX2 and leaves FX1 to the others.
    if (pan) {
        if (mod)
            SetFlag(p, ConversionBit::ModAndPan);
        else
            c.panInFx2 = true;
    }
    return c;
}

// A controller on the FB/SG switch gives FX1 back to the FB/SG; one on the FX2 switch
// keeps FX2 for the MOD.
void TestPedals(cPatch& p, const WorkingCopy& s, Choice& c) {
    const Controllers controllers = GT5Controllers(s);
    // Target 0 is the FB/SG switch. If the FB/SG already has FX1 there is nothing to give back and
    // no bit to set.
    if ((c.csInFx1 || c.acInFx1 || c.trInFx1) &&
        ProbeControllers(controllers, [](int t) { return t == 0; })) {
        if (c.csInFx1) SetFlag(p, ConversionBit::CsLmAndSfx);
        if (c.trInFx1) SetFlag(p, ConversionBit::FbSgAndTr);
        if (c.acInFx1) SetFlag(p, ConversionBit::AcAndSfx);
        // With all three cleared, WriteChain and WriteFx1 fall through to their FB/SG cases.
        c.csInFx1 = c.acInFx1 = c.trInFx1 = false;
    }
    // The TR mode is passed as 0 so that the TR's own switch, 112, maps to 0 and not to 85; only a
    // controller that means the MOD takes FX2 from the pan.
    if (c.panInFx2 && ProbeControllers(controllers, [](int t) {
            return MapGT5AssignTargetToGT6(t, 0, 0, 0) == 85;
        })) {
        c.panInFx2 = false;
        SetFlag(p, ConversionBit::ModAndPan);
    }
}

// fx1Taken is the state before TestPedals, so FX1 stays on even when a controller has since handed
// it back to the FB/SG.
void WriteSwitches(cPatch& p, const WorkingCopy& s, const Choice& c, bool fx1Taken) {
    p.Data(Gt6::Fx1Switch, BoolToByte(fx1Taken || SwitchOn(s, B::FbSg)));
    WriteSwitchBytes(p, s, BlockSwitches);
    // The pan only gets FX2 while the MOD is off, so the MOD switch alone would leave it silent.
    p.Data(Gt6::Fx2Switch, BoolToByte(c.panInFx2 || SwitchOn(s, B::Mod)));
    p.Data(Gt6::ExpOnOff, BoolToByte(SwitchOn(s, GT5ExpSwitch)));
    p.Data(Gt6::CtlOnOff, BoolToByte(SwitchOn(s, GT5CtlSwitch)));
    // These are first values: WriteAssigns later clears the switch of an assign whose target or
    // source has no GT-6 match.
    for (int k = 1; k <= 8; ++k) {
        p.Data(Gt6::AssignOnOff + GT6AssignOffset(k), BoolToByte(SwitchOn(s, GT5AssignSwitch(k))));
    }
}

// With the AC or the tremolo in FX1 the entries are paired by place: a tremolo's FX1
// stands where the TR stood; an AC's FX1 where the MOD stood and FX2 where the FB/SG did.
void WriteChain(cPatch& p, const WorkingCopy& s, const Choice& c) {
    const bool fbsgInFx1 = !c.csInFx1 && !c.acInFx1 && !c.trInFx1;
    ChainWriter out(p, GT6Chain);
    // Entry 0 is the FB/SG, 1 the CS/LM, 8 the MOD and 11 the TR; on the GT-6 side 0 is FX1 and 5
    // is FX2. Whoever holds FX1, these four cases together put one 0 and one 5, and a new case has
    // to keep that balance. An entry that returns without Put leaves the chain.
    WalkChain(s, GT5Chain, out, [&](uint8_t entry, ChainWriter& w) {
        switch (entry) {
        case 0:
            if (c.acInFx1)
                w.Put(5);
            else if (fbsgInFx1)
                w.Put(0);
            return;
        case 1:
            if (c.csInFx1) w.Put(0);
            return;
        case 8:
            w.Put(c.acInFx1 ? 0 : 5);
            return;
        case 11:
            if (c.trInFx1) w.Put(0);
            return;
        default:
            break;
        }
        // Entries 3 and 4 both map to 2, and 5 and 6 both to 3, so one of each pair must be held
        // back here.
        if (GT5EntryStays(entry, c.loopAsOdDs, c.speakerOnly)) w.Put(MapGT5ChainToGT6(entry));
    });
}

void WriteFx1(cPatch& p, const WorkingCopy& s, const Choice& c) {
    // The FB/SG comes last, as the holder when no flag is set.
    p.Data(Gt6::Fx1Type, c.csInFx1               ? s[Gt5::CsLmType]
                         : c.acInFx1             ? 2
                         : c.trInFx1             ? 4
                         : s[Gt5::FbSgType] == 0 ? 6
                                                 : 5);
    // The GT-5 wave is only tested for zero or not, giving the ends 0 and 100. WriteFx2 reads this
    // byte back for the pan, so WriteFx1 has to run first.
    p.Data(Gt6::TrWave, s[Gt5::TrWave] != 0 ? 100 : 0);
    p.Data(Gt6::FbMode, 1);
}

void WriteWahToEq(cPatch& p, const WorkingCopy& s, const Choice& c) {
    // 17 stands for the external loop; MapGT5OdDsTypeToGT6 has no type that leads to it.
    p.Data(Gt6::OdDsType, c.loopAsOdDs ? 17 : MapGT5OdDsTypeToGT6(s[Gt5::OdDsType]));
    // 2 is also what the GT-3 preamp map gives for 13, the type the GT-3 conversion writes for a
    // speaker without preamp.
    p.Data(Gt6::PreType, c.speakerOnly ? 2 : MapGT5PreampTypeToGT6(s[Gt5::PreType]));
    if (c.speakerOnly) {
        for (int t = Gt6::PreBass; t <= Gt6::PrePresence; ++t) p.Data(t, 50);
        p.Data(Gt6::PreBright, 0);
        p.Data(Gt6::PreGainSw, 1);
    }
    p.Data(Gt6::PreSpType, 5);
}

void WriteFx2(cPatch& p, const WorkingCopy& s, const Choice& c) {
    p.Data(Gt6::Fx2Type, c.panInFx2 ? 6 : MapGT5ModTypeToGT6(s[Gt5::ModType]));
    p.Data(Gt6::PhEffectLevel, 100);
    p.Data(Gt6::FlEffectLevel, 100);
    // User scales follow the 29 preset harmonies, so user scale 2 becomes 31. The sum starts from
    // the GT-5 byte, not from the copy in p.
    if (s[Gt5::HrVoice1Scale] == 1)
        p.Data(Gt6::HrVoice1Harmony, static_cast<uint8_t>(s[Gt5::HrVoice1Harmony] + 29));
    if (s[Gt5::HrVoice2Scale] == 1)
        p.Data(Gt6::HrVoice2Harmony, static_cast<uint8_t>(s[Gt5::HrVoice2Harmony] + 29));
    for (int n = 0; n < 3; ++n)
        p.Data(Gt6::PnWave + n, p.Data(Gt6::TrWave + n)); // PN takes FX1's TR values
    // Has to come last: it reads the FX2 type and may move voice 2's harmony into voice 1, which
    // must already carry the user-scale offset.
    FitGT6Harmonist(p, s[Gt5::Hr1Mode], s[Gt5::Hr2Mode]);
}

void WriteDdToMstr(cPatch& p, const WorkingCopy& s) {
    // Works on the mode CopyRows has put into p.
    ClampWithBit(p, Gt6::DdMode, 1, 0, ConversionBit::DelayReverseOrSos);
    if (s[Gt5::DdTimeMode] == 1) {
        p.Data(Gt6::DdDelayTime, MapGT5DelayNoteToGT3(s[Gt5::DdTempo]));
        p.Data(Gt6::DdFine, 0);
    } else {
        // Codes from 91 on are tempo notes: a longer time keeps the longest one.
        const int ms = std::min(s.Word(Gt5::DdDelayTime), 90 * 20 + 19);
        // The time is split into steps of 20 ms and a remainder: 1234 ms gives 61 and 14, and the
        // longest, 1819 ms, gives 90 and 19.
        p.Data(Gt6::DdDelayTime, static_cast<uint8_t>(ms / 20));
        p.Data(Gt6::DdFine, static_cast<uint8_t>(ms % 20));
    }
    // The GT-6 level has half the scale, so 150 gives 75 and 151 does too.
    // FixGT6AssignRangeFromGT5 halves the range of target 119 to match.
    p.Data(Gt6::MstrPatchLevel, static_cast<uint8_t>(s[Gt5::MstrPatchLevel] / 2));
    p.Data(Gt6::MstrMasterBpm, 0);
    p.Data(Gt6::MstrMasterBpmLow, 80);
}

// The modes matter for a few targets: the TR switch, 112, becomes FX1 (0) for a tremolo and FX2
// (85) for any other mode.
int MapTarget(const WorkingCopy& s, int target) {
    return MapGT5AssignTargetToGT6(target, s[Gt5::TrMode], s[Gt5::Hr1Mode], s[Gt5::Hr2Mode]);
}

// Target and range into the four 14-bit fields from position on; false (bit 20h,
// target 0) when the GT-6 lacks the target.
bool WriteTarget(cPatch& p, const WorkingCopy& s, int gt5Target, int position, int minimum,
                 int maximum) {
    const int mapped = MapTarget(s, gt5Target);
    const bool known = mapped != NoTarget;
    if (!known) SetFlag(p, ConversionBit::AssignTarget);
    Write14(p, position, known ? mapped : 0);
    int16_t low = static_cast<int16_t>(s.Word(minimum));
    int16_t high = static_cast<int16_t>(s.Word(maximum));
    // Keyed by the GT-5 target, not the mapped one, because the fix tests GT-5 numbers.
    FixGT6AssignRangeFromGT5(gt5Target, low);
    FixGT6AssignRangeFromGT5(gt5Target, high);
    Write14(p, position + 2, low);
    Write14(p, position + 4, high);
    // The range is written even for an unknown target; the caller must act on false and turn the
    // pedal or assign off.
    return known;
}

void WriteAssigns(cPatch& p, const WorkingCopy& s) {
    for (int k = 1; k <= 8; ++k) {
        const int in = GT5AssignOffset(k);
        const int out = GT6AssignOffset(k);
        if (!WriteTarget(p, s, s[Gt5::AssignTarget + in], Gt6::AssignTarget + out,
                         Gt5::AssignMin + in, Gt5::AssignMax + in))
            p.Data(Gt6::AssignOnOff + out, 0);
        // Sources 4 to 7 and those above 70 have no match. The assign is then switched off and
        // gets source 0, so that 255 never reaches the patch.
        const uint8_t source = MapGT5AssignSourceToGT6(s[Gt5::AssignSource + in]);
        if (source == 255) {
            SetFlag(p, ConversionBit::AssignSource);
            p.Data(Gt6::AssignOnOff + out, 0);
        }
        p.Data(Gt6::AssignSource + out, source == 255 ? 0 : source);
        // The source mode and the source range.
        for (int n = 0; n < 3; ++n) p.Data(Gt6::AssignMode + out + n, s[Gt5::AssignMode + in + n]);
    }
}

// Collects the EXP pedal's switch, mapped target and raw range from the GT-5 side. It runs after
// WriteAssigns, which fills all eight assigns and would overwrite one that took the EXP function.
void MoveExpFunction(cPatch& p, const WorkingCopy& s) {
    const ExpFunction exp{BoolToByte(SwitchOn(s, GT5ExpSwitch)),
                          MapTarget(s, s[Gt5::ExpTarget]),
                          {s[Gt5::ExpMin], s[Gt5::ExpMinLow], s[Gt5::ExpMax], s[Gt5::ExpMaxLow]}};
    std::optional<FootVolumeAssign> footVolume;
    // The first matching assign ends the search, whether it is on or off; its switch state is
    // passed along.
    for (int k = 1; k <= 8 && !footVolume; ++k) {
        const int in = GT5AssignOffset(k);
        // Target 121, the foot volume, from source 0, the EXP pedal.
        if (s[Gt5::AssignTarget + in] == 121 && s[Gt5::AssignSource + in] == 0) {
            footVolume = FootVolumeAssign{k, BoolToByte(SwitchOn(s, GT5AssignSwitch(k))),
                                          s[Gt5::AssignMinLow + in], s[Gt5::AssignMaxLow + in]};
        }
    }
    MoveExpFunctionToGT6(p, exp, footVolume);
}

} // namespace

// The patch is rewritten in place, so GT-5 values are read through s, set up before the first
// write. The choices come first, then switches and chain, then CopyRows, and after it the writers
// that correct copied values.
void ConvertGT5ToGT6(cPatch& patch) {
    const WorkingCopy s(patch);

    Choice c = ChooseEffects(patch, s);
    const bool fx1Taken = c.csInFx1 || c.acInFx1 || c.trInFx1;
    TestPedals(patch, s, c);
    const bool loop = SwitchOn(s, B::Loop);
    const bool odds = SwitchOn(s, B::OdDs);
    // With both on, the OD/DS keeps the block and the loop is lost, which the bit reports.
    if (loop && odds) SetFlag(patch, ConversionBit::ExtOdDsAndOd);
    c.loopAsOdDs = loop && !odds;
    c.speakerOnly = !SwitchOn(s, B::Pre) && SwitchOn(s, B::Sp);

    WriteSwitches(patch, s, c, fx1Taken);
    WriteChain(patch, s, c);
    // The AC was the MOD, so once it sits in FX1 nothing is left for FX2. WriteSwitches has just
    // turned FX2 on from the MOD switch, so this must follow it.
    if (c.acInFx1) {
        patch.Data(Gt6::Fx1Switch, 1);
        patch.Data(Gt6::Fx2Switch, 0);
    }
    if (c.panInFx2) patch.Data(Gt6::Fx2Type, 6);
    CopyRows(patch, s, Copies);
    WriteFx1(patch, s, c);
    WriteWahToEq(patch, s, c);
    WriteFx2(patch, s, c);
    WriteDdToMstr(patch, s);
    WriteAssigns(patch, s);
    MoveExpFunction(patch, s);
    // Comes after WriteSwitches, whose CTL switch it clears when the target is unknown.
    if (!WriteTarget(patch, s, s[Gt5::CtlTarget], Gt6::CtlTarget, Gt5::CtlMin, Gt5::CtlMax))
        patch.Data(Gt6::CtlOnOff, 0);
    CopyName(patch, s, Gt5::PatchName, Gt5::PatchNameLength, Gt6::PatchName, Gt6::PatchNameLength);
    patch.PatchFormat(FormatGT6);
}

} // namespace rw
