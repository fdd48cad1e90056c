/*
 * Converts the colour, custom-colour and font settings between stored bytes and structs. Reading
 * first pads a short value so that the fixed offsets exist, then picks out the fields; writing
 * puts colours and font at the same offsets in a zeroed 64-byte block, so both directions must
 * change together. Colours go both ways through one table of members, while the font's offsets are
 * spelled out in ReadFont and again in FontValue. No error is reported: short input is padded, and
 * an unusable font becomes the default one.
 */
#include "shell/SettingsLayouts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "patchdata/Cp1252.h"

namespace rw {

namespace {

constexpr std::size_t ColoursRead = 36;
constexpr std::size_t FontRead = 48;
constexpr std::size_t FontNameBytes = 32;
constexpr std::size_t WrittenBytes = 64;

// Only lengthens: a longer value keeps its extra bytes, and the readers ignore them.
std::vector<uint8_t> Padded(std::span<const uint8_t> value, std::size_t size, uint8_t pad) {
    std::vector<uint8_t> out(value.begin(), value.end());
    if (out.size() < size) out.resize(size, pad);
    return out;
}

// Least significant byte first, so 00 A0 00 00 gives 0xA000. at + 3 must lie inside b; the readers
// pad first to ensure it.
uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

void PutU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// The order is the stored layout: slot n sits at byte 4 * n, so CurrentBoxColour, the fifth, is at
// 16. Nine slots fill the 36 bytes of ColoursRead, which must grow with the table or ReadColours
// would run past a short value.
constexpr uint32_t PatchBoxColours::*ColourSlots[] = {
    &PatchBoxColours::PresetBoxColour,      &PatchBoxColours::PresetTextColour,
    &PatchBoxColours::StoredBoxColour,      &PatchBoxColours::StoredTextColour,
    &PatchBoxColours::CurrentBoxColour,     &PatchBoxColours::CurrentTextColour,
    &PatchBoxColours::DragBoxColour,        &PatchBoxColours::DragTextColour,
    &PatchBoxColours::ModifiedMarkerColour,
};

} // namespace

PatchBoxColours DefaultColours() {
    return {0x606060, 0xFFFFFF, 0xE0E0E0, 0x000000, 0x00A000,
            0xFFFFFF, 0x0000DD, 0xFFFFFF, 0x0000FF};
}

PatchBoxColours ReadColours(std::span<const uint8_t> value) {
    const std::vector<uint8_t> b = Padded(value, ColoursRead, 0);
    PatchBoxColours colours{};
    std::size_t at = 0;
    for (auto slot : ColourSlots) {
        colours.*slot = U32(b, at);
        at += 4;
    }
    return colours;
}

std::vector<uint8_t> ColoursValue(const PatchBoxColours& colours) {
    std::vector<uint8_t> b(WrittenBytes, 0);
    std::size_t at = 0;
    for (auto slot : ColourSlots) {
        PutU32(b, at, colours.*slot);
        at += 4;
    }
    return b;
}

CustomColourBytes DefaultCustomColours() {
    CustomColourBytes c;
    c.fill(255);
    return c;
}

CustomColourBytes ReadCustomColours(std::span<const uint8_t> value) {
    const std::vector<uint8_t> b = Padded(value, 64, ' ');
    CustomColourBytes c;
    std::copy_n(b.begin(), 64, c.begin());
    return c;
}

PatchFont ReadFont(std::span<const uint8_t> value) {
    const std::vector<uint8_t> b = Padded(value, FontRead, 0);
    PatchFont font;
    font.Charset = int32_t(U32(b, 0));
    const auto nameBegin = b.begin() + 4;
    // A name filling all 32 bytes has no ending 0; the search then stops at byte 36, where the
    // weight begins.
    const auto nameEnd = std::find(nameBegin, nameBegin + FontNameBytes, uint8_t(0));
    font.Name = Cp1252ToUtf8(std::span(&*nameBegin, std::size_t(nameEnd - nameBegin)));
    font.Weight = int32_t(U32(b, 36));
    font.Italic = U32(b, 40) != 0;
    font.Size = std::bit_cast<float>(U32(b, 44));

    const bool usable = !font.Name.empty() && std::isfinite(font.Size) && font.Size >= 1 &&
                        font.Size <= 144 && font.Weight >= 0 && font.Weight <= 1000 &&
                        font.Charset >= 0 && font.Charset <= 255;
    return usable ? font : PatchFont{};
}

std::vector<uint8_t> FontValue(const PatchFont& font) {
    std::vector<uint8_t> b(WrittenBytes, 0);
    PutU32(b, 0, uint32_t(font.Charset));
    std::vector<uint8_t> name = Utf8ToCp1252(font.Name);
    // Cut after the conversion, so the limit counts stored bytes, not UTF-8 ones.
    if (name.size() > FontNameBytes) name.resize(FontNameBytes);
    std::copy(name.begin(), name.end(), b.begin() + 4);
    PutU32(b, 36, uint32_t(font.Weight));
    PutU32(b, 40, font.Italic ? uint32_t(-1) : 0u); // True as -1
    PutU32(b, 44, std::bit_cast<uint32_t>(font.Size));
    return b;
}

} // namespace rw
