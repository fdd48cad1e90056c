#pragma once
// The byte layouts of the binary settings "Colours", "CustomColours" and "Font", as
// they are read (short values padded) and as the Options dialog writes them (64 bytes;
// the store adds the final 0 byte).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rw {

// The nine patch-box colours, &H00BBGGRR, in their stored order.
struct PatchBoxColours {
    uint32_t PresetBoxColour;
    uint32_t PresetTextColour;
    uint32_t StoredBoxColour;
    uint32_t StoredTextColour;
    uint32_t CurrentBoxColour;
    uint32_t CurrentTextColour;
    uint32_t DragBoxColour;
    uint32_t DragTextColour;
    uint32_t ModifiedMarkerColour;

    bool operator==(const PatchBoxColours&) const = default;
};

PatchBoxColours DefaultColours();
// Shorter values count their missing bytes as 0.
PatchBoxColours ReadColours(std::span<const uint8_t> value);
std::vector<uint8_t> ColoursValue(const PatchBoxColours& colours);

// The colour dialog's sixteen custom colours, four bytes each.
using CustomColourBytes = std::array<uint8_t, 64>;
CustomColourBytes DefaultCustomColours();
// Padded with blanks on the right, or cut, to 64 bytes.
CustomColourBytes ReadCustomColours(std::span<const uint8_t> value);

struct PatchFont {
    int32_t Charset = 0;
    std::string Name = "Courier New"; // UTF-8
    int32_t Weight = 400;
    bool Italic = false;
    float Size = 8;

    bool operator==(const PatchFont&) const = default;
};

// The stored font; a value that can't be a font (no name, a size that is no number or
// out of 1 to 144 points, a weight out of 0 to 1000, a charset out of 0 to 255) gives
// the default font.
PatchFont ReadFont(std::span<const uint8_t> value);
std::vector<uint8_t> FontValue(const PatchFont& font);

} // namespace rw
