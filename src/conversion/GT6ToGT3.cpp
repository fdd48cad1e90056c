// GT-6 to GT-3: FX1 feeds the SFX block, or the CS/LM block for its CS and LM types;
// FX2 feeds the MOD block, or, as a pan, the SFX block's tremolo in pan mode.

#include "conversion/AssignPlaces.h"
#include "conversion/ChainWalk.h"
#include "conversion/Controllers.h"
#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "conversion/GT6ToGT3Maps.h"
#include "conversion/TargetRanges.h"
#include "conversion/WorkingCopy.h"
#include "positions/GT3Positions.h"
#include "positions/GT6Positions.h"

#include <algorithm>

namespace rw {

namespace {

constexpr uint8_t CsLmTypes = 128;
constexpr uint8_t NoType = 255;
constexpr uint8_t Fx2Hr = 2;
constexpr uint8_t Fx2Pb = 4;
constexpr uint8_t Fx2Pn = 6;
constexpr uint8_t Fx1Tr = 4;

// The parameters of every FX1 type, whatever the type; the AFB takes its first pair.
// clang-format off
constexpr CopyRow Fx1Copies[] = {
    {Gt3::AcTop, Gt6::AcTop, 3},
    {Gt3::SgSens, Gt6::SgSens, 2},
    {Gt3::AfbFreq, Gt6::Afb1Freq, 2},
    {Gt3::FbMode, Gt6::FbMode, 7},
    {Gt3::PicPuType, Gt6::PicPuType, 3},
    {Gt3::TrWave, Gt6::TrWave, 3},
    {Gt3::CsSustain, Gt6::CsSustain, 8}, // CS and LM
};
// clang-format on

constexpr CopyRow WahOdPreEqCopies[] = {
    {Gt3::WahPedalPos, Gt6::WahPedalPos, 10}, // the wah and the AW
    {Gt3::OdDsDrive, Gt6::OdDsDrive, 4},
    {Gt3::PreGain, Gt6::PreGain, 8},
    {Gt3::PreMicSetting, Gt6::PreMicSetting, 3}, // the speaker simulator
    {Gt3::EqLowEq, Gt6::EqLowEq, 9},
};

// FX2 types other than the harmonist and pitch shifter, each at its own place.
constexpr CopyRow ModCopies[] = {
    {Gt3::PhType, Gt6::PhType, 8},
    {Gt3::FlRate, Gt6::FlRate, 6},
    {Gt3::ArPhrase, Gt6::ArPhrase, 9},
    {Gt3::SeqLowEq, Gt6::SeqLowEq, 9},
    {Gt3::TwoCeXoverFreq, Gt6::TwoCeXoverFreq, 9},
    {Gt3::SddDelayTime, Gt6::SddDelayTime, 4},
    {Gt3::HuMode, Gt6::HuMode, 8},
    {Gt3::VbRate, Gt6::VbRate, 4},
    {Gt3::SynSens, Gt6::SynSens, 17},
    {Gt3::RmMode, Gt6::RmMode, 7}, // RM and SL
};

// The harmonist keeps its last value too, where the GT-3's harmonist has it.
constexpr CopyRow HarmonistCopies[] = {
    {Gt3::HrVoice1PreDelay, Gt6::HrVoice1PreDelay, 4},
    {Gt3::HrVoice2PreDelay, Gt6::HrVoice2PreDelay, 3},
    {Gt3::HrDirectLevel, Gt6::HrDirectLevel, 1},
};
constexpr CopyRow PitchShiftCopies[] = {
    {Gt3::Hr1Mode, Gt6::Ps1Mode, 3},
    {Gt3::HrVoice1PreDelay, Gt6::PsVoice1PreDelay, 7},
    {Gt3::HrVoice2PreDelay, Gt6::PsVoice2PreDelay, 3},
    {Gt3::HrDirectLevel, Gt6::PsDirectLevel, 1},
};

// clang-format off
constexpr CopyRow DelayChorusReverbCopies[] = {
    {Gt3::DdMode, Gt6::DdMode, 7},
    {Gt3::CeMode, Gt6::CeMode, 6},
    {Gt3::RvbType, Gt6::RvbType, 7},
    {Gt3::MstrMasterBpm, Gt6::MstrMasterBpm, 2},
    {Gt3::MstrSwitch, Gt6::MstrSwitch, 3}, // with the noise suppressor's two values
};
// clang-format on

void ConvertFx1(cPatch& p, const WorkingCopy& s) {
    p.Data(Gt3::SfxSwitch, s[Gt6::Fx1Switch]);
    const uint8_t t = MapGT6SfxTypeToGT3(s[Gt6::Fx1Type]);
    if (t == CsLmTypes) {
        p.Data(Gt3::SfxSwitch, 0);
        p.Data(Gt3::CsLmSwitch, s[Gt6::Fx1Switch]);
        p.Data(Gt3::CsLmType, s[Gt6::Fx1Type]);
    } else if (t == NoType) {
        // The GT-3 has no such effect: it is dropped, not left on as another type.
        SetFlag(p, ConversionBit::SfxType);
        p.Data(Gt3::SfxSwitch, 0);
    } else {
        p.Data(Gt3::SfxType, t);
    }
    CopyRows(p, s, Fx1Copies);
    p.Data(Gt3::FbNaturalModeLevel, 50);
}

void ConvertWahOdPreEq(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, WahOdPreEqCopies);

