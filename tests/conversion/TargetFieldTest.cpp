#include "PatchBuilder.h"
#include "conversion/Conversions.h"
#include "conversion/GT3ToGT6Maps.h"
#include "conversion/GT5ToGT3Maps.h"
#include "conversion/GT5ToGT6Maps.h"
#include "conversion/TargetRanges.h"
#include "patchdata/AssignTargets.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

#include <set>

using namespace rw;
using namespace rw::test;

namespace {

struct TargetMapCase {
    const char* name;
    void (*convert)(cPatch&);
    cPatch base;
    int to;
    int lastTarget;
    int (*map)(const cPatch& source, int target);
    std::set<int> exceptions;
};

// Targets whose parameter the conversion does not carry to the mapped target's place.
std::set<int> Misplaced(const TargetMapCase& c) {
    std::set<int> out;
    const cPatch& base = c.base;
    const int model = base.PatchFormat();
    cPatch plain = base;
    c.convert(plain);
    for (int t = 0; t <= c.lastTarget; ++t) {
        const int from = TargetToPos(t, model);
        if (from < 0) continue; // a GT-5 switch bit or the two-valued target
        cPatch marked = base;
        marked.Data(from, static_cast<uint8_t>(base.Data(from) + 3));
        const int mapped = c.map(marked, t);
        if (mapped == NoTarget) continue;
        c.convert(marked);
        const int to = TargetToPos(mapped, c.to);
        if (marked.Data(to) == plain.Data(to)) out.insert(t);
    }
    return out;
}

} // namespace

// A marker at the position a source target controls must change the converted patch
// at the position its mapped target controls: the target map and the field copies of
// one conversion agree. The known exceptions, each with its reason:
// - GT-5 122 and 123, GT-5 124 and 125, GT-3 205: special targets outside the
//   parameter areas, with positions of their own on each unit;
// - GT-5 11 and 12 (wah): the target map names the GT-6 wah's second pair (57, 58),
//   which this conversion leaves 0 while the GT-3 to GT-6 copies fill it;
// - GT-5 19: the GT-5 target list places it at 53, a byte the conversion does not read;
// - GT-5 37 (speaker type): the GT-6 has no place for it in the data, only a target;
// - GT-3 27 (CS/LM type): it reaches the FX1 type only when the CS/LM holds FX1.
TEST(TargetMaps, EachMappedTargetIsWhereTheConversionPutsItsParameter) {
    auto gt56 = [](const cPatch& s, int t) {
        return MapGT5AssignTargetToGT6(t, s.Data(183), s.Data(83), s.Data(92));
    };
    const TargetMapCase cases[] = {
        {"GT5ToGT3",
         ConvertGT5ToGT3,
         PatchBuilder(FormatGT5).Build(),
         FormatGT3,
         125,
         [](const cPatch&, int t) { return MapGT5AssignTargetToGT3(t); },
         {122, 123}},
        {"GT5ToGT6",
         ConvertGT5ToGT6,
         PatchBuilder(FormatGT5).Build(),
         FormatGT6,
         125,
         gt56,
         {11, 12, 19, 37, 122, 123, 124, 125}},
        // The targets that depend on the TR mode and the harmonist voices, the other way.
        {"GT5ToGT6InPanModeWithVoicesAtFour",
         ConvertGT5ToGT6,
         PatchBuilder(FormatGT5).Set(183, 1).Set(83, 4).Set(92, 4).Build(),
         FormatGT6,
         125,
         gt56,
         {11, 12, 19, 37, 122, 123, 124, 125}},
        {"GT3ToGT6",
         ConvertGT3ToGT6,
         PatchBuilder(FormatGT3).Build(),
         FormatGT6,
         206,
         [](const cPatch&, int t) { return MapGT3AssignTargetToGT6(t); },
         {27, 205}},
    };
    for (const TargetMapCase& c : cases) {
        const std::set<int> got = Misplaced(c);
        std::string list;
        for (int t : got) list += std::to_string(t) + " ";
        EXPECT_EQ(got, c.exceptions) << c.name << ": " << list;
    }
}
