/*
 * Prepares addresses for requests and makes names from them or from page bytes for display. Names
 * go through DisplayText first, which settles on UTF-8, and are then examined by code point, so
 * that a check never sees half a character. DownloadName drops the characters that
 * IsHiddenCharacter picks out, while ShownName spells them out as codes.
 */
#include "webcore/WebAddress.h"

#include <span>

#include "patchdata/Cp1252.h"
#include "webcore/TextSearch.h"
#include "webcore/Uri.h"

namespace rw {

namespace {

constexpr std::size_t MaxNameBytes = 255;

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Strict check of the whole text; one bad sequence makes DisplayText read all of it as
// Windows-1252.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = uint8_t(s[i]);
        std::size_t extra = 0;
        char32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte, so a character cut off at the end
        // fails here before it is read.
        if (i + extra >= s.size()) return false;
        // The shift leaves the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        char32_t cp = c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto b = uint8_t(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // min refuses overlong forms: C0 AF decodes to 0x2F, which is below 0x80. Surrogates are
        // no characters of their own and are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Characters that could make a shown name look like another one or like a path.
bool IsUnsafeInName(char32_t c) {
    return IsHiddenCharacter(c) || c == '/' || c == '\\';
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains from is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

std::string CompleteAddress(std::string_view typed) {
    const std::string_view address = TrimBlanks(typed);
    for (std::string_view scheme : {"http:", "https:", "ftp:", "ftps:"})
        if (StartsWithNoCase(address, scheme)) return std::string(address);
    if (address.substr(0, 2) == "//") return "http:" + std::string(address);
    return "http://" + std::string(address);
}

bool IsFetchableScheme(std::string_view address) {
    const std::string scheme = SchemeOf(address);
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "ftps";
}

bool IsFileAddress(std::string_view address) {
    return EndsWithNoCase(address, ".syx") || EndsWithNoCase(address, ".zip");
}

std::string EncodeForTransfer(std::string_view address) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(address.size());
    for (const char ch : address) {
        // Unsigned, because a plain char may be negative for bytes above 0x7F and would then give
        // a negative index into Hex.
        const auto c = uint8_t(ch);
        const bool escape = c <= 0x20 || c >= 0x7F || ch == '"' || ch == '<' || ch == '>' ||
                            ch == '\\' || ch == '^' || ch == '`' || ch == '{' || ch == '|' ||
                            ch == '}';
        if (escape) {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string NameFromAddress(std::string_view address) {
    const std::size_t slash = address.rfind('/');
    const std::string_view tail =
        slash == std::string_view::npos ? address : address.substr(slash + 1);
    return ReplaceAll(std::string(tail), "%20", " ");
}

std::string DownloadName(std::string_view address) {
    // Only the path is used, so a "/" inside a query can't be taken for the last one:
    // "/a/b.syx?x=1/2" gives "b.syx".
    const std::string path = SplitUri(address).path;
    const std::string shown = DisplayText(NameFromAddress(path));
    std::string name;
    for (const char32_t c : Utf8ToCodePoints(shown)) {
        if (IsUnsafeInName(c)) continue;
        std::string one;
        AppendUtf8(one, c);
        // Stops before the character that would pass the limit, so none is split.
        if (name.size() + one.size() > MaxNameBytes) break;
        name += one;
    }
    // Trimmed after the filter, since a dropped character may have stood outside a blank; "." and
    // ".." would name folders.
    const std::string_view trimmed = TrimBlanks(name);
    if (trimmed.empty() || trimmed == "." || trimmed == "..") return "download";
    return std::string(trimmed);
}

// AddressFromFile, DownloadName and ShownName all rest on this set, so a change here alters all
// three. ShownName writes four hex digits, which is enough while no code here is above 0xFFFF.
bool IsHiddenCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x200B || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

std::string ShownName(std::string_view bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char32_t c : Utf8ToCodePoints(DisplayText(bytes))) {
        if (!IsHiddenCharacter(c)) {
            AppendUtf8(shown, c);
            continue;
        }
        shown += "[U+";
        for (int shift = 12; shift >= 0; shift -= 4) shown += Hex[(c >> shift) & 0xF];
        shown += ']';
    }
    return shown;
}

std::string DisplayText(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp1252ToUtf8(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace rw
