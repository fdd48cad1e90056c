/*
 * Checks the page scanner on strings, with no window or server. ParseLink judges one anchor's text
 * against the page's address and the filters, and says whether it is a file, a page, filtered out
 * or no link. ScanPage goes through a whole page and gives its title, page links and file links in
 * page order, with counts of what the caps left out, which LeftOutText puts into words. The link
 * rules are a table of cases for one test; the other tests cover whole pages and text cleaning.
 */
#include "webcore/PageScan.h"

#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using namespace rw;

namespace {

// The base for relative links: what follows the last "/" is replaced, so "x/set1.zip" lands at
// "/dir/x/set1.zip".
constexpr const char* Page = "http://host.example/dir/page.htm";

// The anchor runs past the tag's own ">" into the link's text. name and url are compared for File
// and Page alone and are left "" for the other kinds.
struct LinkCase {
    const char* what;
    std::string anchor; // the text between "<a " and "</a>"
    LinkFilters filters;
    LinkKind kind;
    const char* name;
    const char* url;
};

// googletest finds this through the type's namespace and prints the case's description in place of
// its raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.what;
}

class ParseLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ParseLinkTest, GivesKindNameAndAddress) {
    const LinkCase& c = GetParam();
    ScannedLink link;
    ASSERT_EQ(ParseLink(c.anchor, Page, c.filters, link), c.kind) << c.what;
    if (c.kind == LinkKind::File || c.kind == LinkKind::Page) {
        EXPECT_EQ(link.name, c.name) << c.what;
        EXPECT_EQ(link.url, c.url) << c.what;
    }
}

// The fields are, in order, image, other sites and strong, as these four show.
const LinkFilters None{};
const LinkFilters Strong{false, false, true};
const LinkFilters Image{true, false, false};
const LinkFilters Other{false, true, false};

