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

#include <algorithm>

namespace rw {

namespace {

constexpr CopyRow Copies[] = {
    {3, 28, 8},     // CS/LM
    {11, 2, 3},     // AC
    {14, 19, 3},    // PIC
    {17, 23, 3},    // TR
    {20, 5, 2},     // SG
    {22, 10, 7},    // FB
    {29, 7, 2},     // AFB, three times over
    {31, 7, 2},     //
    {33, 7, 2},     //
    {42, 36, 1},    // WAH switch
    {44, 37, 1},    // WAH type as the wah mode
    {46, 38, 10},   // WAH
    {57, 38, 2},    // WAH, its first two values again
    {59, 48, 1},    // OD/DS switch
    {62, 50, 4},    // OD/DS
    {66, 54, 1},    // PRE switch
    {69, 56, 8},    // PRE
    {79, 64, 3},    // PRE
    {82, 67, 1},    // EQ switch
    {84, 68, 9},    // EQ
    {96, 103, 8},   // PH
    {105, 97, 6},   // FL
    {112, 79, 1},   // HR
    {113, 83, 5},   // HR
    {118, 91, 6},   // HR
    {124, 79, 4},   // PS
    {128, 84, 7},   // PS
    {135, 92, 3},   // PS
    {138, 96, 1},   // PS
    {144, 129, 9},  // 2CE
    {153, 23, 3},   // PN from the tremolo's last three values
    {156, 150, 4},  // VB
    {163, 138, 12}, // SDD, HU
    {175, 171, 7},  // RM, SL
    {182, 111, 9},  // AR
    {191, 154, 17}, // SYN
    {208, 120, 9},  // SEQ
    {217, 178, 1},  // DD switch
    {219, 179, 8},  // DD mode, time, values, CE switch
    {228, 187, 6},  // CE
    {234, 193, 1},  // RVB switch
    {236, 194, 7},  // RVB
    {243, 204, 3},  // Mstr
    {247, 202, 2},  // Mstr
    {249, 207, 1},  // Mstr
};

struct Choice {
    bool panInFx2 = false;
    bool csInFx1 = false;
};

Choice ChooseEffects(cPatch& p, const WorkingCopy& s) {
    const Controllers controllers = GT3Controllers(s);
    const bool sfx = s[0] != 0;
    const bool cslm = s[26] != 0;
    Choice c;
    if (sfx && s[1] == 5 && s[22] == 1) {
        if (s[77] != 0) {
            SetFlag(p, ConversionBit::ModAndPan);
        } else if (ProbeControllers(controllers, [](int t) { return t == 77; })) {
            SetFlag(p, ConversionBit::ModAndPan);
        } else {
            c.panInFx2 = true;
        }
    }
    p.Data(0, BoolToByte((sfx && !c.panInFx2) || cslm));
    if (cslm && !sfx) c.csInFx1 = true;
    if (cslm && sfx) {
        if (c.panInFx2)
            c.csInFx1 = true;
        else
            SetFlag(p, ConversionBit::CsLmAndSfx);
    }
    if (c.csInFx1 && ProbeControllers(controllers, [](int t) { return t == 0; })) {
        c.csInFx1 = false;
        SetFlag(p, ConversionBit::CsLmAndSfx);
    }
    p.Data(2, c.csInFx1 ? s[27] : MapGT3SfxTypeToGT6(s[1]));
    return c;
}

uint8_t Complement(uint8_t value) {
    return static_cast<uint8_t>(value <= 100 ? 100 - value : 0);
}

void WriteBlocks(cPatch& p, const WorkingCopy& s, const Choice& c) {
    CopyRows(p, s, Copies);
    p.Data(61, MapGT3OdDsTypeToGT6(s[49]));
    p.Data(68, MapGT3PreampTypeToGT6(s[55]));
    p.Data(77, BoolToByte(s[65]));
    p.Data(78, 5);
    p.Data(93, c.panInFx2 ? 1 : s[77]);
    p.Data(95, c.panInFx2 ? 6 : MapGT3ModTypeToGT6(s[78]));
    p.Data(104, Complement(s[110]));
    p.Data(111, Complement(s[102]));
    FitGT6Harmonist(p, s[80], s[88]);
    p.Data(246, static_cast<uint8_t>(s[201] / 2));
}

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
    Write14(p, position, known ? mapped : 0);
    int16_t low = static_cast<int16_t>(s.Word(from + 2));
    int16_t high = static_cast<int16_t>(s.Word(from + 4));
    FixGT6AssignRangeFromGT3(gt3Target, low);
    FixGT6AssignRangeFromGT3(gt3Target, high);
    Write14(p, position + 2, low);
    Write14(p, position + 4, high);
    return known;
}

void WriteAssigns(cPatch& p, const WorkingCopy& s) {
    for (int k = 1; k <= 8; ++k) {
        const int in = GT3AssignBase(k);
        const int out = GT6AssignBase(k);
        p.Data(out, s[in]);
        p.Data(out + 1, 0);
        if (!WriteTarget(p, s, in + 1, out + 2)) p.Data(out, 0);
        const uint8_t source = MapGT3AssignSourceToGT6(s[in + 7]);
        if (source == 255) {
            SetFlag(p, s[in + 7] == 5 ? ConversionBit::IPdl : ConversionBit::WPdl);
            p.Data(out, 0);
        }
        p.Data(out + 8, source == 255 ? 0 : source);
        for (int n = 0; n < 3; ++n) p.Data(out + 9 + n, s[in + 8 + n]);
    }
}

void MoveExpFunction(cPatch& p, const WorkingCopy& s) {
    const ExpFunction exp{
        s[231], MapGT3AssignTargetToGT6(s.Word(232)), {s[234], s[235], s[236], s[237]}};
    std::optional<FootVolumeAssign> footVolume;
    for (int k = 1; k <= 8 && !footVolume; ++k) {
        const int in = GT3AssignBase(k);
        if (s.Word(in + 1) == 203 && s[in + 7] == 0) {
            footVolume = FootVolumeAssign{k, s[in], s[in + 4], s[in + 6]};
        }
    }
    MoveExpFunctionToGT6(p, exp, footVolume);
}

} // namespace

void ConvertGT3ToGT6(cPatch& patch) {
    const WorkingCopy s(patch);

    const Choice c = ChooseEffects(patch, s);
    WriteBlocks(patch, s, c);
    WriteChain(patch, s, c);
    CopyName(patch, s, 220, 11, 261, 16);
    WriteAssigns(patch, s);
    MoveExpFunction(patch, s);
    patch.Data(289, s[238]);
    if (!WriteTarget(patch, s, 239, 291)) patch.Data(289, 0);
    patch.Data(297, s[245]);
    patch.PatchFormat(FormatGT6);
}

} // namespace rw
