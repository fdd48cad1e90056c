#pragma once
// What the editor window sets up per model when it binds a patch: the edit buffer, the
// label width some knobs take, the name box, the chain display, the assign lists.

#include <cstdint>
#include <vector>

namespace rw {

struct EditorModel {
    int16_t model;
    int32_t baseAddr;                      // the unit's edit buffer
    int16_t wideLabels;                    // label width of the knobs that follow the model
    int nameLimit;                         // characters the name box takes
    int chainBoxes;                        // chain boxes and names shown
    int chainLineRight;                    // right end x of the chain line, twips
    int outLeft;                           // left of the "Out" label, twips
    int16_t sourceFormat;                  // display format of the assign source range slider
    std::vector<const char*> targetBlocks; // Combo1
    std::vector<const char*> sources;      // Combo4
    std::vector<const char*> triggers;     // Combo5; empty: the list is left as it was
};

// The settings of a model code; nothing for another code.
const EditorModel* EditorModelOf(int model);

} // namespace rw
