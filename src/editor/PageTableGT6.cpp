// The GT-6 effect pages, one row per step (PageSteps.h says how the rows are written).

#include "editor/PageTables.h"

namespace rw {

namespace {

constexpr PageStep Rows[] = {
    Page(600, "CS/LM: Compressor", 3675, 1800, 0x000),
    Knob(0, 3, 4, 180, 660),
    Knob(1, 4, 4, 1020, 660),
    Knob(2, 5, 3, 1860, 660),
    Knob(3, 6, 1, 2700, 660),
};

} // namespace

std::span<const PageStep> PageTableGT6() {
    return Rows;
}

} // namespace rw
