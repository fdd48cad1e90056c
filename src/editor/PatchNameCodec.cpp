#include "editor/PatchNameCodec.h"

#include "patchdata/Cp1252.h"
#include "patchdata/cPatch.h"

namespace rw {

namespace {

constexpr char32_t RightGuillemet = 0xBB; // stands for byte 7Eh
constexpr char32_t LeftGuillemet = 0xAB;  // stands for byte 7Fh

} // namespace

bool NameCharAllowed(char32_t c) {
    return (c >= 32 && c <= 125) || c == RightGuillemet || c == LeftGuillemet;
}

std::u32string NameFromBytes(std::span<const uint8_t> data, int model) {
    const NameField f = PatchNameField(model);
    std::u32string text;
    for (int k = 0; k < f.length; ++k) {
        const std::size_t i = std::size_t(f.start + k);
        const uint8_t b = i < data.size() ? data[i] : 255;
        if (b == 0x7E)
            text += RightGuillemet;
        else if (b == 0x7F)
            text += LeftGuillemet;
        else if (b == 255)
            text += U'?';
        else
            text += Cp1252ToUnicode(b);
    }
    return text;
}

void NameToBytes(std::u32string_view text, std::span<uint8_t> data, int model) {
    const NameField f = PatchNameField(model);
    for (int k = 0; k < f.length; ++k) {
        const std::size_t i = std::size_t(f.start + k);
        if (i >= data.size()) break;
        const char32_t c = std::size_t(k) < text.size() ? text[std::size_t(k)] : U' ';
        if (c == RightGuillemet)
            data[i] = 0x7E;
        else if (c == LeftGuillemet)
            data[i] = 0x7F;
        else
            data[i] = NameCharAllowed(c) ? uint8_t(c) : uint8_t('?');
    }
}

} // namespace rw
