/*
 * Picks a model's page table, finds one page in it and checks a whole table for mistakes. A table
 * is flat, so a page is the run of rows from its Page row to the next one or the end. FindPage
 * relies on that shape, and PageTableProblem tests it together with the codes and the ranges of
 * each row. The check reports the first problem as text and changes nothing.
 */
#include "editor/PageTables.h"

#include "patchdata/ModelData.h"
#include "patchdata/Models.h"

#include <set>

namespace rw {

namespace {

// The page area the frame is centred in.
constexpr int PageAreaWidth = 7875;
constexpr int PageAreaHeight = 3720;

struct CodeRange {
    int first;
    int last;
};

CodeRange PageCodes(int model) {
    switch (model) {
    case FormatGT3:
        return {0, 31};
    case FormatGT5:
        return {500, 528};
    case FormatGT6:
        return {600, 637};
    default:
        // An empty range, first above last, so for an unknown model Within refuses every page
        // code.
        return {1, 0};
    }
}

// Both ends belong to the range.
bool Within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// What is wrong with one step row, or an empty text.
std::string StepProblem(const PageStep& s, int model) {
    const int last = LastPosition(model);
    switch (s.kind) {
    case StepKind::Page:
        if (!s.text) return "a page without a title";
        if (!Within(s.left, 1, PageAreaWidth) || !Within(s.top, 1, PageAreaHeight))
            return "a frame outside the page area";
        return {};
    case StepKind::Knob:
        if (!Within(s.index, 0, 12)) return "a knob index outside 0 to 12";
        if (!Within(s.colour, 0, 4)) return "a knob colour outside 0 to 4";
        // WideByModel is -1 and Wide is 1, so the marks form one unbroken range.
        if (!Within(s.label, WideByModel, Wide)) return "a knob label mark outside -1 to 1";
        break;
    case StepKind::Slider:
        if (!Within(s.index, 0, 2)) return "a slider index outside 0 to 2";
        if (!Within(s.label, 0, 3)) return "a slider label width outside 0 to 3";
        break;
    case StepKind::Group:
        if (!Within(s.index, 0, SwitchGroupCount - 1)) return "no such switch group";
        break;
    case StepKind::Heading:
        if (!Within(s.index, 0, 3)) return "a heading index outside 0 to 3";
        if (!s.text) return "a heading without text";
        return {};
    case StepKind::VRule:
        if (!Within(s.index, 0, 3)) return "a vertical rule index outside 0 to 3";
        return {};
    case StepKind::HRule:
    case StepKind::ValueSign:
    case StepKind::Chain:
        return {};
    }
    // Reached by knobs, sliders and groups alone, the rows that carry a patch position; the other
    // kinds have returned above.
    if (!Within(s.position, 0, last)) return "a position outside the model's patch";
    return {};
}

} // namespace

std::span<const PageStep> PageTable(int model) {
    switch (model) {
    case FormatGT3:
        return PageTableGT3();
    case FormatGT5:
        return PageTableGT5();
    case FormatGT6:
        return PageTableGT6();
    default:
        return {};
    }
}

// The first Page row with the code wins; a code with no row gives no page.
std::optional<PageView> FindPage(std::span<const PageStep> table, int code) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind != StepKind::Page || table[i].index != code) continue;
        std::size_t end = i + 1;
        while (end < table.size() && table[end].kind != StepKind::Page) ++end;
        // The view points into the table, so the table must outlive it. For GT-3 page 0, i is 0
        // and end is 4, which gives the three knob rows from row 1.
        return PageView{&table[i], table.subspan(i + 1, end - i - 1)};
    }
    return std::nullopt;
}

std::string PageTableProblem(std::span<const PageStep> table, int model) {
    // A table without rows counts as having no problem.
    if (table.empty()) return {};
    if (table.front().kind != StepKind::Page) return "row 0: steps before the first page";
    const CodeRange codes = PageCodes(model);
    std::set<int> seen;
    // Row 0 is known to be a Page row, so this is replaced before a step row can be named by it.
    int code = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PageStep& s = table[i];
        const std::string where = "row " + std::to_string(i) + " (page " +
                                  std::to_string(s.kind == StepKind::Page ? s.index : code) + "): ";
        if (s.kind == StepKind::Page) {
            code = s.index;
            if (!Within(code, codes.first, codes.last))
                return where + "a page code outside the model's codes";
            // A second page with the same code could not be reached, as FindPage stops at the
            // first.
            if (!seen.insert(code).second) return where + "a page code given twice";
        }
        if (std::string problem = StepProblem(s, model); !problem.empty()) return where + problem;
    }
    return {};
}

} // namespace rw
