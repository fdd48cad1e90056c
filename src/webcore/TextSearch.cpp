/*
 * Compares byte texts with only A to Z folded, so bytes outside ASCII must match exactly. The
 * prefix and suffix tests both narrow the range and leave the comparing to FindNoCase.
 */
#include "webcore/TextSearch.h"

#include <algorithm>

namespace rw {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // from is checked first, since the unsigned subtraction would otherwise wrap.
    if (from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
    const auto equal = [](char a, char b) { return AsciiLower(a) == AsciiLower(b); };
    const auto it = std::search(text.begin() + std::ptrdiff_t(from), text.end(), needle.begin(),
                                needle.end(), equal);
    // An empty needle at the very end also yields end(), yet counts as found there.
    return it == text.end() && !needle.empty() ? std::string_view::npos
                                               : std::size_t(it - text.begin());
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    // Starting here leaves room for one match only, at the very end.
    return text.size() >= tail.size() &&
           FindNoCase(text, tail, text.size() - tail.size()) != std::string_view::npos;
}

bool StartsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && FindNoCase(text.substr(0, head.size()), head) == 0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace rw
