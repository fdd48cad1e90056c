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

#include <algorithm>

namespace rw {

namespace {

using B = GT5Block;

constexpr SwitchRow BlockSwitches[] = {
    {42, B::Wah, B::Wah}, {59, B::Loop, B::OdDs}, {66, B::Pre, B::Sp},
    {77, B::Sp, B::Sp},   {82, B::Eq, B::Eq},     {217, B::Dd, B::Dd},
    {226, B::Ce, B::Ce},  {234, B::Rvb, B::Rvb},  {243, B::Mstr, B::Mstr},
};

constexpr CopyRow Copies[] = {
    {3, 34, 8},     // CS/LM
    {11, 144, 3},   // AC, from the GT-5 MOD block whatever its type
    {18, 185, 2},   // TR
    {20, 31, 2},    // SG
    {23, 25, 6},    // FB
    {44, 42, 1},    // WAH type as the wah mode
    {46, 43, 10},   // WAH
    {62, 55, 4},    // OD/DS
    {69, 60, 8},    // PRE
    {79, 69, 3},    // PRE
    {84, 72, 9},    // EQ
    {96, 108, 7},   // PH
    {105, 103, 5},  // FL
    {112, 82, 1},   // HR
    {113, 87, 5},   // HR voice 1
    {118, 96, 1},   // HR voice 2 harmony
    {119, 98, 5},   // HR voice 2, as every other map pairs the GT-6 and GT-5 voices
    {124, 82, 4},   // PS
    {128, 88, 7},   // PS
    {135, 98, 3},   // PS
    {138, 102, 1},  // PS
    {156, 140, 4},  // VB
    {163, 124, 16}, // SDD, HU, RM
    {191, 147, 17}, // SYN
    {208, 115, 9},  // SEQ
    {219, 165, 1},  // DD mode
    {222, 169, 2},  // DD
    {224, 174, 2},  // DD
    {228, 177, 6},  // CE
    {236, 188, 7},  // RVB
    {244, 196, 2},  // Mstr
    {249, 198, 1},  // Mstr
};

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
    const bool fbsg = SwitchOn(s, B::FbSg);
    const bool tr = SwitchOn(s, B::Tr);
    const bool mod = SwitchOn(s, B::Mod);
    const bool tremolo = tr && s[183] == 0;
    const bool pan = tr && s[183] == 1;
    const bool ac = mod && s[81] == 8;
    Choice c;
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
    if ((c.csInFx1 || c.acInFx1 || c.trInFx1) &&
        ProbeControllers(controllers, [](int t) { return t == 0; })) {
        if (c.csInFx1) SetFlag(p, ConversionBit::CsLmAndSfx);
        if (c.trInFx1) SetFlag(p, ConversionBit::FbSgAndTr);
        if (c.acInFx1) SetFlag(p, ConversionBit::AcAndSfx);
        c.csInFx1 = c.acInFx1 = c.trInFx1 = false;
    }
    if (c.panInFx2 && ProbeControllers(controllers, [](int t) {
            return MapGT5AssignTargetToGT6(t, 0, 0, 0) == 85;
        })) {
        c.panInFx2 = false;
        SetFlag(p, ConversionBit::ModAndPan);
    }
}

void WriteSwitches(cPatch& p, const WorkingCopy& s, const Choice& c, bool fx1Taken) {
    p.Data(0, BoolToByte(fx1Taken || SwitchOn(s, B::FbSg)));
    WriteSwitchBytes(p, s, BlockSwitches);
    p.Data(93, BoolToByte(c.panInFx2 || SwitchOn(s, B::Mod)));
    p.Data(277, BoolToByte(SwitchOn(s, GT5ExpSwitch)));
    p.Data(289, BoolToByte(SwitchOn(s, GT5CtlSwitch)));
    for (int k = 1; k <= 8; ++k) {
        p.Data(GT6AssignBase(k), BoolToByte(SwitchOn(s, GT5AssignSwitch(k))));
    }
}

// With the AC or the tremolo in FX1 the entries are paired by place: a tremolo's FX1
// stands where the TR stood; an AC's FX1 where the MOD stood and FX2 where the FB/SG did.
void WriteChain(cPatch& p, const WorkingCopy& s, const Choice& c) {
    const bool fbsgInFx1 = !c.csInFx1 && !c.acInFx1 && !c.trInFx1;
    ChainWriter out(p, GT6Chain);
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
        if (GT5EntryStays(entry, c.loopAsOdDs, c.speakerOnly)) w.Put(MapGT5ChainToGT6(entry));
    });
}

void WriteFx1(cPatch& p, const WorkingCopy& s, const Choice& c) {
    p.Data(2, c.csInFx1 ? s[33] : c.acInFx1 ? 2 : c.trInFx1 ? 4 : s[24] == 0 ? 6 : 5);
    p.Data(17, s[184] != 0 ? 100 : 0);
    p.Data(22, 1);
}

