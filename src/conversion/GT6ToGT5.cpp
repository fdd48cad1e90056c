// GT-6 to GT-5: FX1 spreads by its type over FB/SG, CS/LM, TR and the MOD block (the
// GT-5 plays the AC as a MOD type); FX2 feeds the MOD block, or as a pan the TR block
// in pan mode. Where two GT-6 effects meet in one GT-5 block one of them stays.

#include "conversion/AssignPlaces.h"
#include "conversion/AssignsToGT5.h"
#include "conversion/ChainWalk.h"
#include "conversion/Controllers.h"
#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "conversion/GT3ToGT5Maps.h"
#include "conversion/GT5Harmony.h"
#include "conversion/GT5Switches.h"
#include "conversion/GT6ToGT3Maps.h"
#include "conversion/GT6ToGT5Maps.h"
#include "conversion/WorkingCopy.h"
#include "positions/GT5Positions.h"
#include "positions/GT6Positions.h"

namespace rw {

namespace {

using B = GT5Block;

constexpr uint8_t NoType = 255;
constexpr uint8_t GT5AcType = 8;
constexpr int Bpm = ConversionBit::BpmRates;

enum GT6Fx1Type : uint8_t { Fx1Cs = 0, Fx1Lm = 1, Fx1Ac = 2, Fx1Tr = 4, Fx1Sg = 5, Fx1Fb = 6 };
enum GT6Fx2Type : uint8_t { Fx2Hr = 2, Fx2Pb = 4, Fx2Pn = 6 };

// Which FX1 effect claims a GT-5 block that FX2 may want too.
struct Marks {
    bool ac = false;
    bool tremolo = false;
    bool pan = false;
};

// The values of every FX1 type, whatever the type.
constexpr CopyRow Fx1Copies[] = {
    {Gt5::CsSustain, Gt6::CsSustain, 8}, // CS and LM
    {Gt5::AcTop, Gt6::AcTop, 3},
    {Gt5::TrRate, Gt6::TrRate, 2},
    {Gt5::SgSens, Gt6::SgSens, 2},
    {Gt5::FbFundamentalRiseTime, Gt6::FbFundamentalRiseTime, 6},
};

// clang-format off
constexpr CopyRow BlockCopies[] = {
    {Gt5::WahPedalPos, Gt6::WahPedalPos, 10}, // the wah and the AW
    {Gt5::OdDsDrive, Gt6::OdDsDrive, 4},
    {Gt5::PreGain, Gt6::PreGain, 8},
    {Gt5::SpMicSetting, Gt6::PreMicSetting, 3},
    {Gt5::EqLowEq, Gt6::EqLowEq, 9},
};
// clang-format on

// clang-format off
constexpr CopyRow ModCopies[] = {
    {Gt5::PhType, Gt6::PhType, 7},
    {Gt5::FlRate, Gt6::FlRate, 5},
    {Gt5::VbRate, Gt6::VbRate, 4},
    {Gt5::SddFeedback, Gt6::SddFeedback, 14}, // SDD, HU and RM
    {Gt5::SynSens, Gt6::SynSens, 17},
    {Gt5::SeqLowEq, Gt6::SeqLowEq, 9},
};
// clang-format on

constexpr CopyRow DelayChorusReverbCopies[] = {
    {Gt5::DdTapTime, Gt6::DdTapTime, 2},
    {Gt5::DdHighCut, Gt6::DdHighCut, 2},
    {Gt5::CeMode, Gt6::CeMode, 6},
    {Gt5::RvbType, Gt6::RvbType, 7},
};

Marks ConvertFx1(cPatch& p, const WorkingCopy& s) {
    const bool on = s[Gt6::Fx1Switch] != 0;
    Marks m;
    switch (s[Gt6::Fx1Type]) {
    case Fx1Sg:
    case Fx1Fb:
        SetSwitch(p, B::FbSg, on);
        p.Data(Gt5::FbSgType, static_cast<uint8_t>(6 - s[Gt6::Fx1Type]));
        break;
    case Fx1Cs:
    case Fx1Lm:
        SetSwitch(p, B::CsLm, on);
        p.Data(Gt5::CsLmType, s[Gt6::Fx1Type]);
        break;
    case Fx1Ac:
        SetSwitch(p, B::Mod, on);
        p.Data(Gt5::ModType, GT5AcType);
        m.ac = true;
        break;
    case Fx1Tr:
        SetSwitch(p, B::Tr, on);
        m.tremolo = true;
        break;
    default:
        SetFlag(p, ConversionBit::SfxType);
        break;
    }
    // A controller on the FX2 switch wants the MOD block for FX2.
    if (m.ac && ProbeControllers(GT6Controllers(s), [](int target) { return target == 85; })) {
        SetFlag(p, ConversionBit::AcAndMod);
        m.ac = false;
    }
    CopyRows(p, s, Fx1Copies);
    p.Data(Gt5::TrWave, s[Gt6::TrWave] > 50 ? 1 : 0);
    return m;
}

void ConvertWahOdPreEq(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, BlockCopies);

