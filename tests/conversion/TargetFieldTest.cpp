#include "PatchBuilder.h"
#include "conversion/Conversions.h"
#include "conversion/GT3ToGT5Maps.h"
#include "conversion/GT3ToGT6Maps.h"
#include "conversion/GT5ToGT3Maps.h"
#include "conversion/GT5ToGT6Maps.h"
#include "conversion/GT6ToGT3Maps.h"
#include "conversion/GT6ToGT5Maps.h"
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
        const int to = TargetToPos(mapped, c.to);
        if (to < 0) continue; // a GT-5 switch bit or the two-valued target
        c.convert(marked);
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
// From the GT-6, and from the GT-3 to the GT-5:
// - values only one type of a block carries, listed for the context that lacks them:
//   GT-6 105 to 112 and 114 to 125 (the harmonist's and the pitch shifter's own
//   places), GT-6 52 and 53 (the wah's third mode), GT-6 135 to 137 (the pan, which
//   reaches the GT-3 only when it moves into the SFX block), GT-6 17 and 18 (the FX1
//   tremolo, which the GT-5 TR block holds only when no pan takes it);
// - GT-6 0: on a GT-3 the FX1 switch of a CS or LM lands on the CS/LM switch;
// - GT-6 30 to 33: the GT-3 AFB's one pair, which the GT-6 holds three times; only
//   the first pair is carried;
// - GT-6 42 (wah mode): the marker is no GT-3 mode and becomes 0;
// - GT-6 113: the map pairs the pitch shifter's first byte (124) with GT-3 79, which
//   the conversion fills from 112 for both types;
// - GT-6 71 (speaker type): the GT-5 speaker type follows the preamp type instead;
// - GT-3 177, GT-6 200 (delay time): a code becomes milliseconds in two bytes, and the
//   marker moves only the low one;
// - GT-3 205 and 206, GT-6 227 to 232: special targets outside the parameter areas.
TEST(TargetMaps, EachMappedTargetIsWhereTheConversionPutsItsParameter) {
    auto gt56 = [](const cPatch& s, int t) {
        return MapGT5AssignTargetToGT6(t, s.Data(183), s.Data(83), s.Data(92));
    };
    auto gt35 = [](const cPatch& s, int t) {
        return MapGT3AssignTargetToGT5(t, {s.Data(1), s.Data(27), s.Data(37), s.Data(78)});
    };
    auto gt65 = [](const cPatch& s, int t) {
        return MapGT6AssignTargetToGT5(t, {s.Data(2), s.Data(44), s.Data(95)});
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
        {"GT6ToGT3",
         ConvertGT6ToGT3,
         PatchBuilder(FormatGT6).Build(),
         FormatGT3,
         236,
         [](const cPatch&, int t) { return MapGT6AssignTargetToGT3(t); },
         {0, 30, 31, 32, 33, 42, 52, 53, 105, 106, 107, 109, 110, 112, 113, 135, 136, 137, 229}},
        {"GT6ToGT3WithFx2AsHarmonist",
         ConvertGT6ToGT3,
         PatchBuilder(FormatGT6).Set(95, 2).Build(),
         FormatGT3,
         236,
         [](const cPatch&, int t) { return MapGT6AssignTargetToGT3(t); },
         {0,   30,  31,  32,  33,  42,  52,  53,  113, 114, 115, 116, 117,
          118, 119, 120, 121, 122, 123, 124, 125, 135, 136, 137, 229}},
        {"GT3ToGT5",
         ConvertGT3ToGT5,
         PatchBuilder(FormatGT3).Build(),
         FormatGT5,
         206,
         gt35,
         {177, 205, 206}},
        {"GT6ToGT5",
         ConvertGT6ToGT5,
         PatchBuilder(FormatGT6).Build(),
         FormatGT5,
         236,
         gt65,
         {17, 18, 52, 53, 71, 107, 110, 112, 200, 227, 228, 231, 232}},
        {"GT6ToGT5WithFx2AsHarmonist",
         ConvertGT6ToGT5,
         PatchBuilder(FormatGT6).Set(95, 2).Build(),
         FormatGT5,
         236,
         gt65,
         {17, 18, 52, 53, 71, 119, 124, 125, 200, 227, 228, 231, 232}},
    };
    for (const TargetMapCase& c : cases) {
        const std::set<int> got = Misplaced(c);
        std::string list;
        for (int t : got) list += std::to_string(t) + " ";
        EXPECT_EQ(got, c.exceptions) << c.name << ": " << list;
    }
}
