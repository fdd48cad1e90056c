/*
 * Runs rows of a page table through a kit that writes down each call, and checks the order and
 * arguments that come out. FindPage picks the steps that belong to a page code, and RunPageSteps
 * then sets up the frame, gives the block address if there is one and plays the steps in table
 * order. No window is needed, because the recording kit stands in for the editor's layout.
 * PageTableProblem is tested apart from this, first on small tables with one fault each and then
 * on the tables of the three models.
 */
#include "editor/PageBuilder.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw {
namespace {

// Writes every kit call as one line, so a page's run reads as a list.
class RecordingLayout : public PageLayout {
  public:
    // Compared as a whole with the expected list, so a call that is missing, added or out of order
    // fails the case.
    std::vector<std::string> calls;

    void SetupPage(int16_t w, int16_t h, std::string_view title) override {
        Add("Setup " + N(w) + "x" + N(h) + " " + std::string(title));
    }
    // The kit takes left and top before the position, and a slider takes its label width before
    // the position where a knob takes it after. The text puts index and position first for both,
    // so mixed-up arguments show in the expected lines.
    void PlaceKnob(int16_t i, int16_t l, int16_t t, int16_t c, int16_t p, int16_t lw) override {
        Add("K" + N(i) + " " + N(p) + " c" + N(c) + " (" + N(l) + "," + N(t) + ") lw" + N(lw));
    }
    void PlaceSlider(int16_t i, int16_t l, int16_t t, int16_t lw, int16_t p) override {
        Add("S" + N(i) + " " + N(p) + " lw" + N(lw) + " (" + N(l) + "," + N(t) + ")");
    }
    void PlaceCheck(int g, int16_t l, int16_t t, int16_t p) override {
        Add("G" + N(g) + " " + N(p) + " (" + N(l) + "," + N(t) + ")");
    }
    void PlaceSectionLabel(int16_t i, int16_t l, int16_t w, int16_t t,
                           std::string_view text) override {
        Add("H" + N(i) + " " + std::string(text) + " (" + N(l) + "," + N(t) + ") w" + N(w));
    }
    void PlaceHLine(int16_t r, int16_t l, int16_t t) override {
        Add("HR (" + N(l) + "," + N(t) + ") r" + N(r));
    }
    void PlaceVLine(int16_t i, int16_t x) override { Add("V" + N(i) + " " + N(x)); }
    void SetBlockAddress(int32_t offset) override { Add("Block " + N(offset)); }
    void UpdateValueSign() override { Add("ValueSign"); }
    void ShowChain() override { Add("Chain"); }

