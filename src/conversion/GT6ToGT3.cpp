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

#include <algorithm>

namespace rw {

namespace {

constexpr uint8_t CsLmTypes = 128;
constexpr uint8_t NoType = 255;
constexpr uint8_t Fx2Hr = 2;
constexpr uint8_t Fx2Pb = 4;
constexpr uint8_t Fx2Pn = 6;
constexpr uint8_t Fx1Tr = 4;

// The parameters of every FX1 type, whatever the type.
constexpr CopyRow Fx1Copies[] = {
    {2, 11, 3},  // AC
    {5, 20, 2},  // SG
    {7, 29, 2},  // AFB
    {10, 22, 7}, // FB
    {19, 14, 3}, // PIC
    {23, 17, 3}, // TR
    {28, 3, 8},  // CS/LM
};

constexpr CopyRow WahOdPreEqCopies[] = {
    {38, 46, 10}, // WAH
    {50, 62, 4},  // OD/DS
    {56, 69, 8},  // PRE
    {64, 79, 3},  // PRE: speaker simulator
    {68, 84, 9},  // EQ
};

// FX2 types other than the harmonist and pitch shifter, each at its own place.
constexpr CopyRow ModCopies[] = {
    {103, 96, 8},   // PH
    {97, 105, 6},   // FL
    {111, 182, 9},  // AR
    {120, 208, 9},  // SEQ
    {129, 144, 9},  // 2CE
    {138, 163, 4},  // SDD
    {142, 167, 8},  // HU
    {150, 156, 4},  // VB
    {154, 191, 17}, // SYN
    {171, 175, 7},  // RM, SL
};

// The harmonist keeps its last value too, where the GT-3's harmonist has it.
constexpr CopyRow HarmonistCopies[] = {{84, 114, 4}, {92, 119, 3}, {96, 123, 1}};
constexpr CopyRow PitchShiftCopies[] = {{80, 125, 3}, {84, 128, 7}, {92, 135, 3}, {96, 138, 1}};

constexpr CopyRow DelayChorusReverbCopies[] = {
    {179, 219, 7}, // DD
    {187, 228, 6}, // CE
    {194, 236, 7}, // RVB
    {202, 247, 2}, // Mstr
    {204, 243, 3}, // Mstr
};

void ConvertFx1(cPatch& p, const WorkingCopy& s) {
    p.Data(0, s[0]);
    const uint8_t t = MapGT6SfxTypeToGT3(s[2]);
    if (t == CsLmTypes) {
        p.Data(0, 0);
        p.Data(26, s[0]);
        p.Data(27, s[2]);
    } else if (t == NoType) {
        // The GT-3 has no such effect: it is dropped, not left on as another type.
        SetFlag(p, ConversionBit::SfxType);
        p.Data(0, 0);
    } else {
        p.Data(1, t);
    }
    CopyRows(p, s, Fx1Copies);
    p.Data(17, 50);
}

void ConvertWahOdPreEq(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, WahOdPreEqCopies);

    p.Data(36, s[42]);
    p.Data(37, s[44] <= 1 ? s[44] : 0);
    if (s[44] == 2) {
        p.Data(38, s[57]);
        p.Data(39, s[58]);
    }

    p.Data(48, s[59]);
    const uint8_t od = MapGT6OdDsTypeToGT3(s[61]);
    if (od == NoType) SetFlag(p, ConversionBit::CustomOd);
    p.Data(49, od == NoType ? 0 : od);

    p.Data(54, s[77] | s[66]);
    const uint8_t pre = MapGT6PreampTypeToGT3(s[68]);
    if (pre == NoType) SetFlag(p, ConversionBit::CustomPre);
    p.Data(55, pre == NoType ? 0 : pre);
    if (s[66] == 0 && s[77] != 0) {
        // The speaker simulator alone: the GT-3's speaker-only type with a flat preamp.
        p.Data(55, 13);
        for (int t = 56; t <= 61; ++t) p.Data(t, 50);
        p.Data(62, 0);
        p.Data(63, 1);
    } else if (s[66] != 0 && s[77] == 0) {
        p.Data(65, 0);
        p.Data(66, 100);
    }

