#pragma once
// The three drop-down lists that name an assign's or pedal's target (effect, effect
// type, parameter) as plain data: the procedures fill and select them from a target
// number, and the window's combo boxes only show what they hold. Selecting an entry
// here runs no handler: the caller runs it, as a user's choice would.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// One drop-down list: its entries with their item data, the selected entry (-1 for
// none), whether it is enabled, and the tag that says what it holds.
struct TargetList {
    std::vector<std::string> items;
    std::vector<int16_t> itemData;
    int listIndex = -1;
    bool enabled = true;
    std::string tag;

    void Clear();
    void Add(std::string text, int16_t data);
};

// The editor's fields the procedures read and write.
struct TargetFields {
    int16_t code = 0;   // the target shown (moved for display, never stored here)
    int16_t kind = 0;   // 0 for an effect without types, else the CurTypes index + 1
    int16_t offset = 0; // the parameter entry that shows the target
    int16_t first = 0;  // the targets of the chosen effect or type
    int16_t last = 0;
    bool wavePedal = false;
    std::array<uint8_t, 4> curTypes{};
};

// Selects the target's effect in the effect list.
void SelectTargetBlock(TargetList& effects, TargetFields& f, int model);
// Fills and selects the type list for effect entry block, and works out where the
// target will stand in the parameter list.
void FillTargetSubCombo(TargetList& types, TargetFields& f, int block, int model);
// Fills the parameter list when key and the wave-pedal state differ from what it
// holds, and selects the target's entry.
void FillTargetParamCombo(TargetList& params, TargetFields& f, std::string_view key, int model);
// The key of the parameter list: effect entry, "x", type entry.
std::string TargetListKey(int effectEntry, int typeEntry);

// The smallest of values, starting from 32767.
int16_t MinOf(std::span<const int> values);

} // namespace rw
