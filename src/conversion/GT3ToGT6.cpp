// GT-3 to GT-6: the GT-3's SFX or CS/LM takes the GT-6's FX1; a tremolo set to pan
// moves into FX2 when the MOD leaves it free; the EXP function moves into an assign
// unless it drives the foot volume.

#include "conversion/AssignPlaces.h"
#include "conversion/ChainWalk.h"
#include "conversion/Controllers.h"
#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "conversion/ExpRelocation.h"
#include "conversion/GT3ToGT6Maps.h"
#include "conversion/GT5ToGT6Maps.h"
#include "conversion/GT6Harmony.h"
#include "conversion/WorkingCopy.h"
#include "positions/GT3Positions.h"
#include "positions/GT6Positions.h"

#include <algorithm>

namespace rw {

namespace {

// Each row holds the GT-6 position, the GT-3 position and the count of bytes that pass unchanged.
// Values that need a new number or scale, such as the OD/DS type, are written one by one in
// WriteBlocks.
constexpr CopyRow Copies[] = {
    {Gt6::CsSustain, Gt3::CsSustain, 8}, // CS and LM
    {Gt6::AcTop, Gt3::AcTop, 3},
    {Gt6::PicPuType, Gt3::PicPuType, 3},
    {Gt6::TrWave, Gt3::TrWave, 3},
    {Gt6::SgSens, Gt3::SgSens, 2},
    {Gt6::FbMode, Gt3::FbMode, 7},
    {Gt6::Afb1Freq, Gt3::AfbFreq, 2}, // the AFB, three times over
    {Gt6::Afb2Freq, Gt3::AfbFreq, 2},
    {Gt6::Afb3Freq, Gt3::AfbFreq, 2},
    {Gt6::WahSwitch, Gt3::WahSwitch, 1},
    {Gt6::WahMode, Gt3::WahType, 1},
    {Gt6::WahPedalPos, Gt3::WahPedalPos, 10},
    {Gt6::FwFreq, Gt3::WahPedalPos, 2}, // the wah's first two values again
    {Gt6::OdDsSwitch, Gt3::OdDsSwitch, 1},
    {Gt6::OdDsDrive, Gt3::OdDsDrive, 4},
    {Gt6::PreSwitch, Gt3::PreSwitch, 1},
    {Gt6::PreGain, Gt3::PreGain, 8},
    {Gt6::PreMicSetting, Gt3::PreMicSetting, 3},
    {Gt6::EqSwitch, Gt3::EqSwitch, 1},
    {Gt6::EqLowEq, Gt3::EqLowEq, 9},
    {Gt6::PhType, Gt3::PhType, 8},
    {Gt6::FlRate, Gt3::FlRate, 6},
    {Gt6::HrVoice, Gt3::HrVoice, 1},
    {Gt6::HrVoice1Harmony, Gt3::HrVoice1Harmony, 5},
    {Gt6::HrVoice2Harmony, Gt3::HrVoice2Harmony, 6},
    {Gt6::PsVoice, Gt3::HrVoice, 4}, // the pitch shifter from the harmonist
    {Gt6::PsVoice1PreDelay, Gt3::HrVoice1PreDelay, 7},
    {Gt6::PsVoice2PreDelay, Gt3::HrVoice2PreDelay, 3},
    {Gt6::PsDirectLevel, Gt3::HrDirectLevel, 1},
    {Gt6::TwoCeXoverFreq, Gt3::TwoCeXoverFreq, 9},
    {Gt6::PnWave, Gt3::TrWave, 3}, // the pan from the tremolo's last three values
    {Gt6::VbRate, Gt3::VbRate, 4},
    {Gt6::SddDelayTime, Gt3::SddDelayTime, 12}, // SDD and HU
    {Gt6::RmMode, Gt3::RmMode, 7},              // RM and SL
    {Gt6::ArPhrase, Gt3::ArPhrase, 9},
    {Gt6::SynSens, Gt3::SynSens, 17},
    {Gt6::SeqLowEq, Gt3::SeqLowEq, 9},
    {Gt6::DdSwitch, Gt3::DdSwitch, 1},
    {Gt6::DdMode, Gt3::DdMode, 8}, // on to the CE switch
    {Gt6::CeMode, Gt3::CeMode, 6},
    {Gt6::RvbSwitch, Gt3::RvbSwitch, 1},
    {Gt6::RvbType, Gt3::RvbType, 7},
    {Gt6::MstrSwitch, Gt3::MstrSwitch, 3},
    {Gt6::MstrMasterBpm, Gt3::MstrMasterBpm, 2},
    {Gt6::MstrFootVolume, Gt3::MstrFootVolume, 1},
};

// Which effect takes which GT-6 place, settled once so that the block types and the chain agree.
// With both false the SFX holds FX1 and the MOD holds FX2.
struct Choice {
    bool panInFx2 = false;
    bool csInFx1 = false;
};

// Settles the pan first, because moving it to FX2 is what frees FX1 for a CS/LM that is on
// together with the SFX. Effects that find no place are reported with a conversion bit.
Choice ChooseEffects(cPatch& p, const WorkingCopy& s) {
    const Controllers controllers = GT3Controllers(s);
    const bool sfx = s[Gt3::SfxSwitch] != 0;
    const bool cslm = s[Gt3::CsLmSwitch] != 0;
    Choice c;
    if (sfx && s[Gt3::SfxType] == 5 && s[Gt3::TrMode] == 1) {
        if (s[Gt3::ModSwitch] != 0) {
            SetFlag(p, ConversionBit::ModAndPan);
        } else if (ProbeControllers(controllers, [](int t) { return t == 77; })) {
            // The MOD is off, but a controller on target 77, its switch, can still bring it in, so
            // FX2 stays with the MOD and the pan remains in FX1.
            SetFlag(p, ConversionBit::ModAndPan);
        } else {
            c.panInFx2 = true;
        }
    }
    p.Data(Gt6::Fx1Switch, BoolToByte((sfx && !c.panInFx2) || cslm));
    if (cslm && !sfx) c.csInFx1 = true;
    if (cslm && sfx) {
        if (c.panInFx2)
            c.csInFx1 = true;
        else
            SetFlag(p, ConversionBit::CsLmAndSfx);
    }
    // Target 0, the SFX switch, becomes the FX1 switch on the GT-6. A controller on it would work
    // the CS/LM if that held FX1, so the SFX type goes there instead.
    if (c.csInFx1 && ProbeControllers(controllers, [](int t) { return t == 0; })) {
        c.csInFx1 = false;
        SetFlag(p, ConversionBit::CsLmAndSfx);
    }
    // The CS/LM type needs no map: the SFX table gives 2 to 7 and leaves 0 and 1 to the CS/LM.
    p.Data(Gt6::Fx1Type, c.csInFx1 ? s[Gt3::CsLmType] : MapGT3SfxTypeToGT6(s[Gt3::SfxType]));
    return c;
}

// A level of 70 gives 30; above 100 the result is held at 0, as 100 - 101 would wrap to 255 in a
// byte.
uint8_t Complement(uint8_t value) {
    return static_cast<uint8_t>(value <= 100 ? 100 - value : 0);
}

void WriteBlocks(cPatch& p, const WorkingCopy& s, const Choice& c) {
    CopyRows(p, s, Copies);
    p.Data(Gt6::OdDsType, MapGT3OdDsTypeToGT6(s[Gt3::OdDsType]));
    p.Data(Gt6::PreType, MapGT3PreampTypeToGT6(s[Gt3::PreType]));
    p.Data(Gt6::PreSpeaker, BoolToByte(s[Gt3::PreMicLevel]));
    p.Data(Gt6::PreSpType, 5);
    // ChooseEffects grants FX2 to the pan only while the MOD switch is 0, so copying that switch
    // would leave the pan off.
    p.Data(Gt6::Fx2Switch, c.panInFx2 ? 1 : s[Gt3::ModSwitch]);
    p.Data(Gt6::Fx2Type, c.panInFx2 ? 6 : MapGT3ModTypeToGT6(s[Gt3::ModType]));
    p.Data(Gt6::PhDirectLevel, Complement(s[Gt3::PhLevel]));
    p.Data(Gt6::FlDirectLevel, Complement(s[Gt3::FlLevel]));
    FitGT6Harmonist(p, s[Gt3::Hr1Mode], s[Gt3::Hr2Mode]);
    // Halved with the remainder dropped, 151 to 75; FixGT6AssignRangeFromGT3 halves the range of
    // target 198 in the same way.
    p.Data(Gt6::MstrPatchLevel, static_cast<uint8_t>(s[Gt3::MstrPatchLevel] / 2));
}

// Entries 0, 1 and 6 are the SFX, CS/LM and MOD; the GT-6 numbers 0 and 5 are FX1 and FX2. A CS/LM
// in FX1 is put where the CS/LM stood, not where the SFX was.
void WriteChain(cPatch& p, const WorkingCopy& s, const Choice& c) {
    bool panPlaced = false;
    ChainWriter out(p, GT6Chain);
    WalkChain(s, GT3Chain, out, [&](uint8_t entry, ChainWriter& w) {
        switch (entry) {
        case 0:
            if (c.panInFx2) {
                w.Put(5);
                panPlaced = true;
            } else if (!c.csInFx1) {
                w.Put(0);
            }
            return;
        case 1:
            if (c.csInFx1) w.Put(0);
            return;
        // When the pan took FX2 at an earlier SFX entry, the MOD's entry is passed over so that
        // FX2 is not put twice.
        case 6:
            if (!panPlaced) w.Put(5);
            return;
        default:
            w.Put(MapGT3ChainToGT6(entry));
            return;
        }
    });
}

// Target and range into the four 14-bit fields from position on; false (bit 20h,
// target 0) when the GT-6 lacks the target.
bool WriteTarget(cPatch& p, const WorkingCopy& s, int from, int position) {
    const int gt3Target = s.Word(from);
    const int mapped = MapGT3AssignTargetToGT6(gt3Target);
    const bool known = mapped != NoTarget;
    if (!known) SetFlag(p, ConversionBit::AssignTarget);
    // 0 is a real GT-6 target, the FX1 switch, so callers must switch the function off when this
    // gives false.
    Write14(p, position, known ? mapped : 0);
    int16_t low = static_cast<int16_t>(s.Word(from + 2));
    int16_t high = static_cast<int16_t>(s.Word(from + 4));
    // The fix goes by the GT-3 target, not the mapped one, since its cases are GT-3 numbers.
    FixGT6AssignRangeFromGT3(gt3Target, low);
    FixGT6AssignRangeFromGT3(gt3Target, high);
    Write14(p, position + 2, low);
    Write14(p, position + 4, high);
    return known;
}

// The switch is copied first and then cleared when the target or the source has no GT-6
// counterpart; an assign switched off this way still gets its other fields.
void WriteAssigns(cPatch& p, const WorkingCopy& s) {
    for (int k = 1; k <= 8; ++k) {
        const int in = GT3AssignOffset(k);
        const int out = GT6AssignOffset(k);
        p.Data(Gt6::AssignOnOff + out, s[Gt3::AssignOnOff + in]);
        if (!WriteTarget(p, s, Gt3::AssignTarget + in, Gt6::AssignTarget + out))
            p.Data(Gt6::AssignOnOff + out, 0);
        const uint8_t from = s[Gt3::AssignSource + in];
        const uint8_t source = MapGT3AssignSourceToGT6(from);
        if (source == 255) {
            SetFlag(p, from == 5 ? ConversionBit::IPdl : ConversionBit::WPdl);
            p.Data(Gt6::AssignOnOff + out, 0);
        }
        p.Data(Gt6::AssignSource + out, source == 255 ? 0 : source);
        // The source mode and the source range.
        for (int n = 0; n < 3; ++n) p.Data(Gt6::AssignMode + out + n, s[Gt3::AssignMode + in + n]);
    }
}

// Reads the assigns from the working copy, where they still carry GT-3 numbers although
// WriteAssigns has changed the record.
void MoveExpFunction(cPatch& p, const WorkingCopy& s) {
    const ExpFunction exp{s[Gt3::ExpOnOff],
                          MapGT3AssignTargetToGT6(s.Word(Gt3::ExpTarget)),
                          {s[Gt3::ExpMin], s[Gt3::ExpMinLow], s[Gt3::ExpMax], s[Gt3::ExpMaxLow]}};
    std::optional<FootVolumeAssign> footVolume;
    // The search ends at the first match and ignores the assign's switch, so one that is off
    // counts too; without a match footVolume stays empty.
    for (int k = 1; k <= 8 && !footVolume; ++k) {
        const int in = GT3AssignOffset(k);
        // Target 203, the foot volume, from source 0, the EXP pedal.
        if (s.Word(Gt3::AssignTarget + in) == 203 && s[Gt3::AssignSource + in] == 0) {
            footVolume = FootVolumeAssign{k, s[Gt3::AssignOnOff + in], s[Gt3::AssignMinLow + in],
                                          s[Gt3::AssignMaxLow + in]};
        }
    }
    MoveExpFunctionToGT6(p, exp, footVolume);
}

} // namespace

// Converts the record in place, reading from the copy taken before the first write. The choice
// comes first because WriteBlocks and WriteChain depend on it, and MoveExpFunction follows
// WriteAssigns because it works on assigns already written.
void ConvertGT3ToGT6(cPatch& patch) {
    const WorkingCopy s(patch);

    const Choice c = ChooseEffects(patch, s);
    WriteBlocks(patch, s, c);
    WriteChain(patch, s, c);
    CopyName(patch, s, Gt3::PatchName, Gt3::PatchNameLength, Gt6::PatchName, Gt6::PatchNameLength);
    WriteAssigns(patch, s);
    MoveExpFunction(patch, s);
    patch.Data(Gt6::CtlOnOff, s[Gt3::CtlOnOff]);
    if (!WriteTarget(patch, s, Gt3::CtlTarget, Gt6::CtlTarget)) patch.Data(Gt6::CtlOnOff, 0);
    patch.Data(Gt6::CtlMode, s[Gt3::CtlMode]);
    patch.PatchFormat(FormatGT6);
}

} // namespace rw
