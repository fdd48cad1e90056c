// The three models' page tables against what each page holds and against the shipped
// model data: a wrong row shows as a wrong count, an unnamed position, a group whose
// name lacks its options, or a knob at a position the page does not own.

#include "editor/PageTables.h"
#include "patchdata/ModelData.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace rw {
namespace {

// Walks the page tables of the three models and compares what they place with lists written out by
// hand, then with the shipped model data. Pages cuts a model's table into one PageView for each
// Page step, CountPage tallies the steps of such a view, and ModelOf lets a test that knows just a
// page code find the right table. The table tests call nothing that loads data, while the last
// test reads names and maxima, so its fixture loads the model files first.
constexpr int kModels[] = {FormatGT3, FormatGT5, FormatGT6};

// Whatever is neither FormatGT3 nor FormatGT5 gets the GT-6 names, so a further model added to
// kModels needs its own branch here.
int ParamNamesOf(int model) {
    return model == FormatGT3 ? ParamNamesGT3 : model == FormatGT5 ? ParamNamesGT5 : ParamNamesGT6;
}

// The rows of kExpected and the braces in CountPage fill these fields by position. All of them are
// int, so changing the order here would still compile but compare the wrong columns.
struct Counts {
    int code, knobs, sliders, groups, headings, rules;
};

// What each table page places, counted from the page lists: knobs, sliders, switch
// groups, headings, and rules (horizontal and vertical together).
constexpr Counts kExpected[] = {
    {0, 3, 0, 0, 0, 0},    {1, 2, 0, 0, 0, 0},    {2, 2, 0, 1, 0, 0},   {3, 7, 0, 2, 3, 0},
    {4, 2, 0, 1, 0, 0},    {5, 3, 0, 1, 0, 0},    {6, 4, 0, 0, 0, 0},   {7, 4, 0, 0, 0, 0},
    {8, 2, 0, 0, 0, 0},    {9, 6, 0, 2, 0, 0},    {10, 4, 1, 0, 0, 1},  {11, 8, 2, 2, 2, 2},
    {12, 9, 0, 0, 2, 5},   {13, 12, 1, 3, 3, 4},  {14, 6, 0, 0, 0, 0},  {15, 6, 0, 2, 0, 0},
    {16, 5, 2, 2, 1, 0},   {17, 9, 0, 0, 2, 5},   {18, 8, 1, 0, 2, 2},  {19, 3, 0, 0, 0, 0},
    {20, 5, 0, 3, 0, 0},   {21, 3, 0, 1, 0, 0},   {22, 13, 0, 4, 4, 5}, {23, 3, 0, 1, 1, 0},
    {24, 2, 1, 0, 0, 0},   {25, 5, 1, 1, 0, 0},   {26, 4, 1, 1, 0, 0},  {27, 4, 2, 1, 0, 0},
    {28, 5, 0, 0, 0, 2},   {500, 6, 0, 0, 3, 0},  {501, 2, 0, 0, 0, 0}, {502, 4, 0, 0, 0, 0},
    {503, 4, 0, 0, 0, 0},  {504, 2, 0, 0, 0, 0},  {505, 6, 0, 2, 0, 0}, {506, 1, 0, 0, 0, 0},
    {507, 4, 1, 0, 0, 1},  {508, 6, 1, 2, 0, 1},  {509, 2, 2, 0, 1, 1}, {510, 9, 0, 0, 2, 5},
    {511, 12, 3, 3, 3, 4}, {512, 5, 0, 0, 0, 0},  {513, 5, 0, 2, 0, 0}, {514, 9, 0, 0, 2, 5},
    {515, 3, 0, 0, 0, 0},  {516, 5, 0, 3, 0, 0},  {517, 3, 0, 1, 1, 0}, {518, 3, 0, 1, 0, 0},
    {519, 3, 0, 0, 0, 0},  {520, 13, 0, 4, 4, 5}, {521, 5, 2, 5, 0, 3}, {522, 4, 1, 1, 0, 0},
    {523, 3, 0, 2, 0, 0},  {524, 4, 2, 1, 0, 0},  {525, 4, 0, 0, 0, 2}, {600, 4, 0, 0, 0, 0},
    {601, 4, 0, 0, 0, 0},  {602, 3, 0, 0, 0, 0},  {603, 2, 0, 1, 0, 0}, {604, 3, 0, 0, 0, 0},
    {605, 2, 0, 0, 0, 0},  {606, 6, 0, 1, 3, 0},  {607, 6, 0, 0, 3, 0}, {608, 7, 0, 0, 1, 0},
    {609, 2, 1, 0, 0, 0},  {610, 6, 0, 2, 0, 0},  {611, 2, 1, 0, 0, 0}, {612, 4, 1, 0, 0, 1},
    {613, 8, 3, 3, 2, 2},  {614, 9, 0, 0, 2, 5},  {615, 7, 0, 2, 1, 1}, {616, 7, 0, 0, 1, 0},
    {617, 8, 1, 1, 3, 4},  {618, 10, 0, 3, 3, 4}, {619, 5, 0, 0, 1, 0}, {620, 8, 1, 0, 2, 2},
    {621, 3, 0, 0, 0, 0},  {622, 3, 0, 1, 0, 0},  {623, 3, 0, 0, 0, 0}, {624, 3, 0, 0, 0, 0},
    {625, 5, 0, 3, 0, 0},  {626, 3, 0, 1, 1, 0},  {627, 2, 1, 0, 0, 0}, {628, 5, 2, 2, 1, 0},
    {629, 13, 0, 4, 4, 5}, {630, 9, 0, 0, 2, 5},  {631, 5, 1, 1, 0, 0}, {632, 4, 1, 1, 0, 0},
    {633, 4, 2, 1, 0, 0},  {634, 5, 0, 0, 1, 2},
};

// Each comparison adds 0 or 1, so a step raises one tally at most and kinds not named here leave
// the counts alone. Page 13, for example, must come out as 12 knobs, 1 slider, 3 groups, 3
// headings and 4 rules.
Counts CountPage(const PageView& page) {
    Counts c{page.Code(), 0, 0, 0, 0, 0};
    for (const PageStep& s : page.steps) {
        c.knobs += s.kind == StepKind::Knob;
        c.sliders += s.kind == StepKind::Slider;
        c.groups += s.kind == StepKind::Group;
        c.headings += s.kind == StepKind::Heading;
        c.rules += s.kind == StepKind::HRule || s.kind == StepKind::VRule;
    }
    return c;
}

// The higher bound has to be tested first, since 634 is also at least 500. So 634 gives the GT-6,
// 525 the GT-5 and 28 the GT-3.
int ModelOf(int code) {
    return code >= 600 ? FormatGT6 : code >= 500 ? FormatGT5 : FormatGT3;
}

// Returns the pages in table order. A Page step carries its page code in index, and FindPage looks
// that code up again in the same table; the result is dereferenced at once, which relies on the
// lookup finding each code that a Page step names.
std::vector<PageView> Pages(int model) {
    std::vector<PageView> pages;
    const auto table = PageTable(model);
    for (const PageStep& s : table)
        if (s.kind == StepKind::Page) pages.push_back(*FindPage(table, s.index));
    return pages;
}

// The code must belong to a table page, because the lookup result is used without a check. The set
// drops the placing order, so callers compare just which indexes occur.
std::set<int> KnobIndexes(int code) {
    std::set<int> knobs;
    const auto page = FindPage(PageTable(ModelOf(code)), code);
    for (const PageStep& s : page->steps)
        if (s.kind == StepKind::Knob) knobs.insert(s.index);
    return knobs;
}

// Both ends are included: Span(2, 7) holds the six indexes 2 to 7. With last below first the set
// is empty.
std::set<int> Span(int first, int last) {
    std::set<int> s;
    for (int i = first; i <= last; ++i) s.insert(i);
    return s;
}

TEST(PageTablesTest, EveryPagePlacesWhatItsListHolds) {
    // Pages of all three models share one map keyed by code. This works because the code ranges of
    // the models do not overlap; a code used twice would overwrite its first entry and leave the
    // map short.
    std::map<int, Counts> built;
    for (int model : kModels)
        for (const PageView& page : Pages(model)) built[page.Code()] = CountPage(page);
    // The size catches a page that the tables hold but kExpected lacks. The loop below catches the
    // opposite case.
    EXPECT_EQ(built.size(), std::size(kExpected));
    for (const Counts& want : kExpected) {
        SCOPED_TRACE("page " + std::to_string(want.code));
        // Has to come before built[want.code], which would insert a zeroed entry for a missing
        // page and report five misleading counts instead of the missing page.
        ASSERT_TRUE(built.count(want.code));
        const Counts& got = built[want.code];
        EXPECT_EQ(got.knobs, want.knobs);
        EXPECT_EQ(got.sliders, want.sliders);
        EXPECT_EQ(got.groups, want.groups);
        EXPECT_EQ(got.headings, want.headings);
        EXPECT_EQ(got.rules, want.rules);
    }
}

// A page may not place one control twice, and the table pages leave the assign codes
// to their procedures.
TEST(PageTablesTest, NoControlIsPlacedTwiceAndAssignCodesHaveNoRows) {
    for (int model : kModels) {
        for (const PageView& page : Pages(model)) {
            // The key pairs kind with index, so knob 0 and slider 0 may stand on one page, while a
            // second knob 0 may not.
            std::set<std::pair<int, int>> used;
            for (const PageStep& s : page.steps) {
                // These kinds may repeat an index within a page. Vertical rules are not exempt, so
                // each of their indexes may occur once per page.
                if (s.kind == StepKind::ValueSign || s.kind == StepKind::Chain ||
                    s.kind == StepKind::HRule)
                    continue;
                EXPECT_TRUE(used.insert({int(s.kind), s.index}).second)
                    << "page " << page.Code() << " index " << s.index;
            }
        }
    }
    // These codes directly follow the last table page of each model: 28, 525 and 634.
    for (int code : {29, 30, 31, 526, 527, 528, 635, 636, 637})
        EXPECT_FALSE(FindPage(PageTable(ModelOf(code)), code)) << code;
}

TEST(PageTablesTest, VisibleKnobsOfThePagesThatSkipIndexes) {
    // The counts above cannot tell which controls are used: six knobs at 0 to 5 would pass for
    // page 9 there, but its knobs must be 2 to 7.
    const struct {
        int code;
        std::set<int> knobs;
    } cases[] = {
        {9, Span(2, 7)}, {22, Span(0, 12)},  {13, Span(0, 11)}, {505, Span(2, 7)},  {506, {0}},
        {509, {6, 7}},   {520, Span(0, 12)}, {610, Span(2, 7)}, {629, Span(0, 12)},
    };
    for (const auto& c : cases) EXPECT_EQ(KnobIndexes(c.code), c.knobs) << "page " << c.code;
}

// The stereo chorus pages place vertical rule 0 before the horizontal rule, so that it
// runs the frame's full height; every other page with both places the horizontal first.
TEST(PageTablesTest, OnlyTheStereoChorusPagesPlaceAVerticalRuleFirst) {
    std::set<int> verticalFirst;
    for (int model : kModels) {
        for (const PageView& page : Pages(model)) {
            const auto& steps = page.steps;
            const auto h = std::find_if(steps.begin(), steps.end(), [](const PageStep& s) {
                return s.kind == StepKind::HRule;
            });
            const auto v = std::find_if(steps.begin(), steps.end(), [](const PageStep& s) {
                return s.kind == StepKind::VRule;
            });
            // find_if gives end() when a kind is absent. Without both checks, a page with a
            // vertical rule and no horizontal one would count as vertical first, because its
            // position lies before end().
            if (h != steps.end() && v != steps.end() && v < h) verticalFirst.insert(page.Code());
        }
    }
    // Comparing whole sets fails both when another page starts with a vertical rule and when 18 or
    // 620 stops doing so.
    EXPECT_EQ(verticalFirst, (std::set<int>{18, 620}));
}

TEST(PageTablesTest, TitlesSizesAndBlockAddresses) {
    // The doubled ampersands are part of the stored titles and are compared as they stand. Pages
    // 506 and 525 expect NoBlockAddress, the other rows a real address, of which 0x000 is one.
    const struct {
        int code;
        const char* title;
        int width, height;
        int32_t block;
    } cases[] = {
        {0, "AC: Acoustic Guitar Simulator", 2835, 1800, 0x000},
        {11, "PRE: Pre-Amp && Speaker Simulator", 5355, 3525, 0x400},
        {24, "SL: Slicer", 2950, 1800, 0x600},
        {28, "MSTR: Master && Noise Suppressor", 4815, 1800, 0xA03},
        {506, "LP: External Fx Loop", 1155, 1800, NoBlockAddress},
        {525, "MSTR: Master && Noise Suppressor", 3975, 1800, NoBlockAddress},
        {611, "WAH: Fixed Wah", 3120, 1800, 0x100},
        {630, "SEQ: Sub-Equaliser", 4875, 3525, 0x500},
        {634, "MSTR: Master && Noise Suppressor", 4815, 1800, 0x900},
    };
    for (const auto& c : cases) {
        const auto page = FindPage(PageTable(ModelOf(c.code)), c.code);
        // Stops the test before an empty result is dereferenced below.
        ASSERT_TRUE(page) << c.code;
        EXPECT_STREQ(page->Title(), c.title);
        EXPECT_EQ(page->Width(), c.width) << c.code;
        EXPECT_EQ(page->Height(), c.height) << c.code;
        EXPECT_EQ(page->BlockAddress(), c.block) << c.code;
    }
}

// Loads the model files anew before each test. A fatal failure in SetUp makes GoogleTest skip the
// test body, so a failed load shows its reason rather than a run of missing names.
class PageTablesShippedDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const LoadResult r = LoadSysFiles(RIGWRIGHT_PROGRAM_DIR);
        ASSERT_TRUE(r) << r.reason;
    }
};