    p.Data(67, s[82]);
}

void ConvertFx2(cPatch& p, const WorkingCopy& s) {
    if (s[95] == Fx2Pn) return; // the pan may move into the SFX block instead
    const uint8_t u = MapGT6ModTypeToGT3(s[95]);
    if (u == NoType) {
        SetFlag(p, ConversionBit::ModType);
        return;
    }
    p.Data(77, s[93]);
    p.Data(78, u);
    CopyRows(p, s, ModCopies);
    p.Data(79, s[112]);
    if (s[95] == Fx2Hr) {
        p.Data(80, 4);
        CopyRows(p, s, HarmonistCopies);
        p.Data(88, 4);
    } else {
        // The pitch shifter's values land on the GT-3 harmonist's places.
        CopyRows(p, s, PitchShiftCopies);
    }
    p.Data(83, s[113]);
    p.Data(91, s[118]);
    p.Data(95, s[122]);
}

// A pan in FX2 becomes the SFX tremolo in pan mode, unless FX1 is on as a tremolo or a
// controller switches FX1 (the SFX block then keeps FX1). True when the pan moved.
bool MovePan(cPatch& p, const WorkingCopy& s) {
    if (s[95] != Fx2Pn) return false;
    if (s[0] != 0 && s[2] == Fx1Tr) return false;
    if (ProbeControllers(GT6Controllers(s), [](int target) { return target == 0; })) {
        SetFlag(p, ConversionBit::PanAndSfx);
        return false;
    }
    p.Data(0, s[93]);
    p.Data(1, 5);
    p.Data(22, 1);
    for (int n = 0; n < 3; ++n) p.Data(23 + n, s[153 + n]);
    p.Data(77, 0);
    return true;
}

void ConvertDelayChorusReverbMaster(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, DelayChorusReverbCopies);
    p.Data(178, s[217]);
    p.Data(186, s[226]);
    p.Data(193, s[234]);
    p.Data(201, s[246] <= 50 ? s[246] * 2 : 100);
    p.Data(207, s[249]);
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
    p.Data(231, s[277]);
    if (s[277] != 0) {
        if (s[42] == 1 && s[44] == 0) {
            Write14(p, 232, 38); // the wah in pedal mode
        } else if (s[95] == Fx2Pb && s[93] == 1) {
            p.Data(231, 0);
            SetFlag(p, ConversionBit::Pb);
        } else {
            Write14(p, 232, 203); // the foot volume, past one data byte
        }
    }
    p.Data(235, s[278]);
    p.Data(237, s[279]);
    if (s[280] != 0) SetFlag(p, ConversionBit::ExpPdlSw);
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
    p.Data(238, s[289]);
    if (WriteTarget(p, s, 291, 239)) {
        p.Data(245, s[297]);
    } else {
        p.Data(238, 0);
    }
    for (int k = 1; k <= 8; ++k) {
        const int in = GT6AssignBase(k);
        const int out = GT3AssignBase(k);
        if (WriteTarget(p, s, in + 2, out + 1)) p.Data(out, s[in]);
        const uint8_t source = MapGT6AssignSourceToGT3(s[in + 8]);
        if (source == NoType) {
            p.Data(out, 0);
            SetFlag(p, ConversionBit::AssignSource);
        } else {
            p.Data(out + 7, source);
        }
        for (int n = 0; n < 3; ++n) p.Data(out + 8 + n, s[in + 9 + n]);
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
    CopyName(patch, s, 261, 16, 220, 11);
    ConvertExpPedal(patch, s);
    ConvertCtlAndAssigns(patch, s);
    patch.PatchFormat(FormatGT3);
}

} // namespace rw