// The image and other-sites filters give Filtered, while the strong filter's drop counts as None.
// File links pass the filters: "notes.syx" is listed with the three set. A link without text is
// named by its address's last part, so "pics/" gives an empty name. Hosts are compared without
// case and default port, so HOST.example:80 is the page's own site. The last argument names a case
// by its index, so a case put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Anchors, ParseLinkTest,
    ::testing::Values(
        LinkCase{"relative file with text", "href=patch.syx>GT-6 set", None, LinkKind::File,
                 "GT-6 set", "http://host.example/dir/patch.syx"},
        LinkCase{"site-rooted file without text", "href=\"/sets/a%20b.zip\">", None, LinkKind::File,
                 "a b.zip", "http://host.example/sets/a%20b.zip"},
        LinkCase{"text ZIP is replaced by the address's name", "href=x/set1.zip>ZIP", None,
                 LinkKind::File, "set1.zip", "http://host.example/dir/x/set1.zip"},
        LinkCase{"HREF in capitals", "HREF=\"a.htm\">A", None, LinkKind::Page, "A",
                 "http://host.example/dir/a.htm"},
        LinkCase{"single quotes quote too", "href='my page.htm'>P", None, LinkKind::Page, "P",
                 "http://host.example/dir/my page.htm"},
        LinkCase{"unquoted value ends at a blank", "href=a.htm title=\"x.syx\">T", None,
                 LinkKind::Page, "T", "http://host.example/dir/a.htm"},
        LinkCase{"blanks around =", "href = \"b.htm\" >B", None, LinkKind::Page, "B",
                 "http://host.example/dir/b.htm"},
        LinkCase{"tags stripped from the name", "href=c.htm><b><font size=2>Bold</font></b>", None,
                 LinkKind::Page, "Bold", "http://host.example/dir/c.htm"},
        LinkCase{"text after an unquoted value keeps its first tag's text",
                 "href=g.htm>Sets <b>new</b>", None, LinkKind::Page, "Sets new",
                 "http://host.example/dir/g.htm"},
        LinkCase{"a < without > stays in the name", "href=d.htm>less < more", None, LinkKind::Page,
                 "less < more", "http://host.example/dir/d.htm"},
        LinkCase{"lines and runs of blanks", "href=e.htm>\r\n  two\r\n   words  ", None,
                 LinkKind::Page, "two words", "http://host.example/dir/e.htm"},
        LinkCase{"picture link named after its address", "href=pics/><img src=p.gif>", None,
                 LinkKind::Page, "", "http://host.example/dir/pics/"},
        LinkCase{"absolute link kept", "href=http://other.example/x.htm>X", None, LinkKind::Page,
                 "X", "http://other.example/x.htm"},
        LinkCase{"dot segments resolved", "href=../up.htm>U", None, LinkKind::Page, "U",
                 "http://host.example/up.htm"},
        LinkCase{"strong filter drops a .txt page", "href=notes.txt>N", Strong, LinkKind::None, "",
                 ""},
        LinkCase{"strong filter keeps a folder", "href=sub/>S", Strong, LinkKind::Page, "S",
                 "http://host.example/dir/sub/"},
        LinkCase{"strong filter keeps html", "href=f.HTML>F", Strong, LinkKind::Page, "F",
                 "http://host.example/dir/f.HTML"},
        LinkCase{"no filter on file links", "href=notes.syx><img src=x>", LinkFilters{1, 1, 1},
                 LinkKind::File, "notes.syx", "http://host.example/dir/notes.syx"},
        LinkCase{"image filter drops a nameless page link", "href=g.htm><img src=g.gif>", Image,
                 LinkKind::Filtered, "", ""},
        LinkCase{"other-sites filter drops another host", "href=http://other.example/>O", Other,
                 LinkKind::Filtered, "", ""},
        LinkCase{"other-sites filter keeps a relative link", "href=h.htm>H", Other, LinkKind::Page,
                 "H", "http://host.example/dir/h.htm"},
        LinkCase{"other-sites filter keeps the same host written out",
                 "href=HTTP://HOST.example:80/i.htm>I", Other, LinkKind::Page, "I",
                 "http://HOST.example:80/i.htm"},
        LinkCase{"no href", "name=top>Top", None, LinkKind::None, "", ""},
        LinkCase{"empty href", "href=\"\">E", None, LinkKind::None, "", ""},
        LinkCase{"unclosed quote", "href=\"never closed.syx>N", None, LinkKind::None, "", ""},
        LinkCase{"unquoted value without >", "href=patch.syx", None, LinkKind::None, "", ""},
        LinkCase{"href without =", "href>x", None, LinkKind::None, "", ""},
        LinkCase{"script links are not followed", "href=\"javascript:go('a.htm')\">J", None,
                 LinkKind::None, "", ""},
        LinkCase{"mail links are not followed", "href=mailto:me@host.example>M", None,
                 LinkKind::None, "", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PageScan, SiteRootedLinkOnHttpsKeepsHttps) {
    ScannedLink link;
    ASSERT_EQ(ParseLink("href=/a.syx>A", "https://secure.example/p/q.htm", {}, link),
              LinkKind::File);
    EXPECT_EQ(link.url, "https://secure.example/a.syx");
}

TEST(PageScan, RelativeLinkOnABareHostJoinsTheRoot) {
    ScannedLink link;
    // The page's address has no "/" after the host, so one has to be put in; plain joining would
    // run the file name onto the host.
    ASSERT_EQ(ParseLink("href=patch.syx>P", "http://host.example", {}, link), LinkKind::File);
    EXPECT_EQ(link.url, "http://host.example/patch.syx");
    // A "/" in the page's query does not move the base.
    ASSERT_EQ(ParseLink("href=patch.syx>P", "http://host.example/d/list.php?dir=a/b", {}, link),
              LinkKind::File);
    // Cut at the last "/" of the whole address, the base would end in "list.php?dir=a/"; cut
    // before the "?", it ends in "/d/".
    EXPECT_EQ(link.url, "http://host.example/d/patch.syx");
}

TEST(PageScan, ListsTitleLinksAndFilesInPageOrder) {
    // abbr, address and area begin with "a" but are no anchors, while "<a" followed by a tab is
    // one. The link to one.htm comes twice and is listed twice.
    const std::string page = "<HTML><Head><TITLE>\r\n My  sets </TITLE></head><body>"
                             "<a href=one.htm>One</a> <abbr title=x>ab</abbr>"
                             "<A HREF=\"a.syx\">Set A</A><address>x</address>"
                             "<a\thref=one.htm>One again</a><area href=map.htm>"
                             "<a href=/b.zip></a></body></HTML>";
    const ScannedPage scanned = ScanPage(page, Page, {});
    // The title is trimmed and loses its line break, but keeps the two blanks inside it; a link's
    // name would have them joined into one.
    EXPECT_EQ(scanned.title, "My  sets");
    const std::vector<ScannedLink> links{{"One", "http://host.example/dir/one.htm"},
                                         {"One again", "http://host.example/dir/one.htm"}};
    const std::vector<ScannedLink> files{{"Set A", "http://host.example/dir/a.syx"},
                                         {"b.zip", "http://host.example/b.zip"}};
    EXPECT_EQ(scanned.links, links);
    EXPECT_EQ(scanned.files, files);
}

TEST(PageScan, TitleNeedsTheHeadAndAPlainTitleTag) {
    struct Case {
        const char* page;
        const char* title;
    };
    // Five pages lack one thing each: a head, a title tag without attributes, the closing tag, a
    // place inside the head, some text. The last shows that a blank before the title does no harm.
    for (const Case& c :
         {Case{"<title>No head</title>", ""}, Case{"<head><title lang=en>Attr</title></head>", ""},
          Case{"<head><title>Cut", ""}, Case{"<head></head><title>T</title>", ""},
          Case{"<head><title></title></head>", ""},
          Case{"<head> <title>Fine</title></head>", "Fine"}})
        EXPECT_EQ(ScanPage(c.page, Page, {}).title, c.title) << c.page;
}

TEST(PageScan, MalformedPagesEndTheScanOrSkipTheAnchor) {
    const std::string huge = "<a href=big.syx>" + std::string(40 * 1024, 'x') + "</a>";
    struct Case {
        std::string page;
        std::size_t files;
    };
    // An anchor without "</a>" or without href gives no file, hence the first three zeros. An
    // unclosed quote costs its own anchor and no more: b.syx is still found. A text of 40 KB hides
    // neither its link nor the next. The length 21 carries a zero byte into the last page, whose
    // file is still listed.
    for (const Case& c : {Case{"<a href=a.syx>A", 0}, Case{"<a", 0}, Case{"<a </a>", 0},
                          Case{"<a href=\"a.syx>A</a><a href=b.syx>B</a>", 1},
                          Case{huge + "<a href=ok.syx>ok</a>", 2},
                          Case{std::string("<a href=n\0l.syx>N</a>", 21), 1}}) {
        const ScannedPage scanned = ScanPage(c.page, Page, {});
        EXPECT_EQ(scanned.files.size(), c.files) << c.page.substr(0, 60);
    }
}

// Each list holds MaxListEntries at most, in page order, and the scan says how many of
// each kind it left out.
TEST(PageScan, ListsAreCappedAndSayHowManyWereLeftOut) {
    struct Case {
        std::size_t pages, files;
    };
    // With a cap of 5,000 the cases leave out 5,000 of both kinds, then no pages and 1 file, then
    // no pages and 10,000 files.
    for (const Case& c : {Case{10000, 10000}, Case{MaxListEntries, MaxListEntries + 1},
                          Case{3, MaxListEntries * 3}}) {
        std::string page;
        for (std::size_t i = 0; i < std::max(c.pages, c.files); ++i) {
            if (i < c.pages) page += "<a href=p" + std::to_string(i) + ".htm>P</a>";
            if (i < c.files) page += "<a href=f" + std::to_string(i) + ".syx>F</a>";
        }
        const ScannedPage scanned = ScanPage(page, Page, {});
        const std::size_t shownPages = std::min(c.pages, MaxListEntries);
        const std::size_t shownFiles = std::min(c.files, MaxListEntries);
        ASSERT_EQ(scanned.links.size(), shownPages) << c.pages;
        ASSERT_EQ(scanned.files.size(), shownFiles) << c.files;
        EXPECT_EQ(scanned.linksLeftOut, c.pages - shownPages);
        EXPECT_EQ(scanned.filesLeftOut, c.files - shownFiles);
        EXPECT_EQ(scanned.files.back().url,
                  "http://host.example/dir/f" + std::to_string(shownFiles - 1) + ".syx");
    }
    EXPECT_EQ(ScanPage("<a href=a.syx>a</a>", Page, {}).filesLeftOut, 0u);

    // The sentence skips a kind with nothing dropped and says "was" when a single link is all
    // there is to report; with nothing left out it is empty.
    ScannedPage cut;
    EXPECT_EQ(LeftOutText(cut), "");
    cut.linksLeftOut = 5000;
    cut.filesLeftOut = 1;
    EXPECT_EQ(LeftOutText(cut), "The lists show the first 5,000 links of each kind: 5,000 page "
                                "links and 1 file link were left out");
    cut.linksLeftOut = 0;
    EXPECT_EQ(LeftOutText(cut),
              "The lists show the first 5,000 links of each kind: 1 file link was left out");
}

// A link is judged by its address: one whose text is a 40 KB inline picture is listed,
// named by its text's words or, with none, by its address.
TEST(PageScan, ALinkWithALargeInlinePictureIsListed) {
    const std::string picture =
        "<img src=\"data:image/png;base64," + std::string(40 * 1024, 'Q') + "\">";
    // The first link has no words beside the picture and takes the last part of its address,
    // "big.syx"; the second has " Next". The third shows that the scan goes on after both
    // pictures.
    const ScannedPage scanned =
        ScanPage("<a href=\"sets/big.syx\">" + picture + "</a><a href=next.htm>" + picture +
                     " Next</a><a href=after.zip>After</a>",
                 Page, {});
    ASSERT_EQ(scanned.files.size(), 2u);
    EXPECT_EQ(scanned.files[0], (ScannedLink{"big.syx", "http://host.example/dir/sets/big.syx"}));
    EXPECT_EQ(scanned.files[1].name, "After");
    ASSERT_EQ(scanned.links.size(), 1u);
    EXPECT_EQ(scanned.links[0], (ScannedLink{"Next", "http://host.example/dir/next.htm"}));
}

TEST(PageScan, CleanText) {
    // The length is given because the text holds a zero byte, which would otherwise end it after
    // the "a". That byte becomes a blank, the line break is dropped and the ends are trimmed, so
    // 10 bytes come down to 4.
    EXPECT_EQ(CleanText(std::string("  a\0b\r\nc  ", 10)), "a bc");
    EXPECT_EQ(CleanText("   "), "");
}

} // namespace
