/*
 * Maps the slots of a set's model to the patches shown there. Build fills the index table from the
 * patches' banks and numbers, and the queries for text, homeless patches and free cells read that
 * table. Their answers hold for the list last built, so a change to the list, to a patch's slot or
 * to the model calls for a new Build. Marks live in a table of their own that Build leaves alone.
 */
#include "librarian/SetGrid.h"

#include "patchdata/Models.h"
#include "patchdata/PresetNames.h"

namespace rw {

SetGrid::SetGrid(int16_t model) : model_(model), layout_(LayoutFor(model)) {}

void SetGrid::Model(int16_t model) {
    model_ = model;
    layout_ = LayoutFor(model);
}

bool SetGrid::HasSlot(const cPatch& p) const {
    // The temporary bank has a single slot, number 0; other numbers in it have no cell.
    if (p.Bank() == TempBank) return p.Num() == 0;
    return p.Bank() >= 0 && p.Bank() < UserBanks(model_) && p.Num() >= 0 &&
           p.Num() < PatchesPerBank(model_);
}

void SetGrid::Build(const std::vector<PatchPtr>& patches) {
    for (auto& row : index_) row.fill(0);
    for (int k = 1; k <= int(patches.size()); ++k) {
        const cPatch& p = *patches[std::size_t(k - 1)];
        // A later patch overwrites an earlier one on the same slot. If patches 2 and 5 share a
        // slot, the cell holds 5 and Unplaceable returns 2.
        if (HasSlot(p)) Show(Row(p.Bank()), p.Num(), k);
    }
}

int SetGrid::Index(int row, int col) const {
    return InSlotMap(row, col) ? index_[std::size_t(row)][std::size_t(col)] : 0;
}

void SetGrid::Show(int row, int col, int index) {
    if (InSlotMap(row, col)) index_[std::size_t(row)][std::size_t(col)] = index;
}

std::string SetGrid::Text(const std::vector<PatchPtr>& patches, int row, int col) const {
    if (const int k = Index(row, col)) return patches[std::size_t(k - 1)]->Name();
    if (row == layout_.tempRow) return "";
    return PresetName(int16_t(row), int16_t(col), model_);
}

bool SetGrid::Marked(int row, int col) const {
    return InSlotMap(row, col) && marked_[std::size_t(row)][std::size_t(col)];
}

void SetGrid::Mark(int row, int col) {
    if (InSlotMap(row, col)) marked_[std::size_t(row)][std::size_t(col)] = true;
}

void SetGrid::ClearMarks() {
    for (auto& row : marked_) row.fill(false);
}

bool SetGrid::Shows(const std::vector<PatchPtr>& patches, int k) const {
    // k must be from 1 to the size of patches; it is not checked here.
    const cPatch& p = *patches[std::size_t(k - 1)];
    return HasSlot(p) && Index(Row(p.Bank()), p.Num()) == k;
}

std::vector<int> SetGrid::Unplaceable(const std::vector<PatchPtr>& patches) const {
    std::vector<int> out;
    for (int k = 1; k <= int(patches.size()); ++k)
        if (!Shows(patches, k)) out.push_back(k);
    return out;
}

std::vector<std::pair<int, int>> SetGrid::FreeCells() const {
    std::vector<std::pair<int, int>> free;
    // Rows stop before the temporary row, so no patch is moved into it, while lastCol is itself a
    // valid column.
    for (int row = 0; row < layout_.tempRow; ++row)
        for (int col = 0; col <= layout_.lastCol; ++col)
            if (Index(row, col) == 0) free.emplace_back(row, col);
    return free;
}

} // namespace rw
