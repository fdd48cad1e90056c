/*
 * Converts a whole set of patches in place to another model and turns the outcome into a text.
 * ConvertSet converts the patches, rebuilds the grid and lets Place rehouse those no cell shows,
 * then numbers the leftovers in sets of their own and marks the cells of the rest.
 * ConversionReportText needs the set as it stands afterwards, because the report's problem indexes
 * point into the patches that stayed.
 */
#include "librarian/SetConversion.h"

#include <algorithm>

#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

namespace rw {

namespace {

// Patches without a cell of their own (numbers holds the number each had) go to the
// free user cells in slot order, taken in set order; those left over leave the set.
void Place(std::vector<PatchPtr>& patches, SetGrid& grid, const std::vector<std::string>& numbers,
           ConversionReport& report) {
    // Both lists are fixed before the first move, since the grid is not rebuilt until the end.
    // With patches 3 and 5 homeless and one free cell, 3 takes the cell and 5 goes to the
    // overflow.
    const std::vector<int> homeless = grid.Unplaceable(patches);
    const std::vector<std::pair<int, int>> free = grid.FreeCells();
    std::vector<PatchPtr> kept;
    std::size_t next = 0;
    for (int k = 1; k <= int(patches.size()); ++k) {
        const PatchPtr& p = patches[std::size_t(k - 1)];
        const bool moves = std::find(homeless.begin(), homeless.end(), k) != homeless.end();
        if (!moves) {
            kept.push_back(p);
            continue;
        }
        const std::string& from = numbers[std::size_t(k - 1)];
        if (next == free.size()) {
            report.overflow.push_back(p);
            report.overflowNames.push_back({from, p->Name(), "", ""});
            continue;
        }
        // The free cells exclude the temporary row, and the row is stored as the bank. Number()
        // below therefore gives the new slot, while from still holds the one before the
        // conversion.
        const auto [row, col] = free[next++];
        p->Bank(int16_t(row));
        p->Num(int16_t(col));
        report.moved.push_back({from, p->Name(), p->Number(), ""});
        kept.push_back(p);
    }
    // The problem patches' indexes follow those that stay.
    std::vector<int> problems;
    // This must run before kept replaces patches, as k counts in the old order. If patch 2 of 4
    // overflows, problem 4 becomes 3, and a problem 2 is dropped.
    for (int k : report.problems) {
        const auto at = std::find(kept.begin(), kept.end(), patches[std::size_t(k - 1)]);
        if (at != kept.end()) problems.push_back(int(at - kept.begin()) + 1);
    }
    report.problems = std::move(problems);
    patches = std::move(kept);
    grid.Build(patches);
}

} // namespace

ConversionReport ConvertSet(std::vector<PatchPtr>& patches, SetGrid& grid, int16_t to) {
    std::vector<std::string> numbers;
    // The numbers are saved first because Place and the packing of the overflow give patches new
    // ones.
    for (const PatchPtr& p : patches) numbers.push_back(p->Number());
    ConversionReport report;
    report.convertedFrom = grid.Model();
    grid.Model(to);
    for (int k = 1; k <= int(patches.size()); ++k) {
        cPatch& p = *patches[std::size_t(k - 1)];
        // With no converter for the pair of formats the patch stays as it is, but its error flags
        // are still looked at.
        if (const Converter convert = ConverterFor(p.PatchFormat(), to)) convert(p);
        if (p.ErrorFlags() != 0) report.problems.push_back(k);
    }
    // The grid already has the new model here, so slots are judged by that model's limits. Place
    // reads its homeless patches and free cells from this build.
    grid.Build(patches);
    Place(patches, grid, numbers, report);
    report.overflowSets = PackFromFirstSlot(report.overflow, to);
    // Place adds to overflow and overflowNames together, so k means the same patch in both. The
    // new numbers are read after the packing; window is still empty when the report is returned.
    for (std::size_t k = 0; k < report.overflow.size(); ++k)
        report.overflowNames[k].to = report.overflow[k]->Number();
    for (const PatchPtr& p : patches) grid.Mark(grid.Row(p->Bank()), p->Num());
    return report;
}

std::vector<uint8_t> ConversionReportText(const ConversionReport& report,
                                          const std::vector<PatchPtr>& patches, int16_t model) {
    if (report.Clean()) return {};
    // A clean report returns before this, so the extra byte never makes an empty report look
    // filled.
    std::vector<uint8_t> text{0};
    const std::string rule(20, '-');
    for (int k : report.problems) {
        const cPatch& p = *patches[std::size_t(k - 1)];
        AppendReportLine(text, "Patch " + p.Number());
        AppendReportLine(text, "");
        AppendReportLine(text, ConversionErrorText(p.ErrorFlags()));
        AppendReportLine(text, rule);
    }
    if (!report.moved.empty()) {
        AppendReportLine(text, "These patches have no place of their own in a " + ModelName(model) +
                                   " set and were moved to free places:");
        AppendReportLine(text, "");
        for (const auto& m : report.moved)
            AppendReportLine(text, "Patch " + m.from + ": " + m.name + " is now " + m.to);
        AppendReportLine(text, rule);
    }
    if (!report.overflow.empty()) {
        AppendReportLine(text,
                         "No free place was left in this " + ModelName(model) +
                             " set for these patches: they are in a new window of their own:");
        AppendReportLine(text, "");
        for (const auto& m : report.overflowNames)
            AppendReportLine(text, "Patch " + m.from + ": " + m.name + " is now " + m.to + " in " +
                                       m.window);
        AppendReportLine(text, rule);
    }
    text.pop_back(); // the byte the report lines keep beyond the text
    return text;
}

} // namespace rw
