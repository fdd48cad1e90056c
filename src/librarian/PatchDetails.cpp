/*
 * Reads a patch's raw data bytes into the lines the details show, with any user scales and phrase
 * it refers to. DetailsOf wraps the patch in a Reader and picks the function for the model,
 * because each model keeps its blocks at different bytes. All three functions fill the same ten
 * places in the same order, so a place means the same block position whichever model is shown.
 * CaptionsFor gives the model's name and the captions that differ, and NoticeOf reports a patch
 * that came from another model.
 */
#include "librarian/PatchDetails.h"

#include "patchdata/ModelData.h"
#include "patchdata/Models.h"
#include "patchdata/SysData.h"

namespace rw {

namespace {

constexpr const char* kOff = "Off";

class Reader {
  public:
    explicit Reader(const cPatch& p) : p_(p) {}
    int D(int n) const { return p_.Data(n); }
    // The shift binds tighter than the &, so a byte of 5 has bits 0 and 2 on and bit 1 off.
    bool Bit(int n, int b) const { return (D(n) >> b & 1) != 0; }

    std::string Name(int table, int value) const {
        // A value the table has no entry for shows as "?" rather than failing.
        return ModelData().Entry(table, value).value_or("?");
    }
    // "Off" when the switch is off, else the type's name.
    std::string Block(bool on, int table, int type) const { return on ? Name(table, type) : kOff; }

