/*
 * Pins down which patch positions count as in use, given the values of other bytes in the same
 * patch. ParamInUse is run on small patches that differ from all zeros in a byte or two, mostly on
 * either side of a rule's limit. IsLayoutParam is compared with a full set of positions per model,
 * and AssignCCPosition with the pseudo-positions, numbered from 800, that the ParamInUse cases
 * also use.
 */
#include "patchdata/LayoutRules.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

using namespace rw;

using Setting = std::pair<int, uint8_t>;

// A position without a rule is in use on a known model, even past the end of the patch, while an
// unknown model has nothing in use. Pseudo-positions stand for an assign's CC setting and are no
// index into the patch bytes.
TEST(LayoutRules, ParamInUse) {
    struct Case {
        const char* what;
        int unit, pos;
        std::vector<Setting> bytes;
        bool inUse;
    };
    // On the GT-3 the pseudo-positions are 16 apart, so assign 2 is 800 + 16 = 816, and 928 = 800
    // + 8 * 16 is one assign too many. The GT-6 has 812 for assign 2, which leaves 816 without a
    // rule. GT-6 position 75 goes on and off several times as D(68) rises, so no single limit can
    // replace its rule.
    const Case cases[] = {
        {"GT-3 position without a rule", FormatGT3, 25, {{10, 1}}, true},
        {"GT-3 past the patch", FormatGT3, 374, {}, true},
        {"GT-3 just below the 800 range", FormatGT3, 799, {}, true},
        {"GT-3 12 follows D(10)=0", FormatGT3, 12, {{10, 0}}, true},
        {"GT-3 12 off with D(10)=1", FormatGT3, 12, {{10, 1}}, false},
        {"GT-3 17 on with D(10)=1", FormatGT3, 17, {{10, 1}}, true},
        {"GT-3 89 off with D(79)=0", FormatGT3, 89, {{79, 0}, {88, 1}}, false},
        {"GT-3 89 off with D(88)=4", FormatGT3, 89, {{79, 3}, {88, 4}}, false},
        {"GT-3 89 on", FormatGT3, 89, {{79, 3}, {88, 1}}, true},
        {"GT-3 91 on with D(88)=4", FormatGT3, 91, {{79, 3}, {88, 4}}, true},
        {"GT-3 95 on through D(80)=4 alone", FormatGT3, 95, {{80, 4}, {79, 0}}, true},
        {"GT-3 95 off", FormatGT3, 95, {{80, 0}, {88, 4}, {79, 0}}, false},
        {"GT-3 62 on at 6", FormatGT3, 62, {{55, 6}}, true},
        {"GT-3 62 off at 3", FormatGT3, 62, {{55, 3}}, false},
        {"GT-3 115 needs D(111)>29", FormatGT3, 115, {{111, 29}}, false},
        {"GT-3 181 at 90", FormatGT3, 181, {{180, 90}}, true},
        {"GT-3 assign 2 range byte off", FormatGT3, 274, {{269, 6}}, false},
        {"GT-3 assign 2 range byte on", FormatGT3, 274, {{269, 5}}, true},
        {"GT-3 assign 8 second pair", FormatGT3, 373, {{365, 6}}, true},
        {"GT-3 assign 2 CC by source", FormatGT3, 816, {{269, 7}}, true},
        {"GT-3 assign 2 CC by second source", FormatGT3, 816, {{269, 0}, {273, 8}}, true},
        {"GT-3 assign 2 CC off", FormatGT3, 816, {{269, 6}, {273, 7}}, false},
        {"GT-3 assign 1 CC ignores assign 2", FormatGT3, 800, {{269, 7}}, false},
        {"GT-3 801 is no pseudo-position", FormatGT3, 801, {}, true},
        {"GT-3 928 past the eighth assign", FormatGT3, 928, {}, true},
        {"GT-5 86 on with D(83)=4", FormatGT5, 86, {{83, 4}}, true},
        {"GT-5 101 through D(92)", FormatGT5, 101, {{92, 4}, {82, 1}}, true},
        {"GT-5 173 at 2", FormatGT5, 173, {{165, 2}}, false},
        {"GT-5 assign 1 range", FormatGT5, 225, {{220, 4}}, true},
        {"GT-5 assign 1 second range", FormatGT5, 228, {{220, 4}}, false},
        {"GT-5 CC by second source", FormatGT5, 816, {{236, 0}, {240, 9}}, true},
        {"GT-5 CC off", FormatGT5, 816, {{236, 7}, {240, 8}}, false},
        {"GT-6 25 has no rule", FormatGT6, 25, {{22, 1}}, true},
        {"GT-6 23 follows D(22)", FormatGT6, 23, {{22, 1}}, false},
        {"GT-6 28 follows D(22)", FormatGT6, 28, {{22, 0}}, true},
        {"GT-6 75 off at 9", FormatGT6, 75, {{68, 9}}, false},
        {"GT-6 75 on at 15", FormatGT6, 75, {{68, 15}}, true},
        {"GT-6 75 on at 17", FormatGT6, 75, {{68, 17}}, true},
        {"GT-6 75 off at 18", FormatGT6, 75, {{68, 18}}, false},
        {"GT-6 75 on at 30", FormatGT6, 75, {{68, 30}}, true},
        {"GT-6 75 on at 255", FormatGT6, 75, {{68, 255}}, true},
        {"GT-6 assign 2 CC", FormatGT6, 812, {{318, 6}}, true},
        {"GT-6 assign 2 CC off", FormatGT6, 812, {{318, 5}}, false},
        {"GT-6 816 is no pseudo-position", FormatGT6, 816, {{322, 9}}, true},
        {"unknown model", 4, 25, {}, false},
        {"unknown model 0", 0, 12, {}, false},
    };
    for (const auto& c : cases) {
        // Zero-filled, so a byte the case doesn't list counts as 0.
        std::array<uint8_t, PatchDataSize> d{};
        for (auto [pos, value] : c.bytes) d[pos] = value;
        EXPECT_EQ(ParamInUse(d, c.pos, c.unit), c.inUse) << c.what;
    }
}

TEST(LayoutRules, IsLayoutParamIsExactlyTheseSets) {
    const std::set<int> expected[] = {
        {10, 49, 55, 79, 80, 88, 108, 111, 142, 155, 179, 180},
        {59, 82, 83, 86, 92, 95, 113, 128, 148, 164, 165},
        {22, 68, 101, 112, 124, 167, 192, 219, 220},
    };
    // Must keep the order of the expected sets, as one index serves both.
    const int units[] = {FormatGT3, FormatGT5, FormatGT6};
    for (int m = 0; m < 3; ++m) {
        std::set<int> found;
        // Scans well outside the patch on both sides, so a stray match at a negative or
        // pseudo-position would show up. Assign sources such as GT-3 position 269 are not in the
        // sets, although ParamInUse depends on them.
        for (int pos = -10; pos < 1000; ++pos)
            if (IsLayoutParam(pos, units[m])) found.insert(pos);
        EXPECT_EQ(found, expected[m]) << units[m];
    }
    // Position 10 is in the GT-3 set, so only the unknown model can make this false.
    EXPECT_FALSE(IsLayoutParam(10, 4));
}

TEST(LayoutRules, AssignCCPositions) {
    // Assigns are counted from 0 here: 7 is the eighth, at 800 + 7 * 16 = 912.
    EXPECT_EQ(AssignCCPosition(FormatGT3, 1), 816);
    EXPECT_EQ(AssignCCPosition(FormatGT5, 7), 912);
    EXPECT_EQ(AssignCCPosition(FormatGT6, 1), 812);
}
