#pragma once
// The three models' page tables (PageSteps.h says how one is written) and finding a
// page in a table by its PageCode.

#include "editor/PageSteps.h"

#include <optional>
#include <span>
#include <string>

namespace rw {

// The rows of one model's table; empty for an unknown model code.
std::span<const PageStep> PageTable(int model);

// Each model's own table, defined in its file beside this one.
std::span<const PageStep> PageTableGT3();
std::span<const PageStep> PageTableGT5();
std::span<const PageStep> PageTableGT6();

// One page: its Page row and the steps after it.
struct PageView {
    const PageStep* header = nullptr;
    std::span<const PageStep> steps;
    int16_t Code() const { return header->index; }
    const char* Title() const { return header->text; }
    int16_t Width() const { return header->left; }
    int16_t Height() const { return header->top; }
    int32_t BlockAddress() const { return header->block; }
};

// The page of code in table, or nothing when the table has none.
std::optional<PageView> FindPage(std::span<const PageStep> table, int code);

// What is wrong with a table, or an empty text: a first row that is no Page row, a code
// twice or outside the model's codes, an index or group out of range, a heading
// without text, a frame larger than the page area.
std::string PageTableProblem(std::span<const PageStep> table, int model);

} // namespace rw
