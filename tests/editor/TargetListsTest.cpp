// The target lists of the assign page, filled as the page loads them: effect, then
// type, then parameter, against the shipped model data's names.

#include "editor/TargetLists.h"
#include "editor/TargetEffects.h"
#include "patchdata/AssignTargets.h"
#include "patchdata/ModelData.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

// Both ends are included, so Span(19, 21) gives 19, 20, 21; a first above last gives an empty
// list.
std::vector<int16_t> Span(int first, int last) {
    std::vector<int16_t> v;
    for (int t = first; t <= last; ++t) v.push_back(int16_t(t));
    return v;
}

// Takes a by value so that it can be extended and returned without touching the caller's list.
// Join({0, 1}, Span(10, 18)) has eleven entries, with target 11 at row 3.
std::vector<int16_t> Join(std::vector<int16_t> a, const std::vector<int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds what one page keeps between loads. Loading twice on the same object shows whether a list
// was refilled, while a fresh object starts with no earlier selection.
struct Lists {
    TargetList effects, types, params;
    TargetFields f;

    // The three calls of the page's load, in their order.
    void Load(int model, int target, bool wave, std::array<uint8_t, 4> curTypes) {
        f.code = int16_t(target);
        f.wavePedal = wave;
        f.curTypes = curTypes;
        // The order matters: this call sets effects.listIndex, which the type list is filled by,
        // and that fill sets types.listIndex, which goes into the key of the parameter list. All
        // three share f, so a target changed by one call is what the next one sees.
        SelectTargetBlock(effects, f, model);
        FillTargetSubCombo(types, f, effects.listIndex, model);
        FillTargetParamCombo(params, f, TargetListKey(effects.listIndex, types.listIndex), model);
    }
};

class TargetListsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const LoadResult r = LoadSysFiles(RIGWRIGHT_PROGRAM_DIR);
        ASSERT_TRUE(r) << r.reason;
    }
};

