#pragma once
// What the web window does with an address before and after a transfer: completes a
// typed one, tells a file from a page, makes it fit for a request, and names a download.

#include <string>
#include <string_view>

namespace rw {

// A leading http, https, ftp or ftps scheme is kept as typed; otherwise an address
// starting with "//" gets "http:" in front and any other "http://". Blanks around the
// address are dropped.
std::string CompleteAddress(std::string_view typed);

// The schemes a transfer may use.
bool IsFetchableScheme(std::string_view address);

// An address whose last four characters are ".syx" or ".zip" (any case) is a file to
// download, not a page to scan.
bool IsFileAddress(std::string_view address);

// Bytes that may not travel in an address (controls, blanks, non-ASCII and the few
// ASCII marks RFC 3986 excludes) written as %XX; everything else, "%" included, as is.
std::string EncodeForTransfer(std::string_view address);

// The name a download is shown under: the last segment of the address's path, "%20"
// read as a blank, decoded for display, without separators, control or direction
// characters, at most 255 bytes; "download" when nothing usable is left. Only ever a
// display name: nothing is written under it without the save dialog.
std::string DownloadName(std::string_view address);

// The text after the last "/" with every "%20" made a blank: how a list names a link
// that has no text of its own.
std::string NameFromAddress(std::string_view address);

// Controls and the characters that can't be seen or that reorder the text around
// them (direction marks, embeddings, overrides and isolates, zero-width blanks).
bool IsHiddenCharacter(char32_t c);

// A name from a page as a list shows it: DisplayText with each hidden character shown
// as its code ("[U+202E]"), so "exe.zyx" can't pass for "xyz.exe".
std::string ShownName(std::string_view bytes);

// Bytes from a page or a file as UTF-8 for display: kept when they are valid UTF-8,
// otherwise read as Windows-1252.
std::string DisplayText(std::string_view bytes);

} // namespace rw
