#pragma once
// A librarian window's side of dragging patches: the cell a drag from its set started
// from, what a drop on its set does (copy, move or swap, by the modifiers at the drop),
// and what the source's set does once the target reported its effect. The set itself
// only takes records into cells and lets patches go; a window holds one of these beside
// its set.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "patchdata/PatchClip.h"

namespace rw {

class PatchSet;

class SetDrag {
  public:
    // A drag starts from an occupied cell of set; false for an empty one.
    bool Start(const PatchSet& set, int row, int col);
    // The source cell as row * 5 + column, -1 while no drag from here is under way.
    int Source() const { return source_; }
    // The record of the source's patch in set, built when a target asks for it.
    std::optional<PatchClip> SourceClip(const PatchSet& set) const;

    // A drop on set's grid: cell is the cell under the pointer (none off the cells),
    // shift the modifier state at the drop, payload fetches the record (null when the
    // data offers no record), swap takes the target's old patch for a swap. The effect
    // to report: 0 when the drop is ignored or refused, which leaves set untouched.
    int Drop(PatchSet& set, std::optional<std::pair<int, int>> cell, int shift,
             const std::function<std::vector<uint8_t>()>& payload, PatchClip& swap);

    // The source's side once the drag ended with the target's effect. A move keeps the
    // selection unless the selected patch left the set; one moved within the set takes
    // the selection with it.
    enum class Completion { Nothing, ShowCurrent, ShowCell };
    struct CompletionResult {
        Completion what = Completion::Nothing;
        int row = -1, col = -1;   // the drag source cell, for ShowCell
        bool sendsCurrent = true; // the current patch goes to the unit again
    };
    CompletionResult Complete(PatchSet& set, int effect, const PatchClip& swap);

  private:
    int source_ = -1;
    std::optional<std::pair<int, int>> movedTo_; // the cell a move within the set went to
};

} // namespace rw
