// The GT-5 effect pages, one row per step (PageSteps.h says how the rows are written).

#include "editor/PageTables.h"

namespace rw {

namespace {

constexpr PageStep Rows[] = {
    Page(500, "FB: Feedbacker", 5455, 1800, NoBlockAddress),
    Heading(0, "Fundamental", 270, 300, 1485),
    Heading(1, "Harmonic", 1950, 300, 1485),
    Heading(2, "Vibrato", 3620, 300, 1485),
    Knob(0, 25, 3, 180, 660),
    Knob(1, 27, 2, 1020, 660),
    Knob(2, 26, 3, 1860, 660),
    Knob(3, 28, 2, 2700, 660),
    Knob(4, 29, 0, 3540, 660),
    Knob(5, 30, 3, 4380, 660),
};

} // namespace

std::span<const PageStep> PageTableGT5() {
    return Rows;
}

} // namespace rw
