#pragma once
// The page scan: a fetched page is not shown but searched for its title and its
// anchors, each made an entry of the file list (links to .syx and .zip files) or of
// the link list (other pages), with a display name and an absolute address. Plain text
// searching over the page's bytes; names stay bytes until they are shown.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// The link filters, as the settings and a favourite keep them in one number.
enum LinkFilterBits : int32_t {
    FilterImage = 1,  // drop page links from pictures (links without text)
    FilterOther = 2,  // drop page links to other hosts
    FilterStrong = 4, // drop page links that are not html pages
};

struct LinkFilters {
    bool image = false;
    bool other = false;
    bool strong = false;
    static LinkFilters FromBits(int32_t bits);
};

// Limits that keep a hostile page from costing more than a page is worth: the entries
// of each list, and the bytes of a name. An anchor is read whatever its size (each byte
// of the page belongs to one anchor at most), so a link is judged by its address.
inline constexpr std::size_t MaxListEntries = 5000;
inline constexpr std::size_t MaxNameBytes = 256;

struct ScannedLink {
    std::string name; // page bytes
    std::string url;  // absolute
    bool operator==(const ScannedLink&) const = default;
};

struct ScannedPage {
    std::string title;
    std::vector<ScannedLink> links;
    std::vector<ScannedLink> files;
    // The links of each kind past MaxListEntries, which the lists leave out.
    std::size_t linksLeftOut = 0;
    std::size_t filesLeftOut = 0;
};

enum class LinkKind {
    File,     // for the file list
    Page,     // for the link list
    Filtered, // a page link the picture or other-sites filter dropped
    None,     // no usable address, or a page link the non-html filter dropped
};

// Every NUL made a blank, every CR and LF removed, blanks trimmed at both ends.
std::string CleanText(std::string_view text);

// One anchor's text (what follows "<a" and its blank, up to "</a>") on the page at
// pageUrl (an absolute address).
LinkKind ParseLink(std::string_view anchorText, std::string_view pageUrl,
                   const LinkFilters& filters, ScannedLink& link);

// What the status line says of a scan whose lists were cut ("The lists show the first
// 5,000 links of each kind: 5,000 page links and 12 file links were left out"); empty
// when nothing was left out.
std::string LeftOutText(const ScannedPage& scanned);

ScannedPage ScanPage(std::string_view page, std::string_view pageUrl, const LinkFilters& filters);

} // namespace rw
