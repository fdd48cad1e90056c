/*
 * Converts between QColor, Windows colour numbers and their text. Parsing tries the "&H" form
 * first and reads everything else as decimal.
 */
#include "controls/WinColour.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace rw {

QColor FromWinColour(int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    // 0xD0C0C0 gives red C0, green C0 and blue D0; the top byte is ignored.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t ToWinColour(const QColor& colour) {
    return static_cast<int32_t>(static_cast<uint32_t>(colour.red()) |
                                static_cast<uint32_t>(colour.green()) << 8 |
                                static_cast<uint32_t>(colour.blue()) << 16);
}

std::string WinColourText(int32_t colour) {
    char text[16];
    // The mask keeps the text at six digits: -1 becomes "&HFFFFFF&".
    std::snprintf(text, sizeof text, "&H%06X&", static_cast<uint32_t>(colour) & 0xFFFFFFu);
    return text;
}

std::optional<int32_t> ParseColourText(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        text.remove_prefix(2);
        if (!text.empty() && text.back() == '&') text.remove_suffix(1);
        // Eight digits fill 32 bits; "&H&" is empty by now and is refused.
        if (text.empty() || text.size() > 8) return std::nullopt;
        uint32_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        // Stopping before the end means stray characters, as in "&H12x".
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return static_cast<int32_t>(value);
    }
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Both signed and unsigned 32-bit numbers pass, so "4294967295" gives the same result as "-1".
    if (value < INT32_MIN || value > UINT32_MAX) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

} // namespace rw