    SetSwitch(p, B::Wah, s[Gt6::WahSwitch] != 0);
    p.Data(Gt5::WahType, s[Gt6::WahMode] == 1 ? 1 : 0);
    if (s[Gt6::WahMode] == 2) {
        p.Data(Gt5::WahPedalPos, s[Gt6::FwFreq]);
        p.Data(Gt5::WahLevel, s[Gt6::FwLevel]);
    }
    ClampWithBit(p, Gt5::AwRate, 100, 50, Bpm);

    // OD/DS types above 16 are the external loop.
    SetSwitch(p, s[Gt6::OdDsType] > 16 ? B::Loop : B::OdDs, s[Gt6::OdDsSwitch] != 0);
    p.Data(Gt5::LoopReturnLevel, s[Gt6::OdDsDrive]);
    p.Data(Gt5::OdDsType, MapGT6OdDsTypeToGT5(s[Gt6::OdDsType]));

    // Type 2 is the speaker simulator alone, as the GT-5 plays it with its preamp off.
    SetSwitch(p, B::Pre, s[Gt6::PreSwitch] != 0 && s[Gt6::PreType] != 2);
    p.Data(Gt5::PreType, MapGT6PreampTypeToGT5(s[Gt6::PreType]));
    SetSwitch(p, B::Sp, s[Gt6::PreSpeaker] != 0);
    p.Data(Gt5::SpType, MapPreampTypeToGT5Speaker(MapGT6PreampTypeToGT3(s[Gt6::PreType])));