    p.Data(Gt3::WahSwitch, s[Gt6::WahSwitch]);
    p.Data(Gt3::WahType, s[Gt6::WahMode] <= 1 ? s[Gt6::WahMode] : 0);
    if (s[Gt6::WahMode] == 2) {
        p.Data(Gt3::WahPedalPos, s[Gt6::FwFreq]);
        p.Data(Gt3::WahLevel, s[Gt6::FwLevel]);
    }

    p.Data(Gt3::OdDsSwitch, s[Gt6::OdDsSwitch]);
    const uint8_t od = MapGT6OdDsTypeToGT3(s[Gt6::OdDsType]);
    if (od == NoType) SetFlag(p, ConversionBit::CustomOd);
    p.Data(Gt3::OdDsType, od == NoType ? 0 : od);

    p.Data(Gt3::PreSwitch, s[Gt6::PreSpeaker] | s[Gt6::PreSwitch]);
    const uint8_t pre = MapGT6PreampTypeToGT3(s[Gt6::PreType]);
    if (pre == NoType) SetFlag(p, ConversionBit::CustomPre);
    p.Data(Gt3::PreType, pre == NoType ? 0 : pre);
    if (s[Gt6::PreSwitch] == 0 && s[Gt6::PreSpeaker] != 0) {
        // The speaker simulator alone: the GT-3's speaker-only type with a flat preamp.
        p.Data(Gt3::PreType, 13);
        for (int t = Gt3::PreGain; t <= Gt3::PreLevel; ++t) p.Data(t, 50);
        p.Data(Gt3::PreBright, 0);
        p.Data(Gt3::PreGainSw, 1);
    } else if (s[Gt6::PreSwitch] != 0 && s[Gt6::PreSpeaker] == 0) {
        p.Data(Gt3::PreMicLevel, 0);
        p.Data(Gt3::PreDirectLevel, 100);
    }

    p.Data(Gt3::EqSwitch, s[Gt6::EqSwitch]);
}

void ConvertFx2(cPatch& p, const WorkingCopy& s) {
    if (s[Gt6::Fx2Type] == Fx2Pn) return; // the pan may move into the SFX block instead
    const uint8_t u = MapGT6ModTypeToGT3(s[Gt6::Fx2Type]);
    if (u == NoType) {
        SetFlag(p, ConversionBit::ModType);
        return;
    }
    p.Data(Gt3::ModSwitch, s[Gt6::Fx2Switch]);
    p.Data(Gt3::ModType, u);
    CopyRows(p, s, ModCopies);
    p.Data(Gt3::HrVoice, s[Gt6::HrVoice]);
    if (s[Gt6::Fx2Type] == Fx2Hr) {
        p.Data(Gt3::Hr1Mode, 4);
        CopyRows(p, s, HarmonistCopies);
        p.Data(Gt3::Hr2Mode, 4);
    } else {
        // The pitch shifter's values land on the GT-3 harmonist's places.
        CopyRows(p, s, PitchShiftCopies);
    }
    p.Data(Gt3::HrVoice1Harmony, s[Gt6::HrVoice1Harmony]);
    p.Data(Gt3::HrVoice2Harmony, s[Gt6::HrVoice2Harmony]);
    p.Data(Gt3::HrKey, s[Gt6::HrKey]);
}

// A pan in FX2 becomes the SFX tremolo in pan mode, unless FX1 is on as a tremolo or a
// controller switches FX1 (the SFX block then keeps FX1). True when the pan moved.
bool MovePan(cPatch& p, const WorkingCopy& s) {
    if (s[Gt6::Fx2Type] != Fx2Pn) return false;
    if (s[Gt6::Fx1Switch] != 0 && s[Gt6::Fx1Type] == Fx1Tr) return false;
    if (ProbeControllers(GT6Controllers(s), [](int target) { return target == 0; })) {
        SetFlag(p, ConversionBit::PanAndSfx);
        return false;
    }
    p.Data(Gt3::SfxSwitch, s[Gt6::Fx2Switch]);
    p.Data(Gt3::SfxType, 5);
    p.Data(Gt3::TrMode, 1);
    for (int n = 0; n < 3; ++n) p.Data(Gt3::TrWave + n, s[Gt6::PnWave + n]);
    p.Data(Gt3::ModSwitch, 0);
    return true;
}

void ConvertDelayChorusReverbMaster(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, DelayChorusReverbCopies);
    p.Data(Gt3::DdSwitch, s[Gt6::DdSwitch]);
    p.Data(Gt3::CeSwitch, s[Gt6::CeSwitch]);
    p.Data(Gt3::RvbSwitch, s[Gt6::RvbSwitch]);
    p.Data(Gt3::MstrPatchLevel, s[Gt6::MstrPatchLevel] <= 50 ? s[Gt6::MstrPatchLevel] * 2 : 100);
    p.Data(Gt3::MstrFootVolume, s[Gt6::MstrFootVolume]);
}

