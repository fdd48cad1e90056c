#pragma once
// The effect type row over the page: which family of items a page shows, which item is
// selected, the ten-slot window over the many-type blocks, and what a click chooses.

#include <cstdint>
#include <optional>
#include <vector>

namespace rw {

constexpr int16_t NoFamily = -1;
constexpr int16_t AssignFamily = 11;
// The item of a many-type row is found through its window (WindowSelection).
constexpr int16_t SelectByWindow = -2;

struct TypeFamily {
    int16_t boxes;
    std::vector<const char*> captions; // empty: from a string table through the window
    int16_t frameWidth;                // of the row's frame, twips
    int16_t model;                     // the model whose pages the family serves
    int16_t typePos;                   // the type byte a click writes; -1 for none
    int16_t firstPage;                 // the page of item 0 (type 0)
    bool scrolls;                      // the arrows are shown
};

// Families 0 to 11; nothing for another number.
const TypeFamily* TypeFamilyOf(int16_t family);

struct RowChoice {
    int16_t family = NoFamily;
    int16_t selected = -1; // an item, or SelectByWindow
    int16_t shift = 0;     // how far the page frame moves down, twips
};

// The row for pageCode; on a many-type page the window rule updates offset first.
RowChoice ChooseTypeRow(int16_t pageCode, int16_t assignNo, int16_t& offset);

// The offset a scroll to the right gives on model (2 on the GT-3, 6 otherwise).
int16_t ScrolledOffset(int16_t model);

// The first page of the many-type row of model (13, 511, 615).
int16_t WindowBase(int16_t model);

// The item of pageCode in the window at offset, or -1 when it lies outside.
int16_t WindowSelection(int16_t pageCode, int16_t offset, int16_t model);

struct TypeChoice {
    int16_t page;
    int16_t typePos;
    uint8_t value;
    int16_t model;
};

// What a click on item of a type family (0 to 10) chooses; nothing for another family.
std::optional<TypeChoice> ChooseType(int16_t family, int16_t item, int16_t offset);

} // namespace rw
