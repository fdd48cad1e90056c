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
    {34, 3, 8},   // CS/LM
    {144, 11, 3}, // AC
    {185, 18, 2}, // TR
    {31, 20, 2},  // SG
    {25, 23, 6},  // FB
};

constexpr CopyRow BlockCopies[] = {
    {43, 46, 10}, // WAH
    {55, 62, 4},  // OD/DS
    {60, 69, 8},  // PRE
    {69, 79, 3},  // SP
    {72, 84, 9},  // EQ
};

constexpr CopyRow ModCopies[] = {
    {108, 96, 7},   // PH
    {103, 105, 5},  // FL
    {140, 156, 4},  // VB
    {126, 165, 14}, // SDD, HU, RM
    {147, 191, 17}, // SYN
    {115, 208, 9},  // SEQ
};

constexpr CopyRow DelayChorusReverbCopies[] = {
    {169, 222, 2}, // DD
    {174, 224, 2}, // DD
    {177, 228, 6}, // CE
    {188, 236, 7}, // RVB
};

Marks ConvertFx1(cPatch& p, const WorkingCopy& s) {
    const bool on = s[0] != 0;
    Marks m;
    switch (s[2]) {
    case Fx1Sg:
    case Fx1Fb:
        SetSwitch(p, B::FbSg, on);
        p.Data(24, static_cast<uint8_t>(6 - s[2]));
        break;
    case Fx1Cs:
    case Fx1Lm:
        SetSwitch(p, B::CsLm, on);
        p.Data(33, s[2]);
        break;
    case Fx1Ac:
        SetSwitch(p, B::Mod, on);
        p.Data(81, GT5AcType);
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
    p.Data(184, s[17] > 50 ? 1 : 0);
    return m;
}

void ConvertWahOdPreEq(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, BlockCopies);

    SetSwitch(p, B::Wah, s[42] != 0);
    p.Data(42, s[44] == 1 ? 1 : 0);
    if (s[44] == 2) {
        p.Data(43, s[57]);
        p.Data(44, s[58]);
    }
    ClampWithBit(p, 50, 100, 50, Bpm);

    // OD/DS types above 16 are the external loop.
    SetSwitch(p, s[61] > 16 ? B::Loop : B::OdDs, s[59] != 0);
    p.Data(53, s[62]);
    p.Data(54, MapGT6OdDsTypeToGT5(s[61]));

    // Type 2 is the speaker simulator alone, as the GT-5 plays it with its preamp off.
    SetSwitch(p, B::Pre, s[66] != 0 && s[68] != 2);
    p.Data(59, MapGT6PreampTypeToGT5(s[68]));
    SetSwitch(p, B::Sp, s[77] != 0);
    p.Data(68, MapPreampTypeToGT5Speaker(MapGT6PreampTypeToGT3(s[68])));

    SetSwitch(p, B::Eq, s[82] != 0);
}

// The harmonist and the pitch shifter both fill the GT-5 harmonist.
void ConvertHarmonist(cPatch& p, const WorkingCopy& s) {
    const bool hr = s[95] == Fx2Hr;
    p.Data(82, s[112]);
    p.Data(83, hr ? 4 : s[125]);
    p.Data(91, hr ? s[117] : s[131]);
    p.Data(92, hr ? 4 : s[132]);
    Write14(p, 88, s.Word(hr ? 114 : 128));
    ClampWithBit14(p, 88, 300, 150, Bpm);
    Write14(p, 98, s.Word(hr ? 119 : 135));
    ClampWithBit14(p, 98, 300, 150, Bpm);
    p.Data(100, hr ? s[121] : s[137]);
    p.Data(102, hr ? s[123] : s[138]);
    p.Data(84, s[126]);
    p.Data(85, s[127]);
    p.Data(93, s[133]);
    p.Data(94, s[134]);
    p.Data(90, s[116]);
    p.Data(101, s[122]);
    // The two harmonies, where the target maps place them.
    WriteGT5Harmony(p, 87, s[113]);
    WriteGT5Harmony(p, 96, s[118]);
}