// Captions and ranges come from the model data: every bound position must have a name
// and a range, and an option group's name must carry a "!" for each of its options.
TEST_F(PageTablesShippedDataTest, EveryBoundPositionHasANameARangeAndItsOptions) {
    for (int model : kModels) {
        const auto& names = ModelData().Strings(ParamNamesOf(model));
        const auto max = ModelData().ParamMax(model);
        for (const PageView& page : Pages(model)) {
            for (const PageStep& s : page.steps) {
                const bool bound = s.kind == StepKind::Knob || s.kind == StepKind::Slider ||
                                   s.kind == StepKind::Group;
                // Headings, rules and the other kinds are left out, as the checks below concern
                // positions that a control edits.
                if (!bound) continue;
                SCOPED_TRACE("page " + std::to_string(page.Code()) + " position " +
                             std::to_string(s.position));
                // Guards the two lookups by position that follow. The cast turns a negative
                // position into a huge number, so that fails here as well.
                ASSERT_LT(std::size_t(s.position), names.size());
                const std::string& name = names[s.position];
                EXPECT_FALSE(name.empty());
                // A maximum of 0 would leave the control without a range to move over.
                EXPECT_GE(max[s.position], 1) << name;
                // A group of one box is exempt, since it is a plain on/off switch without a list
                // of options. A group of three boxes needs at least three marks; more are
                // accepted.
                if (s.kind == StepKind::Group && GroupBoxes(s.index) > 1) {
                    EXPECT_GE(std::count(name.begin(), name.end(), '!'), GroupBoxes(s.index))
                        << name;
                }
            }
        }
    }
}

} // namespace
} // namespace rw
