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

#include <algorithm>

namespace rw {

namespace {

using B = GT5Block;

constexpr SwitchRow BlockSwitches[] = {
    {0, B::Tr, B::FbSg}, {26, B::CsLm, B::CsLm}, {36, B::Wah, B::Wah},    {48, B::Loop, B::OdDs},
    {54, B::Pre, B::Sp}, {67, B::Eq, B::Eq},     {77, B::Mod, B::Mod},    {178, B::Dd, B::Dd},
    {186, B::Ce, B::Ce}, {193, B::Rvb, B::Rvb},  {204, B::Mstr, B::Mstr},
};

// The positions both layouts hold alike, block by block from SFX to Mstr.
constexpr CopyRow Copies[] = {
    {2, 144, 3},    // AC, from the GT-5 MOD block whatever its type
    {5, 31, 2},     // SG
    {11, 25, 6},    // FB
    {17, 30, 1},    // FB, a second copy
    {22, 183, 1},   // TR
    {24, 185, 2},   // TR
    {27, 33, 9},    // CS/LM
    {37, 42, 11},   // WAH
    {49, 54, 5},    // OD/DS
    {55, 59, 9},    // PRE
    {64, 69, 3},    // PRE
    {68, 72, 9},    // EQ
    {79, 82, 4},    // HR
    {83, 87, 8},    // HR
    {91, 96, 1},    // HR
    {92, 98, 5},    // HR
    {97, 103, 5},   // FL
    {103, 108, 7},  // PH
    {120, 115, 9},  // SEQ
    {138, 124, 12}, // SDD, HU
    {150, 140, 4},  // VB
    {154, 147, 17}, // SYN
    {171, 136, 4},  // RM
    {179, 165, 1},  // DD mode
    {182, 169, 2},  // DD
    {184, 174, 2},  // DD
    {187, 177, 6},  // CE
    {194, 188, 7},  // RVB
    {201, 195, 1},  // Mstr
    {205, 196, 3},  // Mstr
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
    p.Data(1, c.acMoves ? 0 : !c.fbsgSelected ? 5 : s[24] == 0 ? 3 : 1);
    CopyRows(p, s, Copies);
    p.Data(23, s[184] != 0 ? 100 : 0);

    ClampWithBit(p, 49, 10, 0, ConversionBit::CustomOd);
    if (c.loopAsOdDs) p.Data(49, 11);

    if (const uint8_t type = MapGT5PreampTypeToGT3(s[59]); type != 255) {
        p.Data(55, type);
    } else {
        p.Data(55, 0);
        SetFlag(p, ConversionBit::CustomPre);
    }
    if (c.speakerOnly) {
        p.Data(55, 13);
        for (int t = 56; t <= 61; ++t) p.Data(t, 50);
        p.Data(62, 0);
        p.Data(63, 1);
    }
    if (c.preampOnly) {
        p.Data(65, 0);
        p.Data(66, 100);
    }

    p.Data(78, MapGT5ModTypeToGT3(s[81]));
    // GT-3 harmonies from 29 on are the user scales a GT-5 marks in the byte before.
    if (s[86] == 1) p.Data(83, static_cast<uint8_t>(s[87] + 29));
    if (s[95] == 1) p.Data(91, static_cast<uint8_t>(s[96] + 29));
    p.Data(102, 100);
    p.Data(110, 100);

    ClampWithBit(p, 179, 1, 0, ConversionBit::DelayReverseOrSos);
    p.Data(203, 80);
}

void WriteDelayTime(cPatch& p, const WorkingCopy& s) {
    if (s[164] == 1) {
        p.Data(180, MapGT5DelayNoteToGT3(s[168]));
        p.Data(181, 0);
        return;
    }
    // Codes from 91 on are tempo notes: a longer time keeps the GT-3's longest one.
    const int ms = std::min(s.Word(166), 90 * 20 + 19);
    p.Data(180, static_cast<uint8_t>(ms / 20));
    p.Data(181, static_cast<uint8_t>(ms % 20));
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
    if (!WriteTarget(p, s, s[200], 232, 234, 202, 204)) p.Data(231, 0);
    if (!WriteTarget(p, s, s[206], 239, 241, 208, 210)) p.Data(238, 0);
    p.Data(245, s[213]);
    for (int k = 1; k <= 8; ++k) {
        const int in = GT5AssignBase(k);
        const int out = GT3AssignBase(k);
        if (!WriteTarget(p, s, s[in], out + 1, out + 3, in + 2, in + 4)) p.Data(out, 0);
        const uint8_t source = MapGT5AssignSourceToGT3(s[in + 6]);
        if (source == 255) {
            SetFlag(p, ConversionBit::AssignSource);
            p.Data(out, 0);
        }
        p.Data(out + 7, source == 255 ? 0 : source);
        for (int n = 0; n < 3; ++n) p.Data(out + 8 + n, s[in + 7 + n]);
        const uint8_t trigger = MapGT5PedalTriggerToGT3(s[in + 10]);
        if (trigger == 255) SetFlag(p, ConversionBit::IPdlTrigger);
        p.Data(out + 11, trigger == 255 ? 0 : trigger);
        for (int n = 0; n < 4; ++n) p.Data(out + 12 + n, s[in + 11 + n]);
    }
}

} // namespace

void ConvertGT5ToGT3(cPatch& patch) {
    const WorkingCopy s(patch);

    WriteSwitchBytes(patch, s, BlockSwitches);
    patch.Data(231, BoolToByte(SwitchOn(s, GT5ExpSwitch)));
    patch.Data(238, BoolToByte(SwitchOn(s, GT5CtlSwitch)));
    for (int k = 1; k <= 8; ++k) {
        patch.Data(GT3AssignBase(k), BoolToByte(SwitchOn(s, GT5AssignSwitch(k))));
    }

    const bool pre = SwitchOn(s, B::Pre);
    const bool sp = SwitchOn(s, B::Sp);
    Choice c{SwitchOn(s, B::FbSg), SwitchOn(s, B::Loop) && !SwitchOn(s, B::OdDs), pre && !sp,
             !pre && sp, patch.Data(0) == 0 && patch.Data(77) != 0 && s[81] == 8};
    SelectSfx(patch, s, c);
    WriteChain(patch, s, c);
    if (c.acMoves) {
        patch.Data(77, 0);
        patch.Data(0, 1);
    }
    WriteBlocks(patch, s, c);
    WriteDelayTime(patch, s);
    WritePedalsAndAssigns(patch, s);
    CopyName(patch, s, 342, 11, 220, 11);
    patch.PatchFormat(FormatGT3);
}

} // namespace rw