void ConvertChain(cPatch& p, const WorkingCopy& s, bool panMoved) {
    ChainWriter out(p, GT3Chain);
    WalkChain(s, GT6Chain, out, [](uint8_t entry, ChainWriter& w) {
        w.Put(MapGT6ChainToGT3(entry));
        if (entry == 0) w.Put(1); // CS/LM right behind the SFX
    });
    // The pan now plays in the SFX block where FX2 stood, and the MOD where FX1 stood.
    if (panMoved) SwapBlocks(p, GT3Chain, 0, 6);
}

void ConvertExpPedal(cPatch& p, const WorkingCopy& s) {
    p.Data(Gt3::ExpOnOff, s[Gt6::ExpOnOff]);
    if (s[Gt6::ExpOnOff] != 0) {
        if (s[Gt6::WahSwitch] == 1 && s[Gt6::WahMode] == 0) {
            Write14(p, Gt3::ExpTarget, 38); // the wah in pedal mode
        } else if (s[Gt6::Fx2Type] == Fx2Pb && s[Gt6::Fx2Switch] == 1) {
            p.Data(Gt3::ExpOnOff, 0);
            SetFlag(p, ConversionBit::Pb);
        } else {
            Write14(p, Gt3::ExpTarget, 203); // the foot volume, past one data byte
        }
    }
    p.Data(Gt3::ExpMinLow, s[Gt6::ExpMin]);
    p.Data(Gt3::ExpMaxLow, s[Gt6::ExpMax]);
    if (s[Gt6::ExpSwOnOff] != 0) SetFlag(p, ConversionBit::ExpPdlSw);
}

// Target and range of the CTL function or an assign; false, writing nothing, when the
// GT-3 lacks the target.
bool WriteTarget(cPatch& p, const WorkingCopy& s, int source, int target) {
    const int mapped = MapGT6AssignTargetToGT3(s.Word(source));
    if (mapped == NoTarget) {
        SetFlag(p, ConversionBit::AssignTarget);
        return false;
    }
    Write14(p, target, mapped);
    for (int n = 0; n < 2; ++n) {
        auto value = static_cast<int16_t>(s.Word(source + 2 + 2 * n));
        FixGT3AssignRangeFromGT6(mapped, value);
        Write14(p, target + 2 + 2 * n, value);
    }
    return true;
}

void ConvertCtlAndAssigns(cPatch& p, const WorkingCopy& s) {
    p.Data(Gt3::CtlOnOff, s[Gt6::CtlOnOff]);
    if (WriteTarget(p, s, Gt6::CtlTarget, Gt3::CtlTarget)) {
        p.Data(Gt3::CtlMode, s[Gt6::CtlMode]);
    } else {
        p.Data(Gt3::CtlOnOff, 0);
    }
    for (int k = 1; k <= 8; ++k) {
        const int in = GT6AssignOffset(k);
        const int out = GT3AssignOffset(k);
        if (WriteTarget(p, s, Gt6::AssignTarget + in, Gt3::AssignTarget + out))
            p.Data(Gt3::AssignOnOff + out, s[Gt6::AssignOnOff + in]);
        const uint8_t source = MapGT6AssignSourceToGT3(s[Gt6::AssignSource + in]);
        if (source == NoType) {
            p.Data(Gt3::AssignOnOff + out, 0);
            SetFlag(p, ConversionBit::AssignSource);
        } else {
            p.Data(Gt3::AssignSource + out, source);
        }
        // The source mode and the source range.
        for (int n = 0; n < 3; ++n) p.Data(Gt3::AssignMode + out + n, s[Gt6::AssignMode + in + n]);
    }
}

} // namespace

void ConvertGT6ToGT3(cPatch& patch) {
    const WorkingCopy s(patch);
    ConvertFx1(patch, s);
    ConvertWahOdPreEq(patch, s);
    ConvertFx2(patch, s);
    const bool panMoved = MovePan(patch, s);
    ConvertDelayChorusReverbMaster(patch, s);
    ConvertChain(patch, s, panMoved);
    CopyName(patch, s, Gt6::PatchName, Gt6::PatchNameLength, Gt3::PatchName, Gt3::PatchNameLength);
    ConvertExpPedal(patch, s);
    ConvertCtlAndAssigns(patch, s);
    patch.PatchFormat(FormatGT3);
}

} // namespace rw