void ConvertTremoloAndPan(cPatch& p, const WorkingCopy& s, Marks& m) {
    if (m.tremolo && m.pan) {
        SetFlag(p, ConversionBit::TrAndPan);
        m.tremolo = false;
    }
    if (!m.tremolo) {
        p.Data(184, s[153] > 50 ? 1 : 0);
        p.Data(185, s[154]);
        p.Data(186, s[155]);
        if (m.pan) p.Data(183, 1);
    }
    ClampWithBit(p, 185, 100, 50, Bpm);
}

void ConvertFx2(cPatch& p, const WorkingCopy& s, Marks& m) {
    const uint8_t type = MapGT6ModTypeToGT5(s[95]);
    if (type == NoType) {
        SetFlag(p, ConversionBit::ModType);
        return;
    }
    if (s[93] != 0) {
        if (s[95] == Fx2Pn) {
            SetSwitch(p, B::Tr, true);
            m.pan = true;
        } else {
            SetSwitch(p, B::Mod, true);
            m.ac = false; // the AC in FX1 is lost without a bit
        }
    }
    if (!m.ac) p.Data(81, type);
    CopyRows(p, s, ModCopies);
    ClampWithBit(p, 109, 100, 50, Bpm);
    ClampWithBit(p, 114, 100, 50, Bpm);
    ConvertHarmonist(p, s);
    ConvertTremoloAndPan(p, s, m);
    ClampWithBit(p, 140, 100, 50, Bpm);
    Write14(p, 124, s.Word(163));
    ClampWithBit14(p, 124, 400, 200, Bpm);
    ClampWithBit(p, 132, 100, 50, Bpm);
}

void ConvertDelayChorusReverbMaster(cPatch& p, const WorkingCopy& s) {
    CopyRows(p, s, DelayChorusReverbCopies);
    SetSwitch(p, B::Dd, s[217] != 0);
    const uint8_t code = s[220];
    if (code < 91) {
        Write14(p, 166, code * 20 + s[221]);
    } else {
        p.Data(164, 1);
        p.Data(168, MapDelayNoteToGT5(code));
    }
    p.Data(165, s[219]);
    p.Data(176, 100);

    SetSwitch(p, B::Ce, s[226] != 0);
    ClampWithBit(p, 178, 100, 50, Bpm);
    SetSwitch(p, B::Rvb, s[234] != 0);

    SetSwitch(p, B::Mstr, s[243] != 0);
    p.Data(195, s[246] <= 50 ? s[246] * 2 : 100);
    p.Data(196, s[244]);
    p.Data(197, s[245]);
    p.Data(198, s[249]);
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
    if (s[277] != 0) {
        if (s[42] == 1 && s[44] == 0) {
            SetSwitch(p, GT5ExpSwitch, true);
            p.Data(200, 11); // the wah in pedal mode
        } else if (s[93] == 1 && s[95] == Fx2Pb) {
            SetFlag(p, ConversionBit::Pb);
        } else {
            SetSwitch(p, GT5ExpSwitch, true);
            p.Data(200, 121); // the foot volume
        }
    }
    p.Data(203, s[278]);
    p.Data(205, s[279]);
    if (s[280] != 0) SetFlag(p, ConversionBit::ExpPdlSw);
}

void ConvertCtlAndAssigns(cPatch& p, const WorkingCopy& s) {
    const GT6SwitchContext context{s[2], s[44], s[95]};
    const TargetsToGT5 targets{[&](int target) { return MapGT6AssignTargetToGT5(target, context); },
                               FixGT5AssignRangeFromGT6};
    if (WriteGT5Target(p, s, targets, 291, 206)) {
        SetSwitch(p, GT5CtlSwitch, s[289] != 0);
        p.Data(213, s[297]);
    }
    WriteGT5Assigns(p, s, targets, {GT6AssignBase, 2, 8, MapGT6AssignSourceToGT5});
}

} // namespace

void ConvertGT6ToGT5(cPatch& patch) {
    const WorkingCopy s(patch);
    Marks marks = ConvertFx1(patch, s);
    ConvertWahOdPreEq(patch, s);
    ConvertFx2(patch, s, marks);
    ConvertDelayChorusReverbMaster(patch, s);
    ConvertChain(patch, s, marks);
    CopyName(patch, s, 261, 16, 342, 11);
    ConvertExpPedal(patch, s);
    ConvertCtlAndAssigns(patch, s);
    patch.PatchFormat(FormatGT5);
}

} // namespace rw
