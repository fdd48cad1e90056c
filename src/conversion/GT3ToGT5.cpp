// GT-3 to GT-5: the SFX block spreads by its type over FB/SG, TR and the MOD block
// (the GT-5 plays the AC as a MOD type), OD/DS type 11 becomes the external loop and
// the PRE block feeds the speaker simulator. Tempo-note rates fall back to fixed values.

#include "conversion/AssignPlaces.h"
#include "conversion/AssignsToGT5.h"
#include "conversion/ChainWalk.h"
#include "conversion/Controllers.h"
#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "conversion/GT3ToGT5Maps.h"
#include "conversion/GT5Harmony.h"
#include "conversion/GT5Switches.h"
#include "conversion/WorkingCopy.h"
#include "positions/GT3Positions.h"
#include "positions/GT5Positions.h"

namespace rw {

namespace {

using B = GT5Block;

constexpr uint8_t NoType = 255;
constexpr uint8_t GT5AcType = 8;

enum GT3SfxType : uint8_t { SfxAc = 0, SfxSg = 1, SfxFb = 3, SfxTr = 5 };

// clang-format off
constexpr CopyRow SfxCopies[] = {
    {Gt5::AcTop, Gt3::AcTop, 3}, // into the GT-5 MOD block's AC values
    {Gt5::SgSens, Gt3::SgSens, 2},
    {Gt5::FbFundamentalRiseTime, Gt3::FbFundamentalRiseTime, 6},
    {Gt5::TrMode, Gt3::TrMode, 1},
    {Gt5::TrRate, Gt3::TrRate, 2},
};
// clang-format on

// clang-format off
constexpr CopyRow BlockCopies[] = {
    {Gt5::CsLmType, Gt3::CsLmType, 9},
    {Gt5::WahType, Gt3::WahType, 11},
    {Gt5::OdDsDrive, Gt3::OdDsDrive, 4},
    {Gt5::PreGain, Gt3::PreGain, 8},
    {Gt5::SpMicSetting, Gt3::PreMicSetting, 3},
    {Gt5::EqLowEq, Gt3::EqLowEq, 9},
};
// clang-format on

constexpr CopyRow ModCopies[] = {
    {Gt5::HrVoice, Gt3::HrVoice, 4},
    {Gt5::HrFeedback, Gt3::HrFeedback, 5},
    {Gt5::HrKey, Gt3::HrKey, 2},
    {Gt5::FlRate, Gt3::FlRate, 5},
    {Gt5::PhType, Gt3::PhType, 7},
    {Gt5::SeqLowEq, Gt3::SeqLowEq, 9},
    {Gt5::SddFeedback, Gt3::SddFeedback, 2},
    {Gt5::HuMode, Gt3::HuMode, 8},
    {Gt5::RmMode, Gt3::RmMode, 4},
    {Gt5::VbRate, Gt3::VbRate, 4},
    {Gt5::SynSens, Gt3::SynSens, 17},
};

constexpr CopyRow DelayChorusReverbCopies[] = {
    {Gt5::DdTapTime, Gt3::DdTapTime, 2},
    {Gt5::DdHighCut, Gt3::DdHighCut, 2},
    {Gt5::CeMode, Gt3::CeMode, 6},
    {Gt5::RvbType, Gt3::RvbType, 8}, // with the patch level after the reverb
    {Gt5::MstrNsThreshold, Gt3::MstrNsThreshold, 3},
};

// Gives true when the AC is marked to take the GT-5 MOD block.
bool ConvertSfx(cPatch& p, const WorkingCopy& s) {
    const bool on = s[Gt3::SfxSwitch] != 0;
    bool ac = false;
    switch (s[Gt3::SfxType]) {
    case SfxSg:
    case SfxFb:
        SetSwitch(p, B::FbSg, on);
        p.Data(Gt5::FbSgType, s[Gt3::SfxType] == SfxSg ? 1 : 0);
        break;
    case SfxAc:
        SetSwitch(p, B::Mod, on);
        p.Data(Gt5::ModType, GT5AcType);
        ac = true;
        break;
    case SfxTr:
        SetSwitch(p, B::Tr, on);
        break;
    default:
        SetFlag(p, ConversionBit::SfxType);
        break;
    }
    CopyRows(p, s, SfxCopies);
    p.Data(Gt5::TrWave, s[Gt3::TrWave] > 50 ? 1 : 0);
    p.Data(Gt5::TrLevel, 50);
    return ac;
}

void ConvertWahOdPreEq(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, BlockCopies);
    SetSwitch(p, B::CsLm, s[Gt3::CsLmSwitch] != 0);

