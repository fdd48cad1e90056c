/*
 * Converts text between Windows-1252 bytes and UTF-8, with Unicode code points as the step
 * between. Only bytes 80h to 9Fh need the table, which is indexed on the way out and searched on
 * the way back. Neither direction fails: malformed UTF-8 becomes U+FFFD, and what has no byte in
 * the code page becomes a question mark.
 */
#include "patchdata/Cp1252.h"

#include <array>

namespace rw {
namespace {

// 80h to 9Fh; everything else is the code point of its own number.
constexpr std::array<char32_t, 32> kHigh{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

char32_t Cp1252ToUnicode(uint8_t b) {
    // Byte 93h takes entry 13h (19), U+201C.
    return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b);
}

int UnicodeToCp1252(char32_t c) {
    // Code points 80h to 9Fh go on to the search. U+0081 is found there because the table maps 81h
    // to itself, but U+0080 isn't in it and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// The lead byte takes the top bits and each following byte six more. U+00E9 becomes C3 A9, and
// U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::span<const uint8_t> bytes) {
    std::string out;
    // Only a starting size: a byte above 7Fh grows to two or three bytes.
    out.reserve(bytes.size());
    for (uint8_t b : bytes) AppendUtf8(out, Cp1252ToUnicode(b));
    return out;
}

std::u32string Utf8ToCodePoints(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        // The number of bytes that follow the lead byte, or -1 for a byte that can't start a
        // character, such as 80h to BFh.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0   ? b
                     : extra == 1 ? (b & 0x1F)
                     : extra == 2 ? (b & 0x0F)
                                  : (b & 0x07);
        // The last byte of the sequence must lie inside the text, so a character cut off at the
        // end is rejected before anything past it is read.
        bool ok = extra >= 0 && i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cb = static_cast<uint8_t>(text[i + k]);
            if ((cb & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += char32_t(0xFFFD);
            // Moves on by one byte only, so that a good character after a broken lead byte
            // survives: C3 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out += c;
        i += 1 + extra;
    }
    return out;
}

std::vector<uint8_t> Utf8ToCp1252(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    for (char32_t c : Utf8ToCodePoints(text)) {
        const int b = UnicodeToCp1252(c);
        // One byte comes out per code point, so a U+FFFD from malformed input also ends as a
        // question mark.
        out.push_back(b < 0 ? uint8_t('?') : static_cast<uint8_t>(b));
    }
    return out;
}

} // namespace rw