TEST_F(TargetListsTest, LoadSelectsEffectTypeAndParameter) {
    const struct {
        const char* what;
        int model, target;
        bool wave;
        // The current types of four effects, of which a load uses the one that belongs to the
        // target's effect. In the cases below SFX reads the first, the wah the third and FX2 the
        // fourth.
        std::array<uint8_t, 4> curTypes;
        // A type of -1 stands for an effect without types, whose type list must also be disabled.
        int effect, type;
        std::vector<int16_t> params;
        // A row in params, not a target: 11 in {0, 1, 10, ...} is row 3, and row 2 once the wave
        // pedal takes target 1 out. It is checked apart from shown because the two can differ:
        // target 1 with SFX type 4 selects row 1 while the code becomes 19.
        int selected;
        int shown; // the target the editor shows afterwards
    } cases[] = {
        // clang-format off
        {"GT-3 SFX type 3", FormatGT3, 11, false, {3, 0, 0, 0}, 0, 3, Join({0, 1}, Span(10, 18)), 3, 11},
        {"GT-3 SFX, wave pedal", FormatGT3, 11, true, {3, 0, 0, 0}, 0, 3, Join({0}, Span(10, 18)), 2, 11},
        {"GT-3 second fixed entry", FormatGT3, 1, false, {4, 0, 0, 0}, 0, 4, Join({0, 1}, Span(19, 21)), 1, 19},
        {"GT-3 second fixed entry, wave pedal", FormatGT3, 1, true, {4, 0, 0, 0}, 0, 4, Join({0}, Span(19, 21)), 0, 19},
        {"GT-3 target 9 left out", FormatGT3, 9, true, {2, 0, 0, 0}, 0, 2, {0, 7, 8}, 2, 8},
        {"GT-3 CS/LM, wave pedal", FormatGT3, 30, true, {0, 0, 0, 0}, 1, 0, Join({26}, Span(28, 31)), 3, 30},
        {"GT-3 target 40 in both wah types", FormatGT3, 40, false, {0, 0, 1, 0}, 2, 1, Join({36, 37}, Span(40, 47)), 2, 40},
        {"GT-3 effect without types", FormatGT3, 50, false, {}, 3, -1, Span(48, 53), 2, 50},
        {"GT-3 NS/Master, wave pedal", FormatGT3, 206, true, {}, 10, -1, Span(198, 206), 6, 204},
        {"GT-5 MOD type 0", FormatGT5, 47, false, {0, 0, 0, 0}, 8, 0, Span(44, 52), 3, 47},
        {"GT-5 NS/Master, wave pedal", FormatGT5, 124, true, {}, 13, -1, Span(119, 125), 2, 121},
        {"GT-6 wah type 0", FormatGT6, 50, false, {0, 0, 0, 0}, 1, 0, Join({41, 42}, Span(43, 50)), 9, 50},
        {"GT-6 wah type 1", FormatGT6, 52, false, {0, 0, 1, 0}, 1, 1, Join({41, 42}, Span(51, 53)), 3, 52},
        {"GT-6 FX2 type 4", FormatGT6, 85, false, {0, 0, 0, 4}, 5, 4, {85, 86}, 0, 85},
        {"GT-6 wah mode 2", FormatGT6, 42, false, {0, 0, 2, 0}, 1, 2, {41, 42}, 1, 42},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lists l;
        l.Load(c.model, c.target, c.wave, c.curTypes);
        EXPECT_EQ(l.effects.listIndex, c.effect);
        EXPECT_EQ(l.types.listIndex, c.type);
        // Type 0 is a real choice, so the test is for zero or more.
        EXPECT_EQ(l.types.enabled, c.type >= 0);
        EXPECT_EQ(l.params.itemData, c.params);
        // A row number indexes both vectors, so they must stay the same length.
        EXPECT_EQ(l.params.items.size(), l.params.itemData.size());
        EXPECT_EQ(l.params.listIndex, c.selected);
        EXPECT_EQ(l.f.code, c.shown);
    }
}

TEST_F(TargetListsTest, ListsShowTheModelsNames) {
    Lists l;
    l.Load(FormatGT6, 50, false, {0, 0, 0, 0});
    EXPECT_EQ(l.types.items.size(), 3u);
    EXPECT_EQ(l.types.items[0], *ModelData().Entry(WahTypeNames, 0));
    // With wah type 0 the rows are 41, 42 and then 43 to 50, so row 9 must carry the name of
    // target 50.
    EXPECT_EQ(l.params.items[9], *ModelData().Entry(TargetNamesGT6, 50));
}

// A target outside the effect chosen by hand moves to the effect's reset target.
TEST_F(TargetListsTest, ATargetOutsideTheChosenEffectTakesItsReset) {
    const struct {
        int model, target, effect;
        // The reset is not simply the first row: the GT-6 wah list starts at 41, yet its reset
        // target is 43.
        int16_t reset;
    } cases[] = {{FormatGT3, 30, 0, 0}, {FormatGT6, 5, 1, 43}, {FormatGT5, 0, 8, 44}};
    for (const auto& c : cases) {
        Lists l;
        l.f.code = int16_t(c.target);
        // The effect is passed straight in, as a choice by hand would be. SelectTargetBlock would
        // instead pick the effect from the target, and 30 would lead to effect 1 rather than 0.
        FillTargetSubCombo(l.types, l.f, c.effect, c.model);
        EXPECT_EQ(l.f.code, c.reset) << c.model;
    }
    Lists l;
    l.f.code = 30;
    FillTargetSubCombo(l.types, l.f, 0, FormatGT3);
    // Runs after the type fill has moved the code from 30 to 0, so the row found is that of target
    // 0.
    FillTargetParamCombo(l.params, l.f, TargetListKey(0, l.types.listIndex), FormatGT3);
    EXPECT_EQ(l.params.listIndex, 0);
    EXPECT_EQ(l.params.itemData[0], 0);
}