    SetSwitch(p, B::Eq, s[Gt6::EqSwitch] != 0);
}

// The harmonist and the pitch shifter both fill the GT-5 harmonist.
void ConvertHarmonist(cPatch& p, const WorkingCopy& s) {
    const bool hr = s[Gt6::Fx2Type] == Fx2Hr;
    p.Data(Gt5::HrVoice, s[Gt6::HrVoice]);
    p.Data(Gt5::Hr1Mode, hr ? 4 : s[Gt6::Ps1Mode]);
    p.Data(Gt5::HrVoice1Level, hr ? s[Gt6::HrVoice1Level] : s[Gt6::PsVoice1Level]);
    p.Data(Gt5::Hr2Mode, hr ? 4 : s[Gt6::Ps2Mode]);
    Write14(p, Gt5::HrVoice1PreDelay, s.Word(hr ? Gt6::HrVoice1PreDelay : Gt6::PsVoice1PreDelay));
    ClampWithBit14(p, Gt5::HrVoice1PreDelay, 300, 150, Bpm);
    Write14(p, Gt5::HrVoice2PreDelay, s.Word(hr ? Gt6::HrVoice2PreDelay : Gt6::PsVoice2PreDelay));
    ClampWithBit14(p, Gt5::HrVoice2PreDelay, 300, 150, Bpm);
    p.Data(Gt5::HrVoice2Level, hr ? s[Gt6::HrVoice2Level] : s[Gt6::PsVoice2Level]);
    p.Data(Gt5::HrDirectLevel, hr ? s[Gt6::HrDirectLevel] : s[Gt6::PsDirectLevel]);
    p.Data(Gt5::HrVoice1Pitch, s[Gt6::PsVoice1Pitch]);
    p.Data(Gt5::HrVoice1Fine, s[Gt6::PsVoice1Fine]);
    p.Data(Gt5::HrVoice2Pitch, s[Gt6::PsVoice2Pitch]);
    p.Data(Gt5::HrVoice2Fine, s[Gt6::PsVoice2Fine]);
    p.Data(Gt5::HrFeedback, s[Gt6::HrFeedback]);
    p.Data(Gt5::HrKey, s[Gt6::HrKey]);
    // The two harmonies, where the target maps place them.
    WriteGT5Harmony(p, Gt5::HrVoice1Harmony, s[Gt6::HrVoice1Harmony]);
    WriteGT5Harmony(p, Gt5::HrVoice2Harmony, s[Gt6::HrVoice2Harmony]);
}

void ConvertTremoloAndPan(cPatch& p, const WorkingCopy& s, Marks& m) {
    if (m.tremolo && m.pan) {
        SetFlag(p, ConversionBit::TrAndPan);
        m.tremolo = false;
    }
    if (!m.tremolo) {
        p.Data(Gt5::TrWave, s[Gt6::PnWave] > 50 ? 1 : 0);
        p.Data(Gt5::TrRate, s[Gt6::PnRate]);
        p.Data(Gt5::TrDepth, s[Gt6::PnDepth]);
        if (m.pan) p.Data(Gt5::TrMode, 1);
    }
    ClampWithBit(p, Gt5::TrRate, 100, 50, Bpm);
}

void ConvertFx2(cPatch& p, const WorkingCopy& s, Marks& m) {
    const uint8_t type = MapGT6ModTypeToGT5(s[Gt6::Fx2Type]);
    if (type == NoType) {
        SetFlag(p, ConversionBit::ModType);
        return;
    }
    if (s[Gt6::Fx2Switch] != 0) {
        if (s[Gt6::Fx2Type] == Fx2Pn) {
            SetSwitch(p, B::Tr, true);
            m.pan = true;
        } else {
            SetSwitch(p, B::Mod, true);
            m.ac = false; // the AC in FX1 is lost without a bit
        }
    }
    if (!m.ac) p.Data(Gt5::ModType, type);
    CopyRows(p, s, ModCopies);
    ClampWithBit(p, Gt5::PhRate, 100, 50, Bpm);
    ClampWithBit(p, Gt5::PhStepRate, 100, 50, Bpm);
    ConvertHarmonist(p, s);
    ConvertTremoloAndPan(p, s, m);
    ClampWithBit(p, Gt5::VbRate, 100, 50, Bpm);
    Write14(p, Gt5::SddDelayTime, s.Word(Gt6::SddDelayTime));
    ClampWithBit14(p, Gt5::SddDelayTime, 400, 200, Bpm);
    ClampWithBit(p, Gt5::HuRate, 100, 50, Bpm);
}

void ConvertDelayChorusReverbMaster(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, DelayChorusReverbCopies);
    SetSwitch(p, B::Dd, s[Gt6::DdSwitch] != 0);
    const uint8_t code = s[Gt6::DdDelayTime];
    if (code < 91) {
        Write14(p, Gt5::DdDelayTime, code * 20 + s[Gt6::DdFine]);
    } else {
        p.Data(Gt5::DdTimeMode, 1);
        p.Data(Gt5::DdTempo, MapDelayNoteToGT5(code));
    }
    p.Data(Gt5::DdMode, s[Gt6::DdMode]);
    p.Data(Gt5::DdDirectLevel, 100);

    SetSwitch(p, B::Ce, s[Gt6::CeSwitch] != 0);
    ClampWithBit(p, Gt5::CeRate, 100, 50, Bpm);
    SetSwitch(p, B::Rvb, s[Gt6::RvbSwitch] != 0);

