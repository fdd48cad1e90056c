#pragma once
// The grid of a set: which cell shows which of its patches, and which cells show a change
// no file holds yet. Only a patch on a slot of the set's model has a cell, the last of
// those on one slot; a cell shows what a save stores.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "librarian/GridGeometry.h"
#include "patchdata/cPatch.h"

namespace rw {

// Whether (row, col) is a cell a grid keeps, the temporary row's included.
constexpr bool InSlotMap(int row, int col) {
    return row >= 0 && row < SlotRows && col >= 0 && col < SlotCols;
}

class SetGrid {
  public:
    // An empty grid of the model's layout.
    explicit SetGrid(int16_t model = 0);

    int16_t Model() const { return model_; }
    // The grid becomes the model's; the marks stay where they are until the cells are
    // built again.
    void Model(int16_t model);
    const GridLayout& Layout() const { return layout_; }
    int Row(int bank) const { return BankToRow(model_, bank); }

    // Whether the patch lies on a slot of the model: a user slot, or the temporary one.
    bool HasSlot(const cPatch& p) const;
    // Each cell shows the last patch on its slot, by its 1-based index; the marks stay.
    void Build(const std::vector<PatchPtr>& patches);
    // The index a cell shows, 0 for none; cells outside the map are empty.
    int Index(int row, int col) const;
    void Show(int row, int col, int index);
    // What a cell shows: its patch's name, or an empty user cell's factory name.
    std::string Text(const std::vector<PatchPtr>& patches, int row, int col) const;
    bool Marked(int row, int col) const;
    void Mark(int row, int col);
    void ClearMarks();
    // Whether patch k (1-based) of patches is the one its cell shows.
    bool Shows(const std::vector<PatchPtr>& patches, int k) const;
    // The patches no cell shows, by their 1-based indexes.
    std::vector<int> Unplaceable(const std::vector<PatchPtr>& patches) const;
    // The user cells that show no patch, in slot order.
    std::vector<std::pair<int, int>> FreeCells() const;

  private:
    int16_t model_;
    GridLayout layout_;
    std::array<std::array<int, SlotCols>, SlotRows> index_{};
    std::array<std::array<bool, SlotCols>, SlotRows> marked_{};
};

} // namespace rw