  private:
    static std::string N(int v) { return std::to_string(v); }
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

// Two pages in the notation's order: the PRE page's mixed steps and a master page.
constexpr PageStep TestTable[] = {
    Page(11, "PRE: Pre-Amp && Speaker Simulator", 5355, 3525, 0x400),
    HRule(45, 1800, 0),
    VRule(2, 2520),
    Heading(0, "PreAmp", 270, 300, 4845),
    Knob(4, 60, 2, 3540, 660),
    Knob(5, 45, 0, 3660, 660, WideByModel),
    Knob(6, 65, 1, 3540, 2340, Wide),
    Slider(0, 55, 3, 270, 2160),
    Group(G1a, 62, 1500, 2070),
    Group(G3a, 63, 1500, 2460),
    UpdateValueSign(),
    Page(28, "MSTR: Master && Noise Suppressor", 4815, 1800, 0xA03),
    Knob(0, 201, 1, 180, 660),
    ShowChain(),
    Page(12, "EQ: Equaliser", 4875, 3525, NoBlockAddress),
};

TEST(PageBuilder, RunsSetupThenBlockAddressThenTheStepsInTableOrder) {
    struct Case {
        int code;
        int16_t wideLabels;
        std::vector<std::string> calls;
    };
    // Block offsets appear in decimal: 0x400 is 1024 and 0xA03 is 2563. A knob without a label
    // flag gets width 0, Wide gives 1, and WideByModel takes the wideLabels argument, so only K5
    // changes between the first two cases. G0 and G5 are the numbers of G1a and G3a.
    const Case cases[] = {
        {11,
         1,
         {"Setup 5355x3525 PRE: Pre-Amp && Speaker Simulator", "Block 1024", "HR (45,1800) r0",
          "V2 2520", "H0 PreAmp (270,300) w4845", "K4 60 c2 (3540,660) lw0",
          "K5 45 c0 (3660,660) lw1", "K6 65 c1 (3540,2340) lw1", "S0 55 lw3 (270,2160)",
          "G0 62 (1500,2070)", "G5 63 (1500,2460)", "ValueSign"}},
        // The same page on a window without wide labels: only the WideByModel knob differs.
        {11,
         0,
         {"Setup 5355x3525 PRE: Pre-Amp && Speaker Simulator", "Block 1024", "HR (45,1800) r0",
          "V2 2520", "H0 PreAmp (270,300) w4845", "K4 60 c2 (3540,660) lw0",
          "K5 45 c0 (3660,660) lw0", "K6 65 c1 (3540,2340) lw1", "S0 55 lw3 (270,2160)",
          "G0 62 (1500,2070)", "G5 63 (1500,2460)", "ValueSign"}},
        {28,
         1,
         {"Setup 4815x1800 MSTR: Master && Noise Suppressor", "Block 2563",
          "K0 201 c1 (180,660) lw0", "Chain"}},
        // The last page of the table, without steps and without a block address.
        {12, 1, {"Setup 4875x3525 EQ: Equaliser"}},
    };
    for (const Case& c : cases) {
        auto page = FindPage(TestTable, c.code);
        // The result has to be checked before it is dereferenced below; a code the table lacks
        // gives an empty one.
        ASSERT_TRUE(page) << c.code;
        RecordingLayout kit;
        RunPageSteps(*page, kit, c.wideLabels);
        EXPECT_EQ(kit.calls, c.calls) << "page " << c.code << " wide " << c.wideLabels;
    }
}

TEST(PageBuilder, FindsOnlyPagesTheTableHolds) {
    EXPECT_FALSE(FindPage(TestTable, 13));
    EXPECT_FALSE(FindPage({}, 0));
    // Codes that are also indexes of other rows are found only as Page rows.
    EXPECT_FALSE(FindPage(TestTable, 4));
    // The steps stop before the next Page row and leave out the page's own row: only the knob and
    // ShowChain remain.
    EXPECT_EQ(FindPage(TestTable, 28)->steps.size(), 2u);
}

TEST(PageTables, ProblemsNameTheRowAndTheFault) {
    struct Case {
        std::vector<PageStep> rows;
        int model;
        std::string problem;
    };
    // The first table is well formed and sits on the limits: knob index 12 and position 373 pass,
    // while 13 and 374 fail further down. Rows are counted from 0 with the Page row included, and
    // a fault before the first page has no page code to name. Code 500 is refused for the GT-3 but
    // accepted for the GT-5.
    const Case cases[] = {
        {{Page(0, "A", 1000, 1800, 0), Knob(12, 373, 4, 0, 0, WideByModel)}, FormatGT3, ""},
        {{Knob(0, 2, 3, 180, 660)}, FormatGT3, "row 0: steps before the first page"},
        {{Page(500, "A", 1000, 1800, 0)},
         FormatGT3,
         "row 0 (page 500): a page code outside the model's codes"},
        {{Page(600, "A", 1000, 1800, 0), Page(600, "B", 1000, 1800, 0)},
         FormatGT6,
         "row 1 (page 600): a page code given twice"},
        {{Page(0, "A", 1000, 1800, 0), Knob(13, 2, 3, 0, 0)},
         FormatGT3,
         "row 1 (page 0): a knob index outside 0 to 12"},
        {{Page(0, "A", 1000, 1800, 0), Knob(0, 374, 3, 0, 0)},
         FormatGT3,
         "row 1 (page 0): a position outside the model's patch"},
        {{Page(500, "A", 1000, 1800, 0), Slider(3, 2, 0, 0, 0)},
         FormatGT5,
         "row 1 (page 500): a slider index outside 0 to 2"},
        {{Page(500, "A", 1000, 1800, 0), Group(SwitchGroup(11), 2, 0, 0)},
         FormatGT5,
         "row 1 (page 500): no such switch group"},
        {{Page(500, "A", 1000, 1800, 0), Heading(0, nullptr, 0, 0, 10)},
         FormatGT5,
         "row 1 (page 500): a heading without text"},
        {{Page(500, "A", 7890, 1800, 0)},
         FormatGT5,
         "row 0 (page 500): a frame outside the page area"},
        {{Page(500, nullptr, 1000, 1800, 0)},
         FormatGT5,
         "row 0 (page 500): a page without a title"},
    };
    for (const Case& c : cases) EXPECT_EQ(PageTableProblem(c.rows, c.model), c.problem);
}

TEST(PageTables, TheModelsTablesAreWellFormed) {
    for (int model : {FormatGT3, FormatGT5, FormatGT6}) {
        EXPECT_EQ(PageTableProblem(PageTable(model), model), "") << model;
        // Checked separately, since a table without rows has no row in which a fault could be
        // named.
        EXPECT_FALSE(PageTable(model).empty()) << model;
    }
    // A number that is none of the models gives an empty table, not another model's pages.
    EXPECT_TRUE(PageTable(4).empty());
}

} // namespace
} // namespace rw
