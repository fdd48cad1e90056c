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

namespace rw {

namespace {

using B = GT5Block;

constexpr uint8_t NoType = 255;
constexpr uint8_t GT5AcType = 8;

enum GT3SfxType : uint8_t { SfxAc = 0, SfxSg = 1, SfxFb = 3, SfxTr = 5 };

constexpr CopyRow SfxCopies[] = {
    {144, 2, 3},  // AC, into the GT-5 MOD block's AC values
    {31, 5, 2},   // SG
    {25, 11, 6},  // FB
    {183, 22, 1}, // TR mode
    {185, 24, 2}, // TR
};

constexpr CopyRow BlockCopies[] = {
    {33, 27, 9},  // CS/LM
    {42, 37, 11}, // WAH
    {55, 50, 4},  // OD/DS
    {60, 56, 8},  // PRE
    {69, 64, 3},  // SP
    {72, 68, 9},  // EQ
};

constexpr CopyRow ModCopies[] = {
    {82, 79, 4},    // HR
    {90, 86, 5},    // HR
    {101, 95, 2},   // HR
    {103, 97, 5},   // FL
    {108, 103, 7},  // PH
    {115, 120, 9},  // SEQ
    {126, 140, 2},  // SDD
    {128, 142, 8},  // HU
    {136, 171, 4},  // RM
    {140, 150, 4},  // VB
    {147, 154, 17}, // SYN
};

constexpr CopyRow DelayChorusReverbCopies[] = {
    {169, 182, 2}, // DD
    {174, 184, 2}, // DD
    {177, 187, 6}, // CE
    {188, 194, 8}, // RVB, with the first master value
    {196, 205, 3}, // Mstr
};

// Gives true when the AC is marked to take the GT-5 MOD block.
bool ConvertSfx(cPatch& p, const WorkingCopy& s) {
    const bool on = s[0] != 0;
    bool ac = false;
    switch (s[1]) {
    case SfxSg:
    case SfxFb:
        SetSwitch(p, B::FbSg, on);
        p.Data(24, s[1] == SfxSg ? 1 : 0);
        break;
    case SfxAc:
        SetSwitch(p, B::Mod, on);
        p.Data(81, GT5AcType);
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
    p.Data(184, s[23] > 50 ? 1 : 0);
    p.Data(187, 50);
    return ac;
}

void ConvertWahOdPreEq(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, BlockCopies);
    SetSwitch(p, B::CsLm, s[26] != 0);

    SetSwitch(p, B::Wah, s[36] != 0);
    ClampWithBit(p, 50, 100, 50, ConversionBit::BpmRates);

    // OD/DS type 11 is the GT-3's way of switching the external loop.
    SetSwitch(p, s[49] == 11 ? B::Loop : B::OdDs, s[48] != 0);
    p.Data(54, s[49]);
    p.Data(53, 100);

    // Type 13 is the speaker simulator without a preamp.
    if (s[54] != 0) {
        SetSwitch(p, B::Sp, true);
        SetSwitch(p, B::Pre, s[55] < 13);
    }
    if (const uint8_t type = MapGT3PreampTypeToGT5(s[55]); type != 255) p.Data(59, type);
    p.Data(68, MapPreampTypeToGT5Speaker(s[55]));

    SetSwitch(p, B::Eq, s[67] != 0);
}

void ConvertModValues(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, ModCopies);
    WriteGT5Harmony(p, 87, s[83]);
    WriteGT5Harmony(p, 96, s[91]);
    // Times given as tempo notes fall back to fixed times.
    Write14(p, 88, s.Word(84));
    ClampWithBit14(p, 88, 300, 150, ConversionBit::BpmRates);
    Write14(p, 98, s.Word(92));
    ClampWithBit14(p, 98, 300, 150, ConversionBit::BpmRates);
    Write14(p, 124, s.Word(138));
    ClampWithBit14(p, 124, 400, 200, ConversionBit::BpmRates);
    p.Data(100, s[94]);
    for (int rate : {103, 109, 114, 132}) ClampWithBit(p, rate, 100, 50, ConversionBit::BpmRates);
}

// The GT-3 MOD and an AC in the SFX compete for the GT-5's one MOD block.
void ConvertMod(cPatch& p, const WorkingCopy& s, bool& ac) {
    const uint8_t type = MapGT3ModTypeToGT5(s[78]);
    if (type == NoType) {
        // An AC keeps the MOD block; the GT-3 MOD is lost.
        SetFlag(p, ConversionBit::ModType);
        return;
    }
    if (s[77] != 0) {
        SetSwitch(p, B::Mod, true);
        ac = false; // lost without a bit
    } else if (ac && ProbeControllers(GT3Controllers(s), [](int target) { return target == 77; })) {
        SetFlag(p, ConversionBit::AcAndMod);
        ac = false;
    }
    p.Data(81, ac ? GT5AcType : type);
    ConvertModValues(p, s);
}

void ConvertDelayChorusReverbMaster(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, DelayChorusReverbCopies);
    SetSwitch(p, B::Dd, s[178] != 0);
    const uint8_t code = s[180];
    if (code < 91) {
        Write14(p, 166, code * 20 + s[181]);
    } else {
        p.Data(164, 1);
        p.Data(168, MapDelayNoteToGT5(code));
    }
    p.Data(165, s[179]);
    p.Data(176, 100);

    SetSwitch(p, B::Ce, s[186] != 0);
    ClampWithBit(p, 178, 100, 50, ConversionBit::BpmRates);
    SetSwitch(p, B::Rvb, s[193] != 0);
    SetSwitch(p, B::Mstr, s[204] != 0);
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
    const GT3SwitchContext context{s[1], s[27], s[37], s[78]};
    const TargetsToGT5 targets{[&](int target) { return MapGT3AssignTargetToGT5(target, context); },
                               FixGT5AssignRangeFromGT3};
    if (WriteGT5Target(p, s, targets, 232, 200)) SetSwitch(p, GT5ExpSwitch, s[231] != 0);
    if (WriteGT5Target(p, s, targets, 239, 206)) {
        SetSwitch(p, GT5CtlSwitch, s[238] != 0);
        p.Data(213, s[245]);
    }
    // The GT-3's pedal trigger and the four bytes after it have their place in a GT-5 assign.
    WriteGT5Assigns(p, s, targets, {GT3AssignBase, 1, 7, MapGT3AssignSourceToGT5},
                    [&](int in, int out) {
                        p.Data(out + 10, MapGT3PedalTriggerToGT5(s[in + 11]));
                        for (int n = 0; n < 4; ++n) p.Data(out + 11 + n, s[in + 12 + n]);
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
    CopyName(patch, s, 220, 11, 342, 11);
    ConvertPedalsAndAssigns(patch, s);
    patch.PatchFormat(FormatGT5);
}

} // namespace rw
