// GT-5 to GT-3: the GT-5's FB/SG and TR (and an AC from its MOD block) fold into the
// GT-3's one SFX block, its external loop into OD/DS and its speaker simulator into PRE.

#include "conversion/AssignPlaces.h"
#include "conversion/ChainWalk.h"
#include "conversion/Controllers.h"
#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "conversion/GT5PairedBlocks.h"
#include "conversion/GT5Switches.h"
#include "conversion/GT5ToGT3Maps.h"
#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"
#include "positions/GT3Positions.h"
#include "positions/GT5Positions.h"

#include <algorithm>

namespace rw {

namespace {

using B = GT5Block;

constexpr SwitchRow BlockSwitches[] = {
    {Gt3::SfxSwitch, B::Tr, B::FbSg},    {Gt3::CsLmSwitch, B::CsLm, B::CsLm},
    {Gt3::WahSwitch, B::Wah, B::Wah},    {Gt3::OdDsSwitch, B::Loop, B::OdDs},
    {Gt3::PreSwitch, B::Pre, B::Sp},     {Gt3::EqSwitch, B::Eq, B::Eq},
    {Gt3::ModSwitch, B::Mod, B::Mod},    {Gt3::DdSwitch, B::Dd, B::Dd},
    {Gt3::CeSwitch, B::Ce, B::Ce},       {Gt3::RvbSwitch, B::Rvb, B::Rvb},
    {Gt3::MstrSwitch, B::Mstr, B::Mstr},
};

// The positions both layouts hold alike, block by block from SFX to Mstr.
constexpr CopyRow Copies[] = {
    {Gt3::AcTop, Gt5::AcTop, 3}, // from the GT-5 MOD block whatever its type
    {Gt3::SgSens, Gt5::SgSens, 2},
    {Gt3::FbFundamentalRiseTime, Gt5::FbFundamentalRiseTime, 6},
    {Gt3::FbNaturalModeLevel, Gt5::FbVibDepth, 1}, // the vib depth a second time
    {Gt3::TrMode, Gt5::TrMode, 1},
    {Gt3::TrRate, Gt5::TrRate, 2},
    {Gt3::CsLmType, Gt5::CsLmType, 9},
    {Gt3::WahType, Gt5::WahType, 11},
    {Gt3::OdDsType, Gt5::OdDsType, 5},
    {Gt3::PreType, Gt5::PreType, 9},
    {Gt3::PreMicSetting, Gt5::SpMicSetting, 3},
    {Gt3::EqLowEq, Gt5::EqLowEq, 9},
    {Gt3::HrVoice, Gt5::HrVoice, 4},
    {Gt3::HrVoice1Harmony, Gt5::HrVoice1Harmony, 8},
    {Gt3::HrVoice2Harmony, Gt5::HrVoice2Harmony, 1},
    {Gt3::HrVoice2PreDelay, Gt5::HrVoice2PreDelay, 5},
    {Gt3::FlRate, Gt5::FlRate, 5},
    {Gt3::PhType, Gt5::PhType, 7},
    {Gt3::SeqLowEq, Gt5::SeqLowEq, 9},
    {Gt3::SddDelayTime, Gt5::SddDelayTime, 12}, // SDD and HU
    {Gt3::VbRate, Gt5::VbRate, 4},
    {Gt3::SynSens, Gt5::SynSens, 17},
    {Gt3::RmMode, Gt5::RmMode, 4},
    {Gt3::DdMode, Gt5::DdMode, 1},
    {Gt3::DdTapTime, Gt5::DdTapTime, 2},
    {Gt3::DdHighCut, Gt5::DdHighCut, 2},
    {Gt3::CeMode, Gt5::CeMode, 6},
    {Gt3::RvbType, Gt5::RvbType, 7},
    {Gt3::MstrPatchLevel, Gt5::MstrPatchLevel, 1},
    {Gt3::MstrNsThreshold, Gt5::MstrNsThreshold, 3},
};

struct Choice {
    bool fbsgSelected;
    bool loopAsOdDs;
    bool preampOnly;
    bool speakerOnly;
    bool acMoves;
};

// An effect the SFX could take is switched by a pedal or assign aimed at the FB/SG
// switch: the FB/SG takes the SFX block.
void SelectSfx(cPatch& patch, const WorkingCopy& s, Choice& c) {
    if (!c.acMoves && c.fbsgSelected) return;
    if (!ProbeControllers(GT5Controllers(s), [](int target) { return target == 0; })) return;
    if (c.acMoves) {
        c.acMoves = false;
        SetFlag(patch, ConversionBit::AcAndSfx);
    }
    if (!c.fbsgSelected) {
        c.fbsgSelected = true;
        SetFlag(patch, ConversionBit::FbSgAndTr);
    }
}

void WriteChain(cPatch& patch, const WorkingCopy& s, const Choice& c) {
    ChainWriter out(patch, GT3Chain);
    WalkChain(s, GT5Chain, out, [&](uint8_t entry, ChainWriter& w) {
        if (entry == 0 && !c.fbsgSelected) return;
        if (entry == 11 && c.fbsgSelected) return;
        if (GT5EntryStays(entry, c.loopAsOdDs, c.speakerOnly)) w.Put(MapGT5ChainToGT3(entry));
    });
}

void WriteBlocks(cPatch& p, const WorkingCopy& s, const Choice& c) {
    p.Data(Gt3::SfxType, c.acMoves ? 0 : !c.fbsgSelected ? 5 : s[Gt5::FbSgType] == 0 ? 3 : 1);
    CopyRows(p, s, Copies);
    p.Data(Gt3::TrWave, s[Gt5::TrWave] != 0 ? 100 : 0);

    ClampWithBit(p, Gt3::OdDsType, 10, 0, ConversionBit::CustomOd);
    if (c.loopAsOdDs) p.Data(Gt3::OdDsType, 11);

    if (const uint8_t type = MapGT5PreampTypeToGT3(s[Gt5::PreType]); type != 255) {
        p.Data(Gt3::PreType, type);
    } else {
        p.Data(Gt3::PreType, 0);
        SetFlag(p, ConversionBit::CustomPre);
    }
    if (c.speakerOnly) {
        p.Data(Gt3::PreType, 13);
        for (int t = Gt3::PreGain; t <= Gt3::PreLevel; ++t) p.Data(t, 50);
        p.Data(Gt3::PreBright, 0);
        p.Data(Gt3::PreGainSw, 1);
    }
    if (c.preampOnly) {
        p.Data(Gt3::PreMicLevel, 0);
        p.Data(Gt3::PreDirectLevel, 100);
    }

    p.Data(Gt3::ModType, MapGT5ModTypeToGT3(s[Gt5::ModType]));
    // GT-3 harmonies from 29 on are the user scales a GT-5 marks in the byte before.
    if (s[Gt5::HrVoice1Scale] == 1)
        p.Data(Gt3::HrVoice1Harmony, static_cast<uint8_t>(s[Gt5::HrVoice1Harmony] + 29));
    if (s[Gt5::HrVoice2Scale] == 1)
        p.Data(Gt3::HrVoice2Harmony, static_cast<uint8_t>(s[Gt5::HrVoice2Harmony] + 29));
    p.Data(Gt3::FlLevel, 100);
    p.Data(Gt3::PhLevel, 100);

    ClampWithBit(p, Gt3::DdMode, 1, 0, ConversionBit::DelayReverseOrSos);
    p.Data(Gt3::MstrMasterBpmLow, 80);
}

void WriteDelayTime(cPatch& p, const WorkingCopy& s) {
    if (s[Gt5::DdTimeMode] == 1) {
        p.Data(Gt3::DdDelayTime, MapGT5DelayNoteToGT3(s[Gt5::DdTempo]));
        p.Data(Gt3::DdFine, 0);
        return;
    }
    // Codes from 91 on are tempo notes: a longer time keeps the GT-3's longest one.
    const int ms = std::min(s.Word(Gt5::DdDelayTime), 90 * 20 + 19);
    p.Data(Gt3::DdDelayTime, static_cast<uint8_t>(ms / 20));
    p.Data(Gt3::DdFine, static_cast<uint8_t>(ms % 20));
}

// Target into position, range from the GT-5's two words into the four bytes after it.
// False when the GT-3 lacks the target: bit 20h, target 0.
bool WriteTarget(cPatch& p, const WorkingCopy& s, int gt5Target, int target, int range, int minimum,
                 int maximum) {
    const int mapped = MapGT5AssignTargetToGT3(gt5Target);
    const bool known = mapped != NoTarget;
    if (!known) SetFlag(p, ConversionBit::AssignTarget);
    Write14(p, target, known ? mapped : 0);
    int16_t low = static_cast<int16_t>(s.Word(minimum));
    int16_t high = static_cast<int16_t>(s.Word(maximum));
    FixGT3AssignRangeFromGT5(gt5Target, low);
    FixGT3AssignRangeFromGT5(gt5Target, high);
    Write14(p, range, low);
    Write14(p, range + 2, high);
    return known;
}

void WritePedalsAndAssigns(cPatch& p, const WorkingCopy& s) {
    if (!WriteTarget(p, s, s[Gt5::ExpTarget], Gt3::ExpTarget, Gt3::ExpMin, Gt5::ExpMin,
                     Gt5::ExpMax))
        p.Data(Gt3::ExpOnOff, 0);
    if (!WriteTarget(p, s, s[Gt5::CtlTarget], Gt3::CtlTarget, Gt3::CtlMin, Gt5::CtlMin,
                     Gt5::CtlMax))
        p.Data(Gt3::CtlOnOff, 0);
    p.Data(Gt3::CtlMode, s[Gt5::CtlMode]);
    for (int k = 1; k <= 8; ++k) {
        const int in = GT5AssignOffset(k);
        const int out = GT3AssignOffset(k);
        if (!WriteTarget(p, s, s[Gt5::AssignTarget + in], Gt3::AssignTarget + out,
                         Gt3::AssignMin + out, Gt5::AssignMin + in, Gt5::AssignMax + in))
            p.Data(Gt3::AssignOnOff + out, 0);
        const uint8_t source = MapGT5AssignSourceToGT3(s[Gt5::AssignSource + in]);
        if (source == 255) {
            SetFlag(p, ConversionBit::AssignSource);
            p.Data(Gt3::AssignOnOff + out, 0);
        }
        p.Data(Gt3::AssignSource + out, source == 255 ? 0 : source);
        // The source mode and the source range.
        for (int n = 0; n < 3; ++n) p.Data(Gt3::AssignMode + out + n, s[Gt5::AssignMode + in + n]);
        const uint8_t trigger = MapGT5PedalTriggerToGT3(s[Gt5::AssignTrigger + in]);
        if (trigger == 255) SetFlag(p, ConversionBit::IPdlTrigger);
        p.Data(Gt3::AssignTrigger + out, trigger == 255 ? 0 : trigger);
        // The internal pedal's time and curve, the wave pedal's rate and form.
        for (int n = 0; n < 4; ++n) p.Data(Gt3::AssignTime + out + n, s[Gt5::AssignTime + in + n]);
    }
}

} // namespace

void ConvertGT5ToGT3(cPatch& patch) {
    const WorkingCopy s(patch);

    WriteSwitchBytes(patch, s, BlockSwitches);
    patch.Data(Gt3::ExpOnOff, BoolToByte(SwitchOn(s, GT5ExpSwitch)));
    patch.Data(Gt3::CtlOnOff, BoolToByte(SwitchOn(s, GT5CtlSwitch)));
    for (int k = 1; k <= 8; ++k) {
        patch.Data(Gt3::AssignOnOff + GT3AssignOffset(k),
                   BoolToByte(SwitchOn(s, GT5AssignSwitch(k))));
    }

    const bool pre = SwitchOn(s, B::Pre);
    const bool sp = SwitchOn(s, B::Sp);
    Choice c{
        SwitchOn(s, B::FbSg), SwitchOn(s, B::Loop) && !SwitchOn(s, B::OdDs), pre && !sp, !pre && sp,
        patch.Data(Gt3::SfxSwitch) == 0 && patch.Data(Gt3::ModSwitch) != 0 && s[Gt5::ModType] == 8};
    SelectSfx(patch, s, c);
    WriteChain(patch, s, c);
    if (c.acMoves) {
        patch.Data(Gt3::ModSwitch, 0);
        patch.Data(Gt3::SfxSwitch, 1);
    }
    WriteBlocks(patch, s, c);
    WriteDelayTime(patch, s);
    WritePedalsAndAssigns(patch, s);
    CopyName(patch, s, Gt5::PatchName, Gt5::PatchNameLength, Gt3::PatchName, Gt3::PatchNameLength);
    patch.PatchFormat(FormatGT3);
}

} // namespace rw
