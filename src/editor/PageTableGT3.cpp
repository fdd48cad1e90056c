// The GT-3 effect pages, one row per step (PageSteps.h says how the rows are written).

#include "editor/PageTables.h"

namespace rw {

namespace {

constexpr PageStep Rows[] = {
    Page(0, "AC: Acoustic Guitar Simulator", 2835, 1800, 0x000),
    Knob(0, 2, 3, 180, 660),
    Knob(1, 3, 3, 1020, 660),
    Knob(2, 4, 1, 1860, 660),
};

} // namespace

std::span<const PageStep> PageTableGT3() {
    return Rows;
}

} // namespace rw