    SetSwitch(p, B::Wah, s[Gt3::WahSwitch] != 0);
    ClampWithBit(p, Gt5::AwRate, 100, 50, ConversionBit::BpmRates);

    // OD/DS type 11 is the GT-3's way of switching the external loop.
    SetSwitch(p, s[Gt3::OdDsType] == 11 ? B::Loop : B::OdDs, s[Gt3::OdDsSwitch] != 0);
    p.Data(Gt5::OdDsType, s[Gt3::OdDsType]);
    p.Data(Gt5::LoopReturnLevel, 100);

    // Type 13 is the speaker simulator without a preamp.
    if (s[Gt3::PreSwitch] != 0) {
        SetSwitch(p, B::Sp, true);
        SetSwitch(p, B::Pre, s[Gt3::PreType] < 13);
    }
    if (const uint8_t type = MapGT3PreampTypeToGT5(s[Gt3::PreType]); type != 255)
        p.Data(Gt5::PreType, type);
    p.Data(Gt5::SpType, MapPreampTypeToGT5Speaker(s[Gt3::PreType]));

    SetSwitch(p, B::Eq, s[Gt3::EqSwitch] != 0);
}

void ConvertModValues(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, ModCopies);
    WriteGT5Harmony(p, Gt5::HrVoice1Harmony, s[Gt3::HrVoice1Harmony]);
    WriteGT5Harmony(p, Gt5::HrVoice2Harmony, s[Gt3::HrVoice2Harmony]);
    // Times given as tempo notes fall back to fixed times.
    Write14(p, Gt5::HrVoice1PreDelay, s.Word(Gt3::HrVoice1PreDelay));
    ClampWithBit14(p, Gt5::HrVoice1PreDelay, 300, 150, ConversionBit::BpmRates);
    Write14(p, Gt5::HrVoice2PreDelay, s.Word(Gt3::HrVoice2PreDelay));
    ClampWithBit14(p, Gt5::HrVoice2PreDelay, 300, 150, ConversionBit::BpmRates);
    Write14(p, Gt5::SddDelayTime, s.Word(Gt3::SddDelayTime));
    ClampWithBit14(p, Gt5::SddDelayTime, 400, 200, ConversionBit::BpmRates);
    p.Data(Gt5::HrVoice2Level, s[Gt3::HrVoice2Level]);
    for (int rate : {Gt5::FlRate, Gt5::PhRate, Gt5::PhStepRate, Gt5::HuRate})
        ClampWithBit(p, rate, 100, 50, ConversionBit::BpmRates);
}

// The GT-3 MOD and an AC in the SFX compete for the GT-5's one MOD block.
void ConvertMod(cPatch& p, const WorkingCopy& s, bool& ac) {
    const uint8_t type = MapGT3ModTypeToGT5(s[Gt3::ModType]);
    if (type == NoType) {
        // An AC keeps the MOD block; the GT-3 MOD is lost.
        SetFlag(p, ConversionBit::ModType);
        return;
    }
    if (s[Gt3::ModSwitch] != 0) {
        SetSwitch(p, B::Mod, true);
        ac = false; // lost without a bit
    } else if (ac && ProbeControllers(GT3Controllers(s), [](int target) { return target == 77; })) {
        SetFlag(p, ConversionBit::AcAndMod);
        ac = false;
    }
    p.Data(Gt5::ModType, ac ? GT5AcType : type);
    ConvertModValues(p, s);
}