// Only a change of what a list holds refills it; the selection moves in any case.
TEST_F(TargetListsTest, TheSameKeyDoesNotRefill) {
    Lists l;
    l.Load(FormatGT3, 11, false, {3, 0, 0, 0});
    // A marker that a refill would overwrite with the real name, which makes refilling visible.
    l.types.items[0] = "kept";
    l.params.items[0] = "kept";
    // Target 12 has the same effect and type as 11, so both lists keep their contents and the
    // selection just moves from row 3 to row 4.
    l.Load(FormatGT3, 12, false, {3, 0, 0, 0});
    EXPECT_EQ(l.types.items[0], "kept");
    EXPECT_EQ(l.params.items[0], "kept");
    EXPECT_EQ(l.params.listIndex, 4);
    // The wave pedal takes target 1 out of the parameters, so that list must be rebuilt although
    // effect and type are unchanged. The type list does not depend on the pedal and keeps its
    // marker.
    l.Load(FormatGT3, 12, true, {3, 0, 0, 0});
    EXPECT_NE(l.params.items[0], "kept");
    EXPECT_EQ(l.types.items[0], "kept");
}

TEST_F(TargetListsTest, AnOffsetPastTheEndSelectsTheLastEntry) {
    Lists l;
    l.Load(FormatGT3, 50, false, {});
    // Effect 3 lists targets 48 to 53, rows 0 to 5. An offset of 40 must end at row 5 and be
    // written back to the fields as 5.
    l.f.offset = 40;
    FillTargetParamCombo(l.params, l.f, TargetListKey(3, -1), FormatGT3);
    EXPECT_EQ(l.params.listIndex, 5);
    EXPECT_EQ(l.f.offset, 5);
    // A negative offset is held at the other end, row 0.
    l.f.offset = -3;
    FillTargetParamCombo(l.params, l.f, TargetListKey(3, -1), FormatGT3);
    EXPECT_EQ(l.params.listIndex, 0);
}

// The lists' effects and the target-to-block rule of the patch data must agree on every
// target, and every typed effect's types must lie inside it.
TEST(TargetEffectsTest, EffectsAgreeWithTheBlockOfEveryTarget) {
    const struct {
        // A count, not the last target: 207 means that targets 0 to 206 are checked.
        int model, targets;
    } models[] = {{FormatGT3, 207}, {FormatGT5, 126}, {FormatGT6, 237}};
    for (const auto& m : models) {
        const auto effects = TargetEffects(m.model);
        for (int t = 0; t < m.targets; ++t) {
            const int b = BlockOfTarget(t, m.model);
            // The cast turns a negative block into a huge number, so this catches both ends. It
            // has to be an ASSERT, since the next line indexes with b.
            ASSERT_LT(std::size_t(b), effects.size()) << m.model << " " << t;
            EXPECT_TRUE(effects[b].targets.Holds(t)) << m.model << " target " << t;
        }
        for (const TargetEffect& e : effects) {
            for (const TargetRange& r : e.types) {
                // A range whose first lies above its last is empty and has no ends to check.
                if (r.first > r.last) continue;
                EXPECT_TRUE(e.targets.Holds(r.first) && e.targets.Holds(r.last)) << m.model;
            }
        }
    }
}

TEST(MinOfTest, SmallestFrom32767) {
    const int none[] = {0};
    // A span of length 0 never reads the array's one element, which is there because C++ has no
    // arrays of size zero. With nothing to compare, the starting value 32767 comes back.
    EXPECT_EQ(MinOf(std::span<const int>(none, 0)), 32767);
    const int source[] = {9, 7};
    EXPECT_EQ(MinOf(source), 7);
    const int low[] = {3, 7};
    EXPECT_EQ(MinOf(low), 3);
}

} // namespace
} // namespace rw
