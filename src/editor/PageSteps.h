#pragma once
// The editor's effect pages as data: one table per model, one row per step, written with
// the step functions at the end. PageTableProblem (PageTables.h) tells what is wrong with one.

#include <cstdint>

namespace rw {

enum class StepKind : uint8_t {
    Page,      // starts a page: code, title, width, height, block address
    Knob,      // PlaceKnob
    Slider,    // PlaceSlider
    Group,     // PlaceCheck1a ... PlaceCheck5b
    Heading,   // PlaceSectionLabel
    HRule,     // PlaceHLine
    VRule,     // PlaceVLine
    ValueSign, // UpdateValueSign
    Chain,     // ShowChain, then the master frame
};

// The eleven page switch groups, in the window's order.
enum SwitchGroup : int16_t { G1a, G1b, G1c, G2a, G2b, G3a, G3b, G4a, G4b, G5a, G5b };
constexpr int SwitchGroupCount = 11;

// Boxes of each switch group.
constexpr int GroupBoxes(int group) {
    constexpr int boxes[SwitchGroupCount] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    return group >= 0 && group < SwitchGroupCount ? boxes[group] : 0;
}

// A knob's value label: narrow, wide, or the window's WideLabels.
enum KnobLabel : int16_t { Narrow = 0, Wide = 1, WideByModel = -1 };

constexpr int32_t NoBlockAddress = -1;

// One row. Which fields a kind uses:
//   Page     index = PageCode, left = width, top = height, block = address offset, text = title
//   Knob     index, position, left, top, colour, label (KnobLabel)
//   Slider   index, position, left, top, label (LabelWidth 0 to 3)
//   Group    index (SwitchGroup), position, left, top
//   Heading  index, text, left, top, width
//   HRule    left, top, width = right inset
//   VRule    index, left = X
struct PageStep {
    StepKind kind;
    int16_t index = 0;
    int16_t position = 0;
    int16_t left = 0;
    int16_t top = 0;
    int16_t colour = 0;
    int16_t label = 0;
    int16_t width = 0;
    int32_t block = NoBlockAddress;
    const char* text = nullptr;
};

// How a page table is written: a model's table is one flat array of PageStep rows. Each page
// starts with a Page row (its PageCode, title, frame width and height in twips, and the block
// address offset that SetBlockAddress or-s into CurBlockAddr, or NoBlockAddress), followed by the
// page's steps in the order they run. The next Page row ends the page. Numbers are the
// ones of the page tables, twips inside the page frame, in the notation's own order:
//
//   Kn: p cC (L,T)         Knob(n, p, C, L, T)
//   Kn: p cC w (L,T)       Knob(n, p, C, L, T, Wide)
//   Kn: p cC w* (L,T)      Knob(n, p, C, L, T, WideByModel)    (the window's WideLabels)
//   Kn: p cC w 14b (L,T)   Knob(n, p, C, L, T, Wide)           (14-bit positions are the
//                                                               model's; no mark needed)
//   Sn: p lwW (L,T)        Slider(n, p, W, L, T)
//   2a: p (L,T)            Group(G2a, p, L, T)                 (G1a ... G5b likewise)
//   Hn "text" (L,T) wW     Heading(n, "text", L, T, W)
//   HR (L,T) rR            HRule(L, T, R)
//   Vn X                   VRule(n, X)
//   UpdateValueSign        UpdateValueSign()
//   ShowChain              ShowChain()
//
// Titles are written as stored: "&&" shows as one "&". Captions, ranges and display
// formats are not part of a table; they come from the model tables of each position.
// Example, the first page of a model:
//
//   Page(0, "AC: Acoustic Guitar Simulator", 2835, 1800, 0x000),
//   Knob(0, 2, 3, 180, 660),
//   Knob(1, 3, 3, 1020, 660),
//   Knob(2, 4, 1, 1860, 660),
//
// The assign pages are procedures, not rows; a code with no Page row builds an empty
// frame.
constexpr PageStep Page(int16_t code, const char* title, int16_t width, int16_t height,
                        int32_t blockAddress) {
    return {StepKind::Page, code, 0, width, height, 0, 0, 0, blockAddress, title};
}
constexpr PageStep Knob(int16_t index, int16_t position, int16_t colour, int16_t left, int16_t top,
                        KnobLabel label = Narrow) {
    return {StepKind::Knob, index, position, left, top, colour, label};
}
constexpr PageStep Slider(int16_t index, int16_t position, int16_t labelWidth, int16_t left,
                          int16_t top) {
    return {StepKind::Slider, index, position, left, top, 0, labelWidth};
}
constexpr PageStep Group(SwitchGroup group, int16_t position, int16_t left, int16_t top) {
    return {StepKind::Group, group, position, left, top};
}
constexpr PageStep Heading(int16_t index, const char* text, int16_t left, int16_t top,
                           int16_t width) {
    return {StepKind::Heading, index, 0, left, top, 0, 0, width, NoBlockAddress, text};
}
constexpr PageStep HRule(int16_t left, int16_t top, int16_t rightInset) {
    return {StepKind::HRule, 0, 0, left, top, 0, 0, rightInset};
}
constexpr PageStep VRule(int16_t index, int16_t x) {
    return {StepKind::VRule, index, 0, x};
}
constexpr PageStep UpdateValueSign() {
    return {StepKind::ValueSign};
}
constexpr PageStep ShowChain() {
    return {StepKind::Chain};
}

} // namespace rw
