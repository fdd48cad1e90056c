/*
 * Turns the bytes of a model's name field into text and back. The two edit functions share one
 * comparison of the typed text with the name decoded from the current bytes, so both need the
 * bytes as they were before the edit. Only the part that differs is checked or encoded.
 */
#include "editor/PatchNameCodec.h"

#include "patchdata/Cp1252.h"
#include "patchdata/cPatch.h"

#include <algorithm>
#include <vector>

namespace rw {

namespace {

constexpr char32_t RightGuillemet = 0xBB; // stands for byte 7Eh
constexpr char32_t LeftGuillemet = 0xAB;  // stands for byte 7Fh

// Decoding loses information: byte 255 and a real question mark both read as "?", and Cp1252
// characters above 125 mostly go back as "?". That is why TypedNameToBytes copies untouched bytes
// instead of encoding the whole text again.
char32_t CharOfByte(uint8_t b) {
    return b == 0x7E   ? RightGuillemet
           : b == 0x7F ? LeftGuillemet
           : b == 255  ? U'?'
                       : Cp1252ToUnicode(b);
}

uint8_t ByteOfChar(char32_t c) {
    return c == RightGuillemet  ? 0x7E
           : c == LeftGuillemet ? 0x7F
           : NameCharAllowed(c) ? uint8_t(c)
                                : uint8_t('?');
}

// The part of typed an edit of the name shown put in: typed[prefix, size - suffix)
// replaced shown[prefix, shown size - suffix).
struct NameEdit {
    std::u32string shown; // the name before the edit, trailing spaces cut
    std::size_t prefix = 0;
    std::size_t suffix = 0;
};

// Matches from the front, then from the back, and calls what is left the edit. With "LEAD" shown
// and "LEXAD" typed, prefix is 2 and suffix is 2, so only "X" was put in.
NameEdit EditOf(std::u32string_view typed, std::span<const uint8_t> data, int model) {
    NameEdit e;
    e.shown = NameFromBytes(data, model);
    while (!e.shown.empty() && e.shown.back() == U' ') e.shown.pop_back();
    const std::size_t most = std::min(e.shown.size(), typed.size());
    while (e.prefix < most && e.shown[e.prefix] == typed[e.prefix]) ++e.prefix;
    // The bound keeps prefix and suffix from claiming the same character. For "AA" turned into
    // "AAA" the prefix takes 2 and the suffix must stay 0, leaving one "A" as the edit.
    while (e.suffix < most - e.prefix &&
           e.shown[e.shown.size() - 1 - e.suffix] == typed[typed.size() - 1 - e.suffix])
        ++e.suffix;
    return e;
}

} // namespace

bool NameCharAllowed(char32_t c) {
    return (c >= 32 && c <= 125) || c == RightGuillemet || c == LeftGuillemet;
}

std::u32string NameFromBytes(std::span<const uint8_t> data, int model) {
    const NameField f = PatchNameField(model);
    std::u32string text;
    for (int k = 0; k < f.length; ++k) {
        const std::size_t i = std::size_t(f.start + k);
        // A position beyond the data reads like byte 255, so the text has the field's full length
        // even for short data.
        text += CharOfByte(i < data.size() ? data[i] : 255);
    }
    return text;
}

void NameToBytes(std::u32string_view text, std::span<uint8_t> data, int model) {
    const NameField f = PatchNameField(model);
    for (int k = 0; k < f.length; ++k) {
        const std::size_t i = std::size_t(f.start + k);
        if (i >= data.size()) break;
        data[i] = ByteOfChar(std::size_t(k) < text.size() ? text[std::size_t(k)] : U' ');
    }
}

void TypedNameToBytes(std::u32string_view typed, std::span<uint8_t> data, int model) {
    const NameField f = PatchNameField(model);
    // The whole field must lie inside data before subspan may be taken; otherwise nothing is
    // written.
    if (f.start < 0 || std::size_t(f.start + f.length) > data.size()) return;
    const NameEdit e = EditOf(typed, data, model);
    const std::span<uint8_t> field = data.subspan(std::size_t(f.start), std::size_t(f.length));
    // The new field is built in a separate vector because an insertion or deletion moves the tail,
    // and writing in place could overwrite bytes still to be copied.
    std::vector<uint8_t> bytes(field.begin(), field.begin() + std::ptrdiff_t(e.prefix));
    for (std::size_t k = e.prefix; k < typed.size() - e.suffix; ++k)
        bytes.push_back(ByteOfChar(typed[k]));
    // First byte of the unchanged tail, counted in the old name: for "LEAD" to "LEXAD" it is 4 - 2
    // = 2, so the old bytes of "AD" follow the "X".
    const std::size_t kept = e.shown.size() - e.suffix;
    bytes.insert(bytes.end(), field.begin() + std::ptrdiff_t(kept),
                 field.begin() + std::ptrdiff_t(e.shown.size()));
    // Pads a shorter name with spaces and cuts a longer one at the field's end.
    bytes.resize(field.size(), uint8_t(' '));
    std::copy(bytes.begin(), bytes.end(), field.begin());
}

bool TypedNameAllowed(std::u32string_view typed, std::span<const uint8_t> data, int model) {
    const NameEdit e = EditOf(typed, data, model);
    // A pure deletion leaves this range empty and is allowed, and odd characters already in the
    // name do not block an edit elsewhere.
    return std::all_of(typed.begin() + std::ptrdiff_t(e.prefix),
                       typed.end() - std::ptrdiff_t(e.suffix), NameCharAllowed);
}

} // namespace rw
