// The GT-5 to GT-6 maps checked against the way through the GT-3: two other
// conversions that pair the same numbers. Where the two ways disagree, the entry is
// listed with its reason; a mistyped range in any of the three maps adds a new one.

#include "conversion/GT3ToGT5Maps.h"
#include "conversion/GT3ToGT6Maps.h"
#include "conversion/GT5ToGT3Maps.h"
#include "conversion/GT5ToGT6Maps.h"
#include "conversion/GT6ToGT3Maps.h"
#include "conversion/GT6ToGT5Maps.h"
#include "conversion/TargetRanges.h"

#include <gtest/gtest.h>

#include <set>

using namespace rw;

namespace {

struct Triangle {
    const char* name;
    int last;
    int (*direct)(int);
    int (*viaGt3)(int);
    std::set<int> exceptions;
};

int ViaGt3Target(int t) {
    const int gt3 = MapGT5AssignTargetToGT3(t);
    return gt3 == NoTarget ? NoTarget : MapGT3AssignTargetToGT6(gt3);
}

int ViaGt3Source(int s) {
    const uint8_t gt3 = MapGT5AssignSourceToGT3(static_cast<uint8_t>(s));
    return gt3 == 255 ? 255 : MapGT3AssignSourceToGT6(gt3);
}

const Triangle Triangles[] = {
    // 11: the GT-3 folds the TR into the SFX (FX1); the GT-6 gives it FX2's place, where
    // a pan stands.
    {"Chain",
     14,
     [](int e) -> int { return MapGT5ChainToGT6(static_cast<uint8_t>(e)); },
     [](int e) -> int { return MapGT3ChainToGT6(MapGT5ChainToGT3(static_cast<uint8_t>(e))); },
     {11}},
    // 8: an AC is a GT-3 SFX type, not a MOD type.
    {"ModType",
     9,
     [](int t) -> int { return MapGT5ModTypeToGT6(static_cast<uint8_t>(t)); },
     [](int t) -> int { return MapGT3ModTypeToGT6(MapGT5ModTypeToGT3(static_cast<uint8_t>(t))); },
     {8}},
    // GT-5 OD/DS types 0 to 10 and preamp types 0 to 11 are the GT-3's own numbers.
    {"OdDsType",
     10,
     [](int t) -> int { return MapGT5OdDsTypeToGT6(static_cast<uint8_t>(t)); },
     [](int t) -> int { return MapGT3OdDsTypeToGT6(static_cast<uint8_t>(t)); },
     {}},
    {"PreampType",
     11,
     [](int t) -> int { return MapGT5PreampTypeToGT6(static_cast<uint8_t>(t)); },
     [](int t) -> int { return MapGT3PreampTypeToGT6(static_cast<uint8_t>(t)); },
     {}},
    // Every source both ways know, GT-5 3 among them (the GT-3's 4, the GT-6's 5).
    {"AssignSource",
     80,
     [](int s) -> int { return MapGT5AssignSourceToGT6(static_cast<uint8_t>(s)); },
     ViaGt3Source,
     {}},
    // With the harmonist voices at harmony 4, the context the GT-3 map assumes. 19, 37,
    // 124, 125: targets the GT-3 lacks; 36: the GT-3 PRE stands for the GT-5 speaker
    // too; 102: the GT-3 and GT-6 pair it with different special targets (kept as the
    // maps give it: each agrees with its own inverse).
    {"AssignTarget",
     130,
     [](int t) { return MapGT5AssignTargetToGT6(t, 0, 4, 4); },
     ViaGt3Target,
     {19, 36, 37, 102, 124, 125}},
};

} // namespace

TEST(MapTriangles, GT5ToGT6AgreesWithTheWayThroughTheGT3) {
    for (const Triangle& t : Triangles) {
        std::set<int> differ;
        for (int v = 0; v <= t.last; ++v) {
            if (t.direct(v) != t.viaGt3(v)) differ.insert(v);
        }
        EXPECT_EQ(differ, t.exceptions) << t.name;
    }
}

namespace {

int ViaGt3FromGt6Target(int t) {
    const int gt3 = MapGT6AssignTargetToGT3(t);
    // The GT-6 patch's types as the GT-3 holds them: FX1 SG is the SFX SG, wah mode 0
    // stays, FX2 PH is the MOD PH.
    return gt3 == NoTarget ? NoTarget : MapGT3AssignTargetToGT5(gt3, {1, 0, 0, 2});
}

int ViaGt3FromGt6Source(int s) {
    const uint8_t gt3 = MapGT6AssignSourceToGT3(static_cast<uint8_t>(s));
    return gt3 == 255 ? 255 : MapGT3AssignSourceToGT5(gt3);
}

// The GT-6 to GT-5 maps against the way through the GT-3, with their exceptions.
const Triangle BackTriangles[] = {
    {"Chain",
     20,
     [](int e) -> int { return MapGT6ChainToGT5(static_cast<uint8_t>(e)); },
     [](int e) -> int { return MapGT3ChainToGT5(MapGT6ChainToGT3(static_cast<uint8_t>(e))); },
     {}},
    {"ModType",
     20,
     [](int t) -> int { return MapGT6ModTypeToGT5(static_cast<uint8_t>(t)); },
     [](int t) -> int { return MapGT3ModTypeToGT5(MapGT6ModTypeToGT3(static_cast<uint8_t>(t))); },
     // 6: the pan, which the GT-3 plays in its SFX block and the GT-5 in its TR block.
     {6}},
    {"OdDsType",
     20,
     [](int t) -> int { return MapGT6OdDsTypeToGT5(static_cast<uint8_t>(t)); },
     [](int t) -> int { return MapGT6OdDsTypeToGT3(static_cast<uint8_t>(t)); },
     // The GT-5's OD/DS types are the GT-3's numbers, plus 11 and 12 for the two custom
     // types (15, 16) the GT-3 lacks; 17, the external loop, is the GT-3's type 11 but
     // the GT-5's Loop block. Type 8 agrees: it is the GT-3's 7 on both ways.
     {15, 16, 17}},
    {"AssignSource",
     72,
     [](int s) -> int { return MapGT6AssignSourceToGT5(static_cast<uint8_t>(s)); },
     ViaGt3FromGt6Source,
     // 1 and from 69: sources the GT-3 lacks, which the GT-5 conversion turns into 0.
     {1, 69, 70, 71, 72}},
    {"AssignTarget",
     236,
     [](int t) {
         return MapGT6AssignTargetToGT5(t, {5, 0, 0});
     },
     ViaGt3FromGt6Target,
     // 70, 71, 231, 232: targets the GT-3 lacks. 229, 230: the special targets, which
     // the GT-3 and the GT-5 pair with different GT-6 numbers (kept as the maps give
     // them: each agrees with its own inverse). The harmonist's 104 to 107 agree.
     {70, 71, 229, 230, 231, 232}},
};

} // namespace

TEST(MapTriangles, GT6ToGT5AgreesWithTheWayThroughTheGT3) {
    for (const Triangle& t : BackTriangles) {
        std::set<int> differ;
        for (int v = 0; v <= t.last; ++v) {
            if (t.direct(v) != t.viaGt3(v)) differ.insert(v);
        }
        EXPECT_EQ(differ, t.exceptions) << t.name;
    }
}
