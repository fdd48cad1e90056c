#pragma once
// The Windows-1252 code page: every 8-bit text the units' files and the program's
// own files carry. Text inside the program is UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves
// undefined map to the C1 control of the same number, so every byte round-trips.
char32_t Cp1252ToUnicode(uint8_t b);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t c);

std::string Cp1252ToUtf8(std::span<const uint8_t> bytes);

// A character outside the code page (or a malformed UTF-8 sequence) becomes "?".
std::vector<uint8_t> Utf8ToCp1252(std::string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);

// Decodes UTF-8 into code points; a malformed sequence gives U+FFFD per byte.
std::u32string Utf8ToCodePoints(std::string_view text);

} // namespace rw
