// The type maps of the six conversions against the type names the program shows: a
// type converted to another model must arrive as the type of the same name (or the
// same name with a qualifier, "Metal" as "Metal Zone"), and a custom setting must stay
// a custom setting or be dropped with a report. Only the entries listed with their
// reason differ.

#include "conversion/GT3ToGT5Maps.h"
#include "conversion/GT3ToGT6Maps.h"
#include "conversion/GT5ToGT3Maps.h"
#include "conversion/GT5ToGT6Maps.h"
#include "conversion/GT6ToGT3Maps.h"
#include "conversion/GT6ToGT5Maps.h"
#include "patchdata/ModelData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace rw;

namespace {

struct TypeMap {
    const char* name;
    int from; // name tables
    int to;
    uint8_t (*map)(uint8_t);
    std::set<int> exceptions;
};

// The GT-3 and GT-5 OD/DS types up to 10 are copied as they are; the GT-5's 11 and 12
// are its custom settings, the GT-3's 11 its external loop.
uint8_t OdDsAsCopied(uint8_t type) {
    return type <= 10 ? type : 255;
}

// GT-6 types that fold onto a neighbour of another name: the smaller unit has one type
// where the GT-6 has a family.
const std::set<int> Gt6PreampFolds = {1, 5, 8, 10, 11, 13, 14, 16, 17, 25, 26, 29};
// Crunch OD and Fat OD are played as Blues OD, DST+ as Guv DS.
const std::set<int> Gt6OdDsFolds = {5, 6, 11};

const TypeMap TypeMaps[] = {
    {"GT3ToGT6Preamp", PreampTypeNamesGT3, PreampTypeNamesGT6, MapGT3PreampTypeToGT6, {}},
    {"GT5ToGT6Preamp", PreampTypeNamesGT5, PreampTypeNamesGT6, MapGT5PreampTypeToGT6, {}},
    {"GT6ToGT3Preamp", PreampTypeNamesGT6, PreampTypeNamesGT3, MapGT6PreampTypeToGT3,
     Gt6PreampFolds},
    // The GT-6's Metal Stack and Metal Lead take the GT-5's highest-gain type, as the
    // GT-3's Metal Stack does.
    {"GT6ToGT5Preamp", PreampTypeNamesGT6, PreampTypeNamesGT5, MapGT6PreampTypeToGT5,
     [] {
         std::set<int> e = Gt6PreampFolds;
         e.insert({2, 28});
         return e;
     }()},
    {"GT5ToGT3Preamp", PreampTypeNamesGT5, PreampTypeNamesGT3, MapGT5PreampTypeToGT3, {}},
    // Metal Stack: the GT-5 has no such type.
    {"GT3ToGT5Preamp", PreampTypeNamesGT3, PreampTypeNamesGT5, MapGT3PreampTypeToGT5, {12}},

    {"GT3ToGT6OdDs", OdDsTypeNamesGT3, OdDsTypeNamesGT6, MapGT3OdDsTypeToGT6, {}},
    {"GT5ToGT6OdDs", OdDsTypeNamesGT5, OdDsTypeNamesGT6, MapGT5OdDsTypeToGT6, {}},
    {"GT6ToGT3OdDs", OdDsTypeNamesGT6, OdDsTypeNamesGT3, MapGT6OdDsTypeToGT3, Gt6OdDsFolds},
    // The GT-5 plays the external loop by a switch of its own.
    {"GT6ToGT5OdDs", OdDsTypeNamesGT6, OdDsTypeNamesGT5, MapGT6OdDsTypeToGT5,
     [] {
         std::set<int> e = Gt6OdDsFolds;
         e.insert(17);
         return e;
     }()},
    {"GT3ToGT5OdDs", OdDsTypeNamesGT3, OdDsTypeNamesGT5, OdDsAsCopied, {}},
    {"GT5ToGT3OdDs", OdDsTypeNamesGT5, OdDsTypeNamesGT3, OdDsAsCopied, {}},

    {"GT3ToGT6Sfx", SfxTypeNamesGT3, Fx1TypeNamesGT6, MapGT3SfxTypeToGT6, {}},
    {"GT6ToGT3Sfx", Fx1TypeNamesGT6, SfxTypeNamesGT3, MapGT6SfxTypeToGT3, {}},
    {"GT3ToGT6Mod", ModTypeNamesGT3, Fx2TypeNamesGT6, MapGT3ModTypeToGT6, {}},
    // The AC is played by the GT-6's FX1, the MOD byte keeps a phaser.
    {"GT5ToGT6Mod", ModTypeNamesGT5, Fx2TypeNamesGT6, MapGT5ModTypeToGT6, {8}},
    // The pitch shifter is played by the GT-3 harmonist.
    {"GT6ToGT3Mod", Fx2TypeNamesGT6, ModTypeNamesGT3, MapGT6ModTypeToGT3, {3}},
    // The pitch shifter is played by the GT-5 harmonist, the pan by its TR block.
    {"GT6ToGT5Mod", Fx2TypeNamesGT6, ModTypeNamesGT5, MapGT6ModTypeToGT5, {3, 6}},
    // The AC is the GT-3's SFX type, the MOD byte keeps a harmonist.
    {"GT5ToGT3Mod", ModTypeNamesGT5, ModTypeNamesGT3, MapGT5ModTypeToGT3, {8}},
    {"GT3ToGT5Mod", ModTypeNamesGT3, ModTypeNamesGT5, MapGT3ModTypeToGT5, {}},
};

bool IsCustom(const std::string& name) {
    return name.rfind("Custom", 0) == 0;
}

// "Metal" and "Metal Zone", "Tremolo/Pan" and "Tremolo" name one type.
bool SameType(const std::string& a, const std::string& b) {
    return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
}

class TypeNamesTest : public ::testing::TestWithParam<TypeMap> {
  protected:
    void SetUp() override {
        const LoadResult r = LoadSysFiles(RIGWRIGHT_PROGRAM_DIR);
        ASSERT_TRUE(r) << r.reason;
    }
};

} // namespace

