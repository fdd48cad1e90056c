#pragma once
// The conversion of a whole set to another model: every patch converted, and every one
// kept on a cell of the new model's grid (one whose slot the grid lacks, or that another
// patch holds, moves to the first free cell; one no free cell is left for leaves the set
// for a set of its own), with the report of what that did and its text.

#include <cstdint>
#include <string>
#include <vector>

#include "librarian/OverflowSets.h"
#include "librarian/SetGrid.h"
#include "patchdata/cPatch.h"

namespace rw {

// What a whole-set conversion leaves to report.
struct ConversionReport {
    std::vector<int> problems; // 1-based indexes of patches whose ErrorFlags are not 0
    // A patch whose own slot has no cell in the new model's grid (or is another's),
    // moved to a free cell: its number and name as it was, its new number, and the
    // caption of the window it went to when that is another.
    struct Moved {
        std::string from, name, to, window;
    };
    std::vector<Moved> moved;
    // The patches no free cell was left for, taken out of the set (in set order) and
    // numbered afresh in sets of their own, for the window to open; their numbers and
    // names as they were, and their new numbers.
    std::vector<PatchPtr> overflow;
    std::vector<OverflowGroup> overflowSets;
    std::vector<Moved> overflowNames;
    int16_t convertedFrom = 0; // the set's model before the conversion
    bool Clean() const { return problems.empty() && moved.empty() && overflow.empty(); }
};

// Converts patches, shown by grid, to model `to`: the grid becomes that model's, every
// patch left in the set is on a cell of it, and every such cell is marked.
ConversionReport ConvertSet(std::vector<PatchPtr>& patches, SetGrid& grid, int16_t to);

// The report as a text document (Windows-1252, CR LF); empty for a clean report.
// patches and model are the set's after the conversion.
std::vector<uint8_t> ConversionReportText(const ConversionReport& report,
                                          const std::vector<PatchPtr>& patches, int16_t model);

} // namespace rw
