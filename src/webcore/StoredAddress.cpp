/*
 * Percent-encodes the non-ASCII bytes of an address for storage and turns such runs back into
 * characters on reading. AddressFromFile decodes only a run that spells one complete character
 * outside ASCII, so an ASCII escape such as %20 comes through both directions unchanged.
 */
#include "webcore/StoredAddress.h"

#include "patchdata/Cp1252.h"
#include "webcore/WebAddress.h"

namespace rw {

namespace {

// Characters that a decoded address would hide or that move the text around it: they
// stay encoded, so the address box shows them.
bool StaysEncoded(char32_t c) {
    return c < 0x80 || IsHiddenCharacter(c) || c == 0xFFFD;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte of the "%XX" at pos, or -1.
int EncodedByte(std::string_view text, std::size_t pos) {
    // The length test comes first, so both digits lie within the text.
    if (pos + 3 > text.size() || text[pos] != '%') return -1;
    const int high = HexValue(text[pos + 1]), low = HexValue(text[pos + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

std::string AddressForFile(std::string_view url) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : url) {
        const auto b = uint8_t(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        out += '%';
        out += Hex[b >> 4];
        out += Hex[b & 0xF];
    }
    return out;
}

std::string AddressFromFile(std::string_view url) {
    std::string out;
    std::size_t pos = 0;
    while (pos < url.size()) {
        const int lead = EncodedByte(url, pos);
        // 0xC0 and 0xC1 could only begin overlong forms, so they count as no lead byte; "%C3%A9"
        // has lead 0xC3 and length 2.
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        std::string bytes;
        for (int i = 0; i < length; ++i) {
            const int b = EncodedByte(url, pos + 3 * std::size_t(i));
            // Stopping early leaves bytes shorter than length, which the test below rejects.
            if (b < 0 || (i > 0 && (b & 0xC0) != 0x80)) break;
            bytes += char(b);
        }
        const std::u32string decoded = Utf8ToCodePoints(bytes);
        if (length > 0 && bytes.size() == std::size_t(length) && decoded.size() == 1 &&
            !StaysEncoded(decoded[0])) {
            out += bytes;
            pos += 3 * std::size_t(length);
        } else {
            // Moves on by one character only, so a later escape in a rejected run is still tried
            // as a lead.
            out += url[pos++];
        }
    }
    return out;
}

} // namespace rw