    SetSwitch(p, B::Mstr, s[Gt6::MstrSwitch] != 0);
    p.Data(Gt5::MstrPatchLevel, s[Gt6::MstrPatchLevel] <= 50 ? s[Gt6::MstrPatchLevel] * 2 : 100);
    p.Data(Gt5::MstrNsThreshold, s[Gt6::MstrNsThreshold]);
    p.Data(Gt5::MstrNsRelease, s[Gt6::MstrNsRelease]);
    p.Data(Gt5::MstrFootVolume, s[Gt6::MstrFootVolume]);
}

void ConvertChain(cPatch& p, const WorkingCopy& s, const Marks& m) {
    ChainWriter out(p, GT5Chain);
    WalkChain(s, GT6Chain, out, [](uint8_t entry, ChainWriter& w) {
        w.Put(MapGT6ChainToGT5(entry));
        if (entry == 0) w.Put(static_cast<int>(B::CsLm));
        if (entry == 2) w.Put(static_cast<int>(B::Loop));
        if (entry == 3) w.Put(static_cast<int>(B::Sp));
        if (entry == 5) w.Put(static_cast<int>(B::Tr));
    });
    // The effect FX1 held plays where FX1 stood; FB/SG takes the place it left.
    if (m.ac) SwapBlocks(p, GT5Chain, static_cast<int>(B::FbSg), static_cast<int>(B::Mod));
    if (m.tremolo) SwapBlocks(p, GT5Chain, static_cast<int>(B::FbSg), static_cast<int>(B::Tr));
}

void ConvertExpPedal(cPatch& p, const WorkingCopy& s) {
    if (s[Gt6::ExpOnOff] != 0) {
        if (s[Gt6::WahSwitch] == 1 && s[Gt6::WahMode] == 0) {
            SetSwitch(p, GT5ExpSwitch, true);
            p.Data(Gt5::ExpTarget, 11); // the wah in pedal mode
        } else if (s[Gt6::Fx2Switch] == 1 && s[Gt6::Fx2Type] == Fx2Pb) {
            SetFlag(p, ConversionBit::Pb);
        } else {
            SetSwitch(p, GT5ExpSwitch, true);
            p.Data(Gt5::ExpTarget, 121); // the foot volume
        }
    }
    p.Data(Gt5::ExpMinLow, s[Gt6::ExpMin]);
    p.Data(Gt5::ExpMaxLow, s[Gt6::ExpMax]);
    if (s[Gt6::ExpSwOnOff] != 0) SetFlag(p, ConversionBit::ExpPdlSw);
}

void ConvertCtlAndAssigns(cPatch& p, const WorkingCopy& s) {
    const GT6SwitchContext context{s[Gt6::Fx1Type], s[Gt6::WahMode], s[Gt6::Fx2Type]};
    const TargetsToGT5 targets{[&](int target) { return MapGT6AssignTargetToGT5(target, context); },
                               FixGT5AssignRangeFromGT6};
    if (WriteGT5Target(p, s, targets, Gt6::CtlTarget, Gt5::CtlTarget)) {
        SetSwitch(p, GT5CtlSwitch, s[Gt6::CtlOnOff] != 0);
        p.Data(Gt5::CtlMode, s[Gt6::CtlMode]);
    }
    const SourceAssigns assigns{GT6AssignOffset, Gt6::AssignOnOff, Gt6::AssignTarget,
                                Gt6::AssignSource, MapGT6AssignSourceToGT5};
    WriteGT5Assigns(p, s, targets, assigns);
}

} // namespace

void ConvertGT6ToGT5(cPatch& patch) {
    const WorkingCopy s(patch);
    Marks marks = ConvertFx1(patch, s);
    ConvertWahOdPreEq(patch, s);
    ConvertFx2(patch, s, marks);
    ConvertDelayChorusReverbMaster(patch, s);
    ConvertChain(patch, s, marks);
    CopyName(patch, s, Gt6::PatchName, Gt6::PatchNameLength, Gt5::PatchName, Gt5::PatchNameLength);
    ConvertExpPedal(patch, s);
    ConvertCtlAndAssigns(patch, s);
    patch.PatchFormat(FormatGT5);
}

} // namespace rw