TEST_P(TypeNamesTest, EachTypeArrivesAsTheTypeOfItsName) {
    const TypeMap& m = GetParam();
    const auto& from = ModelData().Strings(m.from);
    const auto& to = ModelData().Strings(m.to);
    ASSERT_FALSE(from.empty());
    for (int t = 0; t < int(from.size()); ++t) {
        const int u = m.map(static_cast<uint8_t>(t));
        if (u == 255 || u == 128 || m.exceptions.count(t)) continue; // no counterpart, or listed
        ASSERT_LT(u, int(to.size())) << from[t];
        if (IsCustom(from[t])) {
            EXPECT_TRUE(IsCustom(to[u])) << t << " " << from[t] << " -> " << u << " " << to[u];
        } else {
            EXPECT_TRUE(SameType(from[t], to[u]))
                << t << " " << from[t] << " -> " << u << " " << to[u];
        }
    }
}

// The listed entries are the ones that differ: an exception that names no mismatch
// any more is dropped from its list.
TEST_P(TypeNamesTest, EveryExceptionIsStillNeeded) {
    const TypeMap& m = GetParam();
    const auto& from = ModelData().Strings(m.from);
    const auto& to = ModelData().Strings(m.to);
    for (int t : m.exceptions) {
        ASSERT_LT(t, int(from.size()));
        const int u = m.map(static_cast<uint8_t>(t));
        ASSERT_LT(u, int(to.size())) << from[t];
        EXPECT_FALSE(SameType(from[t], to[u])) << t << " " << from[t] << " -> " << to[u];
    }
}

INSTANTIATE_TEST_SUITE_P(AllDirections, TypeNamesTest, ::testing::ValuesIn(TypeMaps),
                         [](const auto& info) { return std::string(info.param.name); });
