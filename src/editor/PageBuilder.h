#pragma once
// Runs one page of a page table through the layout kit: SetupPage first, the block
// address, then every step in table order. The window's build around it (hiding the
// page controls, Updating, the frame and the in-use refresh) is EditForm's.

#include "editor/PageLayout.h"
#include "editor/PageTables.h"

namespace rw {

// wideLabels: the window's WideLabels, given to the knobs marked WideByModel.
void RunPageSteps(const PageView& page, PageLayout& kit, int16_t wideLabels);

} // namespace rw