void WriteWahToEq(cPatch& p, const WorkingCopy& s, const Choice& c) {
    p.Data(61, c.loopAsOdDs ? 17 : MapGT5OdDsTypeToGT6(s[54]));
    p.Data(68, c.speakerOnly ? 2 : MapGT5PreampTypeToGT6(s[59]));
    if (c.speakerOnly) {
        for (int t = 70; t <= 73; ++t) p.Data(t, 50);
        p.Data(75, 0);
        p.Data(76, 1);
    }
    p.Data(78, 5);
}

void WriteFx2(cPatch& p, const WorkingCopy& s, const Choice& c) {
    p.Data(95, c.panInFx2 ? 6 : MapGT5ModTypeToGT6(s[81]));
    p.Data(103, 100);
    p.Data(110, 100);
    if (s[86] == 1) p.Data(113, static_cast<uint8_t>(s[87] + 29));
    if (s[95] == 1) p.Data(118, static_cast<uint8_t>(s[96] + 29));
    for (int n = 0; n < 3; ++n) p.Data(153 + n, p.Data(17 + n)); // PN takes FX1's TR values
    FitGT6Harmonist(p, s[83], s[92]);
}

void WriteDdToMstr(cPatch& p, const WorkingCopy& s) {
    ClampWithBit(p, 219, 1, 0, ConversionBit::DelayReverseOrSos);
    if (s[164] == 1) {
        p.Data(220, MapGT5DelayNoteToGT3(s[168]));
        p.Data(221, 0);
    } else {
        // Codes from 91 on are tempo notes: a longer time keeps the longest one.
        const int ms = std::min(s.Word(166), 90 * 20 + 19);
        p.Data(220, static_cast<uint8_t>(ms / 20));
        p.Data(221, static_cast<uint8_t>(ms % 20));
    }
    p.Data(246, static_cast<uint8_t>(s[195] / 2));
    p.Data(247, 0);
    p.Data(248, 80);
}

int MapTarget(const WorkingCopy& s, int target) {
    return MapGT5AssignTargetToGT6(target, s[183], s[83], s[92]);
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
    FixGT6AssignRangeFromGT5(gt5Target, low);
    FixGT6AssignRangeFromGT5(gt5Target, high);
    Write14(p, position + 2, low);
    Write14(p, position + 4, high);
    return known;
}

void WriteAssigns(cPatch& p, const WorkingCopy& s) {
    for (int k = 1; k <= 8; ++k) {
        const int in = GT5AssignBase(k);
        const int out = GT6AssignBase(k);
        if (!WriteTarget(p, s, s[in], out + 2, in + 2, in + 4)) p.Data(out, 0);
        const uint8_t source = MapGT5AssignSourceToGT6(s[in + 6]);
        if (source == 255) {
            SetFlag(p, ConversionBit::AssignSource);
            p.Data(out, 0);
        }
        p.Data(out + 8, source == 255 ? 0 : source);
        for (int n = 0; n < 3; ++n) p.Data(out + 9 + n, s[in + 7 + n]);
    }
}

void MoveExpFunction(cPatch& p, const WorkingCopy& s) {
    const ExpFunction exp{BoolToByte(SwitchOn(s, GT5ExpSwitch)),
                          MapTarget(s, s[200]),
                          {s[202], s[203], s[204], s[205]}};
    std::optional<FootVolumeAssign> footVolume;
    for (int k = 1; k <= 8 && !footVolume; ++k) {
        const int in = GT5AssignBase(k);
        if (s[in] == 121 && s[in + 6] == 0) {
            footVolume = FootVolumeAssign{k, BoolToByte(SwitchOn(s, GT5AssignSwitch(k))), s[in + 3],
                                          s[in + 5]};
        }
    }
    MoveExpFunctionToGT6(p, exp, footVolume);
}

} // namespace

void ConvertGT5ToGT6(cPatch& patch) {
    const WorkingCopy s(patch);

    Choice c = ChooseEffects(patch, s);
    const bool fx1Taken = c.csInFx1 || c.acInFx1 || c.trInFx1;
    TestPedals(patch, s, c);
    const bool loop = SwitchOn(s, B::Loop);
    const bool odds = SwitchOn(s, B::OdDs);
    if (loop && odds) SetFlag(patch, ConversionBit::ExtOdDsAndOd);
    c.loopAsOdDs = loop && !odds;
    c.speakerOnly = !SwitchOn(s, B::Pre) && SwitchOn(s, B::Sp);

    WriteSwitches(patch, s, c, fx1Taken);
    WriteChain(patch, s, c);
    if (c.acInFx1) {
        patch.Data(0, 1);
        patch.Data(93, 0);
    }
    if (c.panInFx2) patch.Data(95, 6);
    CopyRows(patch, s, Copies);
    WriteFx1(patch, s, c);
    WriteWahToEq(patch, s, c);
    WriteFx2(patch, s, c);
    WriteDdToMstr(patch, s);
    WriteAssigns(patch, s);
    MoveExpFunction(patch, s);
    if (!WriteTarget(patch, s, s[206], 291, 208, 210)) patch.Data(289, 0);
    CopyName(patch, s, 342, 11, 261, 16);
    patch.PatchFormat(FormatGT6);
}

} // namespace rw