  private:
    // A reference, so a Reader must not outlive its patch.
    const cPatch& p_;
};

// A scale number from a harmony byte: user scales start at 29.
int16_t UserScale(int harmony) {
    // 29 gives scale 0; 28 gives -1, meaning no user scale, as does a number past the last scale.
    const int n = harmony - 29;
    return n >= 0 && n < sysdata::ScaleCount ? int16_t(n) : int16_t(-1);
}
// A phrase number from a phrase byte: user phrases start at 30.
int16_t UserPhrase(int phrase) {
    const int n = phrase - 30;
    return n >= 0 && n < sysdata::PhraseCount ? int16_t(n) : int16_t(-1);
}
// For bytes that count user scales from 0 already, so no offset is taken off; out of range is
// again -1.
int16_t ScaleNumber(int n) {
    return n >= 0 && n < sysdata::ScaleCount ? int16_t(n) : int16_t(-1);
}

PatchDetails GT3(const Reader& r) {
    PatchDetails d;
    d.lines = {r.Block(r.D(0) != 0, SfxTypeNamesGT3, r.D(1)),
               r.Block(r.D(26) != 0, CsLmTypeNames, r.D(27)),
               r.Block(r.D(36) != 0, WahTypeNames, r.D(37)),
               r.Block(r.D(48) != 0, OdDsTypeNamesGT3, r.D(49)),
               r.Block(r.D(54) != 0, PreampTypeNamesGT3, r.D(55)),
               r.Name(OnOffNames, r.D(67)),
               r.Block(r.D(77) != 0, ModTypeNamesGT3, r.D(78)),
               r.Name(OnOffNames, r.D(178)),
               r.Name(OnOffNames, r.D(186)),
               r.Block(r.D(193) != 0, ReverbTypeNames, r.D(194))};
    // The bytes for scales count only while the block is on and set to type 0; otherwise the
    // fields keep their defaults.
    if (r.D(77) == 1 && r.D(78) == 0) {
        d.userScale1 = UserScale(r.D(83));
        d.userScale2 = UserScale(r.D(91));
    }
    if (r.D(77) == 1 && r.D(78) == 3) d.userPhrase = UserPhrase(r.D(111));
    return d;
}

PatchDetails GT5(const Reader& r) {
    PatchDetails d;
    // The GT-5 packs its switches as bits of bytes 0 to 3. Masking and dividing, as in (D(2) & 8)
    // / 8, brings a bit down to 0 or 1, the index OnOffNames needs.
    d.lines = {r.Block(r.Bit(3, 0), FbSgTypeNamesGT5, r.D(24)),
               r.Block(r.Bit(3, 1), CsLmTypeNames, r.D(33)),
               r.Block(r.Bit(3, 2), WahTypeNames, r.D(42)),
               r.Block(r.Bit(2, 0), OdDsTypeNamesGT5, r.D(54)),
               r.Block(r.Bit(2, 1), PreampTypeNamesGT5, r.D(59)),
               r.Name(OnOffNames, (r.D(2) & 8) / 8),
               r.Block(r.Bit(1, 0), ModTypeNamesGT5, r.D(81)),
               r.Name(OnOffNames, (r.D(1) & 2) / 2),
               r.Name(OnOffNames, (r.D(1) & 4) / 4),
               r.Block(r.Bit(0, 0), ReverbTypeNames, r.D(188))};
    if (r.Bit(1, 0) && r.D(81) == 0) {
        // Byte 86 says whether byte 87 is a user scale at all, and bytes 95 and 96 pair up
        // likewise.
        if (r.D(86) == 1) d.userScale1 = ScaleNumber(r.D(87));
        if (r.D(95) == 1) d.userScale2 = ScaleNumber(r.D(96));
    }
    return d;
}

std::string GT6Wah(const Reader& r) {
    if (r.D(42) == 0) return kOff;
    // Byte 44 selects where the name comes from: byte 45, a fixed text, or byte 56 looked up in
    // the same table.
    switch (r.D(44)) {
    case 0:
        return r.Name(WahTypeNamesGT6, r.D(45));
    case 1:
        return "Auto-Wah";
    default:
        return r.Name(WahTypeNamesGT6, r.D(56));
    }
}

PatchDetails GT6(const Reader& r) {
    PatchDetails d;
    // The "-" holds the second place, which has no block here, so that the later lines keep their
    // positions. CaptionsFor leaves the matching caption empty.
    d.lines = {r.Block(r.D(0) != 0, Fx1TypeNamesGT6, r.D(2)),
               "-",
               GT6Wah(r),
               r.Block(r.D(59) != 0, OdDsTypeNamesGT6, r.D(61)),
               r.Block(r.D(66) != 0, PreampTypeNamesGT6, r.D(68)),
               r.Name(OnOffNames, r.D(82)),
               r.Block(r.D(93) != 0, Fx2TypeNamesGT6, r.D(95)),
               r.Name(OnOffNames, r.D(217)),
               r.Name(OnOffNames, r.D(226)),
               r.Block(r.D(234) != 0, ReverbTypeNames, r.D(236))};
    if (r.D(93) == 1 && r.D(95) == 2) {
        d.userScale1 = UserScale(r.D(113));
        d.userScale2 = UserScale(r.D(118));
    }
    if (r.D(93) == 1 && r.D(95) == 13) d.userPhrase = UserPhrase(r.D(182));
    return d;
}

} // namespace

PatchDetails DetailsOf(const cPatch& patch, int model) {
    const Reader r(patch);
    // The caller's model decides how the bytes are read, not the patch's own format. An unknown
    // model gives empty details.
    switch (model) {
    case FormatGT3:
        return GT3(r);
    case FormatGT5:
        return GT5(r);
    case FormatGT6:
        return GT6(r);
    default:
        return {};
    }
}

ModelCaptions CaptionsFor(int model) {
    switch (model) {
    case FormatGT3:
        return {"GT-3", "SFX", "CS/LM", "MOD"};
    case FormatGT5:
        return {"GT-5", "FB/SG", "CS/LM", "MOD"};
    case FormatGT6:
        return {"GT-6", "FX1", "", "FX2"};
    default:
        return {};
    }
}

ImportNotice NoticeOf(const cPatch& patch) {
    // Nothing to report when the patch is still in its first format, or when that format is no
    // known model.
    if (patch.OriginalPatchFormat() == patch.PatchFormat() ||
        !IsKnownModel(patch.OriginalPatchFormat()))
        return {};
    return {patch.OriginalPatchFormat(), patch.ErrorFlags() != 0};
}

} // namespace rw
