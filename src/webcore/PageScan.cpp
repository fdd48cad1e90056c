/*
 * Turns a page's HTML into a title and two lists, links and files, by searching the text for tags
 * rather than building a document tree. ScanPage goes from anchor to anchor and hands each one's
 * text to ParseLink, which resolves the address, makes a readable name and decides which list, if
 * either, the link belongs to. LeftOutText then words the counts of what exceeded the lists' cap.
 * Nothing is kept between calls.
 */
#include "webcore/PageScan.h"

#include "patchdata/DigitGroups.h"
#include "webcore/TextSearch.h"
#include "webcore/Uri.h"
#include "webcore/WebAddress.h"

namespace rw {

namespace {

constexpr auto npos = std::string_view::npos;

// CR made a blank, LF removed, each run of tabs and each run of blanks made one.
std::string Tidy(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') continue;
        // Done before the test for runs, so a CR, LF and blank in a row come out as one blank. A
        // tab next to a blank is kept, as only equal neighbours merge.
        if (c == '\r') c = ' ';
        if ((c == ' ' || c == '\t') && !out.empty() && out.back() == c) continue;
        out += c;
    }
    return out;
}

// The text with every "<...>" taken out; a "<" with no ">" after it stays, with all
// that follows it.
std::string StripTags(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('<', pos);
        if (open == npos) break;
        const std::size_t close = text.find('>', open + 1);
        if (close == npos) break;
        out.append(text.substr(pos, open - pos));
        pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
}

// At most MaxNameBytes, cut before a character rather than inside one.
std::string CapName(std::string name) {
    if (name.size() <= MaxNameBytes) return name;
    // In UTF-8 the bytes after a character's first have 10 as their top bits. Stepping back over
    // them puts the cut at a character's start, so one that straddles the limit is dropped whole.
    std::size_t cut = MaxNameBytes;
    while (cut > 0 && (uint8_t(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
    return name;
}

// The href value and where the rest of the anchor begins; false when the anchor gives
// no value with an end. textFollows: the value ended the tag, so the rest is the text.
bool HrefValue(std::string_view anchor, std::string& value, std::size_t& rest, bool& textFollows) {
    const std::size_t href = FindNoCase(anchor, "href");
    if (href == npos) return false;
    const std::size_t equals = anchor.find('=', href + 4);
    if (equals == npos) return false;
    std::size_t start = equals + 1;
    while (start < anchor.size() && (anchor[start] == ' ' || anchor[start] == '\t')) ++start;
    if (start >= anchor.size()) return false;
    const char first = anchor[start];
    // A quoted value runs to the same quote mark, so it may hold blanks and the other kind of
    // quote. The tag is still open after it, which textFollows = false tells ParseLink.
    if (first == '"' || first == '\'') {
        const std::size_t close = anchor.find(first, start + 1);
        if (close == npos) return false;
        value = anchor.substr(start + 1, close - start - 1);
        rest = close + 1;
        textFollows = false;
        return true;
    }
    const std::size_t gt = anchor.find('>', start);
    if (gt == npos) return false;
    const std::size_t blank = anchor.find_first_of(" \t", start);
    // An unquoted value ends at the first blank, tab or closing bracket. Only a bracket ends the
    // tag as well; after a blank more attributes may follow.
    const std::size_t end = blank != npos && blank < gt ? blank : gt;
    value = anchor.substr(start, end - start);
    rest = end + 1;
    textFollows = end == gt;
    return true;
}

// Goes by the address's ending alone: "a/", "a.htm" and "a.HTML" pass, while "a.htm?x=1" does not.
bool IsHtmlPageAddress(std::string_view url) {
    return (!url.empty() && url.back() == '/') || EndsWithNoCase(url, "htm") ||
           EndsWithNoCase(url, "html");
}

// Empty unless both the head and the title within it are opened and closed. The 7 is the length of
// the opening title tag.
std::string Title(std::string_view page) {
    const std::size_t head = FindNoCase(page, "<head>");
    if (head == npos) return {};
    const std::size_t headEnd = FindNoCase(page, "</head>", head);
    if (headEnd == npos) return {};
    const std::string_view headText = page.substr(head, headEnd - head);
    const std::size_t title = FindNoCase(headText, "<title>", 1);
    if (title == npos) return {};
    const std::size_t titleEnd = FindNoCase(headText, "</title>", title + 7);
    if (titleEnd == npos) return {};
    return CapName(CleanText(headText.substr(title + 7, titleEnd - title - 7)));
}

} // namespace

// The values are given by position, so their order has to follow the members of LinkFilters.
LinkFilters LinkFilters::FromBits(int32_t bits) {
    return {(bits & FilterImage) != 0, (bits & FilterOther) != 0, (bits & FilterStrong) != 0};
}

// Trims blanks only at the ends, after NULs have become blanks, so NULs there go too. Text of
// nothing but these comes back empty, which ParseLink takes as no address or no name.
std::string CleanText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        out += c == '\0' ? ' ' : c;
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

// The link may be partly filled even when the result is None or Filtered, so the caller should use
// it only for File and Page.
LinkKind ParseLink(std::string_view anchorText, std::string_view pageUrl,
                   const LinkFilters& filters, ScannedLink& link) {
    const std::string anchor = Tidy(anchorText);
    std::string value;
    std::size_t restAt = 0;
    bool textFollows = false;
    if (!HrefValue(anchor, value, restAt, textFollows)) return LinkKind::None;
    const std::string href = CleanText(value);
    if (href.empty()) return LinkKind::None;
    // Resolved before the scheme is tested, since a relative address has none until it takes the
    // page's.
    link.url = ResolveUri(pageUrl, href);
    if (!IsFetchableScheme(link.url)) return LinkKind::None;

    const std::string_view rest = std::string_view(anchor).substr(std::min(restAt, anchor.size()));
    // Unless the value ended the tag, what comes before the next closing bracket is further
    // attributes and not part of the name.
    const std::size_t gt = textFollows ? npos : rest.find('>');
    link.name = CapName(CleanText(StripTags(gt == npos ? rest : rest.substr(gt + 1))));

    // The length test keeps the subtraction from wrapping round on an address shorter than three
    // characters.
    const std::string tail = AsciiLower(
        std::string_view(link.url).substr(link.url.size() >= 3 ? link.url.size() - 3 : 0));
    // Files are settled before the filters are looked at, so no filter hides a .syx or .zip link.
    if (tail == "syx" || tail == "zip") {
        const std::string lowerName = AsciiLower(link.name);
        // A text that is missing or names only the file type tells the user nothing, so the
        // address supplies the name.
        if (link.name.empty() || lowerName == "syx" || lowerName == "zip") link.name = link.url;
        link.name = CapName(NameFromAddress(link.name));
        return LinkKind::File;
    }
    if (filters.strong && !IsHtmlPageAddress(link.url)) return LinkKind::None;
    // No text is left when, for example, the anchor holds just an image, whose tag StripTags has
    // removed.
    if (link.name.empty()) {
        if (filters.image) return LinkKind::Filtered;
        link.name = CapName(NameFromAddress(link.url));
        return LinkKind::Page;
    }
    if (filters.other && HostOf(link.url) != HostOf(pageUrl)) return LinkKind::Filtered;
    return LinkKind::Page;
}

// One page link left out gives "1 page link was left out"; three and one file give "3 page links
// and 1 file link were left out". Empty when nothing was dropped, which lets ParsePage leave the
// status line alone.
std::string LeftOutText(const ScannedPage& scanned) {
    const auto count = [](std::size_t n, const char* kind) {
        return GroupedDigits(n) + " " + kind + (n == 1 ? " link" : " links");
    };
    std::string leftOut;
    if (scanned.linksLeftOut > 0) leftOut = count(scanned.linksLeftOut, "page");
    if (scanned.filesLeftOut > 0)
        leftOut += (leftOut.empty() ? "" : " and ") + count(scanned.filesLeftOut, "file");
    if (leftOut.empty()) return {};
    const bool one = scanned.linksLeftOut + scanned.filesLeftOut == 1;
    return "The lists show the first " + GroupedDigits(MaxListEntries) +
           " links of each kind: " + leftOut + (one ? " was" : " were") + " left out";
}

ScannedPage ScanPage(std::string_view page, std::string_view pageUrl, const LinkFilters& filters) {
    ScannedPage scanned;
    scanned.title = Title(page);
    std::size_t from = 0;
    for (;;) {
        std::size_t open = FindNoCase(page, "<a", from);
        // Only the anchor tag itself: "<a" followed by a blank, not abbr, area and the like.
        while (open != npos && (open + 2 >= page.size() || !IsBlank(page[open + 2])))
            open = FindNoCase(page, "<a", open + 2);
        if (open == npos) break;
        const std::size_t close = FindNoCase(page, "</a>", open + 3);
        // An anchor that is never closed ends the scan; the links found before it are kept.
        if (close == npos) break;
        from = close;
        const std::string_view anchor = page.substr(open + 3, close - open - 3);
        ScannedLink link;
        switch (ParseLink(anchor, pageUrl, filters, link)) {
        case LinkKind::File:
            // A full list doesn't stop the scan, so the left-out counts cover the rest of the
            // page.
            if (scanned.files.size() < MaxListEntries)
                scanned.files.push_back(std::move(link));
            else
                ++scanned.filesLeftOut;
            break;
        case LinkKind::Page:
            if (scanned.links.size() < MaxListEntries)
                scanned.links.push_back(std::move(link));
            else
                ++scanned.linksLeftOut;
            break;
        default:
            break;
        }
    }
    return scanned;
}

} // namespace rw
