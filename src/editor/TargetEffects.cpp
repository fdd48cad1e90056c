/*
 * Holds the fixed tables that divide each model's target numbers into effects and, for some
 * effects, into types. The target lists look a row up by its effect entry, find the type whose
 * range holds the target, and fill their entries from that range. A row's position and a range's
 * position are therefore data: they are the effect entry and the type number.
 */
#include "editor/TargetEffects.h"

#include "patchdata/ModelData.h"
#include "patchdata/Models.h"

namespace rw {

namespace {

// Last lies below first, so Holds fails for every target and the parameter list adds no range.
constexpr TargetRange None{0, -1};

// The types start at 2 because targets 0 and 1 are the effect's fixed entries and belong to no
// type.
constexpr TargetRange kSfxGT3[] = {{2, 4}, {5, 6}, {7, 9}, {10, 18}, {19, 21}, {22, 25}};
constexpr TargetRange kCsLmGT3[] = {{28, 31}, {32, 35}};
// Target 40 lies in both wah types; the later type wins.
constexpr TargetRange kWahGT3[] = {{38, 40}, {40, 47}};
constexpr TargetRange kModGT3[] = {{79, 94},   {95, 100},  {101, 108}, {109, 117},
                                   {118, 126}, {127, 135}, {136, 138}, {139, 146},
                                   {147, 150}, {151, 167}, {168, 171}, {172, 174}};

// The GT-5 effects have no fixed entries, so their type ranges cover each typed effect from its
// first target to its last.
constexpr TargetRange kFbSgGT5[] = {{0, 4}, {5, 5}};
constexpr TargetRange kCsLmGT5[] = {{6, 7}, {8, 9}};
constexpr TargetRange kWahGT5[] = {{10, 12}, {13, 17}};
constexpr TargetRange kModGT5[] = {{44, 52}, {53, 58}, {59, 65}, {66, 71}, {72, 74},
                                   {75, 81}, {82, 85}, {86, 89}, {90, 93}, {94, 99}};

constexpr TargetRange kFx1GT6[] = {{2, 5},   {6, 9},   {10, 12}, {13, 15}, {16, 18},
                                   {19, 20}, {21, 27}, {28, 33}, {34, 40}};
// The third wah mode has no targets of its own: its list holds the fixed entries only.
constexpr TargetRange kWahGT6[] = {{43, 50}, {51, 53}, None};
// The empty fifth place keeps the later types at their numbers: target 126 belongs to type 5, not
// 4.
constexpr TargetRange kFx2GT6[] = {
    {87, 95},   {96, 102},  {103, 112}, {113, 125}, None,       {126, 134}, {135, 137}, {138, 141},
    {142, 144}, {145, 147}, {148, 155}, {156, 159}, {160, 162}, {163, 171}, {172, 188}, {189, 197}};

// With no types, HasTypes is false and the parameter list runs over the effect's whole range.
constexpr TargetEffect Plain(int16_t first, int16_t last) {
    return {{first, last}, {}, -1, 0, 0, 0, {0, 0}};
}

// index picks the CurTypes entry that remembers this effect's type; reset replaces a target that
// lies outside first to last.
constexpr TargetEffect Typed(int16_t first, int16_t last, std::span<const TargetRange> types,
                             int names, int index, int16_t reset) {
    return {{first, last}, types, names, index, reset, 0, {0, 0}};
}

// The two entries head the parameter list, so a type's own targets stand two places further on:
// GT-3 target 8 in type 7 to 9 gets offset 8 - 7 + 2 = 3. FillTargetSubCombo takes a fixed entry's
// offset from the effect's first target, so a must be that target and b the next.
constexpr TargetEffect Fixed(TargetEffect e, int16_t a, int16_t b) {
    e.fixedCount = 2;
    e.fixed[0] = a;
    e.fixed[1] = b;
    return e;
}

// The row order must agree with the block numbers BlockOfTarget gives, since SelectTargetBlock
// uses such a number as an index here.
const TargetEffect kGT3[] = {
    Fixed(Typed(0, 25, kSfxGT3, SfxTypeNamesGT3, 0, 0), 0, 1),
    Fixed(Typed(26, 35, kCsLmGT3, CsLmTypeNames, 1, 26), 26, 27),
    Fixed(Typed(36, 47, kWahGT3, WahTypeNames, 2, 36), 36, 37),
    Plain(48, 53),
    Plain(54, 66),
    Plain(67, 76),
    Fixed(Typed(77, 174, kModGT3, ModTypeNamesGT3, 3, 77), 77, 78),
    Plain(175, 182),
    Plain(183, 189),
    Plain(190, 197),
    Plain(198, 206),
};

const TargetEffect kGT5[] = {
    Typed(0, 5, kFbSgGT5, FbSgTypeNamesGT5, 0, 0),
    Typed(6, 9, kCsLmGT5, CsLmTypeNames, 1, 6),
    Typed(10, 17, kWahGT5, WahTypeNames, 2, 10),
    Plain(18, 19),
    Plain(20, 25),
    Plain(26, 35),
    Plain(36, 37),
    Plain(38, 43),
    Typed(44, 99, kModGT5, ModTypeNamesGT5, 3, 44),
    Plain(100, 107),
    Plain(108, 111),
    Plain(112, 115),
    Plain(116, 118),
    Plain(119, 125),
};

// The wah row resets to 43, the first target of its first type; the other typed rows reset to
// their effect's first target.
const TargetEffect kGT6[] = {
    Fixed(Typed(0, 40, kFx1GT6, Fx1TypeNamesGT6, 0, 0), 0, 1),
    Fixed(Typed(41, 53, kWahGT6, WahTypeNames, 2, 43), 41, 42),
    Plain(54, 59),
    Plain(60, 74),
    Plain(75, 84),
    Fixed(Typed(85, 197, kFx2GT6, Fx2TypeNamesGT6, 3, 85), 85, 86),
    Plain(198, 205),
    Plain(206, 212),
    Plain(213, 220),
    Plain(221, 236),
};

} // namespace

// The spans view static tables, so pointers to their rows stay valid.
std::span<const TargetEffect> TargetEffects(int model) {
    switch (model) {
    case FormatGT3:
        return kGT3;
    case FormatGT5:
        return kGT5;
    case FormatGT6:
        return kGT6;
    default:
        return {};
    }
}

// Any model other than GT-3 and GT-5 gets the GT-6 table here, while TargetEffects returns no rows
// for an unknown one.
int TargetNameTable(int model) {
    return model == FormatGT3   ? TargetNamesGT3
           : model == FormatGT5 ? TargetNamesGT5
                                : TargetNamesGT6;
}

} // namespace rw
