#pragma once
// Windows colour values (00BBGGRRh: red in the low byte) and their text form "&HBBGGRR&".

#include <QColor>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

QColor FromWinColour(int32_t colour);
int32_t ToWinColour(const QColor& colour);

// "&H", the last six hexadecimal digits with leading zeros, and "&".
std::string WinColourText(int32_t colour);

// Decimal text ("-1", "13684944") or the hexadecimal form ("&HD0C0C0&", "&HD0C0C0");
// nothing when the text is not a number.
std::optional<int32_t> ParseColourText(std::string_view text);

} // namespace rw