void ConvertDelayChorusReverbMaster(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, DelayChorusReverbCopies);
    SetSwitch(p, B::Dd, s[Gt3::DdSwitch] != 0);
    const uint8_t code = s[Gt3::DdDelayTime];
    if (code < 91) {
        Write14(p, Gt5::DdDelayTime, code * 20 + s[Gt3::DdFine]);
    } else {
        p.Data(Gt5::DdTimeMode, 1);
        p.Data(Gt5::DdTempo, MapDelayNoteToGT5(code));
    }
    p.Data(Gt5::DdMode, s[Gt3::DdMode]);
    p.Data(Gt5::DdDirectLevel, 100);

    SetSwitch(p, B::Ce, s[Gt3::CeSwitch] != 0);
    ClampWithBit(p, Gt5::CeRate, 100, 50, ConversionBit::BpmRates);
    SetSwitch(p, B::Rvb, s[Gt3::RvbSwitch] != 0);
    SetSwitch(p, B::Mstr, s[Gt3::MstrSwitch] != 0);
}

void ConvertChain(cPatch& p, const WorkingCopy& s, bool ac) {
    ChainWriter out(p, GT5Chain);
    WalkChain(s, GT3Chain, out, [](uint8_t entry, ChainWriter& w) {
        w.Put(MapGT3ChainToGT5(entry));
        if (entry == 0) w.Put(static_cast<int>(B::Tr));
        if (entry == 3) w.Put(static_cast<int>(B::Loop));
        if (entry == 4) w.Put(static_cast<int>(B::Sp));
    });
    // The AC plays in the MOD block where the SFX stood; FB/SG takes the MOD's place.
    if (ac) SwapBlocks(p, GT5Chain, static_cast<int>(B::FbSg), static_cast<int>(B::Mod));
}

void ConvertPedalsAndAssigns(cPatch& p, const WorkingCopy& s) {
    const GT3SwitchContext context{s[Gt3::SfxType], s[Gt3::CsLmType], s[Gt3::WahType],
                                   s[Gt3::ModType]};
    const TargetsToGT5 targets{[&](int target) { return MapGT3AssignTargetToGT5(target, context); },
                               FixGT5AssignRangeFromGT3};
    if (WriteGT5Target(p, s, targets, Gt3::ExpTarget, Gt5::ExpTarget))
        SetSwitch(p, GT5ExpSwitch, s[Gt3::ExpOnOff] != 0);
    if (WriteGT5Target(p, s, targets, Gt3::CtlTarget, Gt5::CtlTarget)) {
        SetSwitch(p, GT5CtlSwitch, s[Gt3::CtlOnOff] != 0);
        p.Data(Gt5::CtlMode, s[Gt3::CtlMode]);
    }
    // The GT-3's pedal trigger and the four bytes after it have their place in a GT-5 assign.
    const SourceAssigns assigns{GT3AssignOffset, Gt3::AssignOnOff, Gt3::AssignTarget,
                                Gt3::AssignSource, MapGT3AssignSourceToGT5};
    WriteGT5Assigns(p, s, targets, assigns, [&](int in, int out) {
        p.Data(Gt5::AssignTrigger + out, MapGT3PedalTriggerToGT5(s[Gt3::AssignTrigger + in]));
        for (int n = 0; n < 4; ++n) p.Data(Gt5::AssignTime + out + n, s[Gt3::AssignTime + in + n]);
    });
}

} // namespace

void ConvertGT3ToGT5(cPatch& patch) {
    const WorkingCopy s(patch);
    bool ac = ConvertSfx(patch, s);
    ConvertWahOdPreEq(patch, s);
    ConvertMod(patch, s, ac);
    ConvertDelayChorusReverbMaster(patch, s);
    ConvertChain(patch, s, ac);
    CopyName(patch, s, Gt3::PatchName, Gt3::PatchNameLength, Gt5::PatchName, Gt5::PatchNameLength);
    ConvertPedalsAndAssigns(patch, s);
    patch.PatchFormat(FormatGT5);
}

} // namespace rw
