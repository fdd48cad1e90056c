#pragma once
// Plain searches over byte texts: ASCII case folding and bounded finds that give npos
// instead of a position past the end.

#include <cstddef>
#include <string>
#include <string_view>

namespace rw {

char AsciiLower(char c);
std::string AsciiLower(std::string_view text);

// The first place at or after from where needle stands, without regard to ASCII case;
// npos when none (or when from lies past the end).
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from = 0);

bool EndsWithNoCase(std::string_view text, std::string_view tail);
bool StartsWithNoCase(std::string_view text, std::string_view head);

// Blank as the scanner counts it: space, tab, CR or LF.
bool IsBlank(char c);

} // namespace rw
