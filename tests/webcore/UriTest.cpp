/*
 * Checks how web addresses are resolved, completed, classified, encoded and turned into names for
 * display. Each test feeds literal strings to free functions and shares no state with the others,
 * so they can run in any order. Most cases sit in tables whose failure message prints the input.
 * Non-ASCII text is written as byte escapes, because the tests turn on exact bytes: the same
 * letter may arrive as UTF-8 or as a single Windows-1252 byte.
 */
#include "webcore/Uri.h"
#include "webcore/WebAddress.h"

#include <gtest/gtest.h>

using namespace rw;

namespace {

// The normal and abnormal examples of RFC 3986 section 5.4, and the cases the old
// join by the last "/" got wrong.
TEST(Uri, ResolvesReferences) {
    const char* base = "http://a/b/c/d;p?q";
    struct Case {
        const char* reference;
        const char* target;
    };
    // A relative path replaces what follows the last slash of the base path, so "g" lands in
    // /b/c/. Dot segments are then removed: "../../../g" climbs two levels to the root, and the
    // third ".." has nothing left to remove. Dots in a query are left alone, as "g?y/./x" shows.
    // An empty reference keeps the base's query, while "?y" replaces it.
    for (const Case& c : {Case{"g:h", "g:h"},
                          Case{"g", "http://a/b/c/g"},
                          Case{"./g", "http://a/b/c/g"},
                          Case{"g/", "http://a/b/c/g/"},
                          Case{"/g", "http://a/g"},
                          Case{"//g", "http://g"},
                          Case{"?y", "http://a/b/c/d;p?y"},
                          Case{"g?y", "http://a/b/c/g?y"},
                          Case{"#s", "http://a/b/c/d;p?q#s"},
                          Case{"g#s", "http://a/b/c/g#s"},
                          Case{";x", "http://a/b/c/;x"},
                          Case{"", "http://a/b/c/d;p?q"},
                          Case{".", "http://a/b/c/"},
                          Case{"./", "http://a/b/c/"},
                          Case{"..", "http://a/b/"},
                          Case{"../g", "http://a/b/g"},
                          Case{"../..", "http://a/"},
                          Case{"../../../g", "http://a/g"},
                          Case{"/./g", "http://a/g"},
                          Case{"/../g", "http://a/g"},
                          Case{"g.", "http://a/b/c/g."},
                          Case{"..g", "http://a/b/c/..g"},
                          Case{"./../g", "http://a/b/g"},
                          Case{"g/./h", "http://a/b/c/g/h"},
                          Case{"g/../h", "http://a/b/c/h"},
                          Case{"g;x=1/../y", "http://a/b/c/y"},
                          Case{"g?y/./x", "http://a/b/c/g?y/./x"},
                          Case{"HTTP://A/x", "http://A/x"}})
        EXPECT_EQ(ResolveUri(base, c.reference), c.target) << c.reference;
    EXPECT_EQ(ResolveUri("http://host", "patch.syx"), "http://host/patch.syx");
    // The slash in the query is not part of the path: the last path slash is the one after "a", so
    // "list" is what gets replaced.
    EXPECT_EQ(ResolveUri("https://host/a/list?d=x/y", "p.syx"), "https://host/a/p.syx");
    EXPECT_EQ(ResolveUri("https://host/a/b.htm", "/c.zip"), "https://host/c.zip");
    EXPECT_EQ(ResolveUri("ftp://host/pub/", "sets/x.zip"), "ftp://host/pub/sets/x.zip");
}

TEST(Uri, HostOfAnAddress) {
    struct Case {
        const char* address;
        const char* host;
    };
    // The host comes back in lower case, without user, password or port. The colons inside an IPv6
    // literal's brackets don't start a port, and a query ends the host even without a slash. An
    // address with no "//" part gives an empty string.
    for (const Case& c : {Case{"http://Host.Example/x", "host.example"},
                          Case{"ftp://user:pw@files.example:2121/pub", "files.example"},
                          Case{"http://[::1]:8080/", "[::1]"}, Case{"http://h?q=/x", "h"},
                          Case{"/no/host", ""}, Case{"mailto:x@y", ""}})
        EXPECT_EQ(HostOf(c.address), c.host) << c.address;
}

TEST(WebAddress, CompletesTypedAddresses) {
    struct Case {
        const char* typed;
        const char* completed;
    };
    for (const Case& c :
         {Case{"example.com", "http://example.com"}, Case{"//x.example/a", "http://x.example/a"},
          Case{"https://secure.example/p.htm", "https://secure.example/p.htm"},
          Case{"HTTPS://X", "HTTPS://X"}, Case{"http://plain.example", "http://plain.example"},
          Case{"ftp://files.example/pub/", "ftp://files.example/pub/"},
          Case{"  host.example/a.syx \r\n", "http://host.example/a.syx"},
          Case{"example.com/?u=http://x", "http://example.com/?u=http://x"}})
        EXPECT_EQ(CompleteAddress(c.typed), c.completed) << c.typed;
}

TEST(WebAddress, FilesPagesAndSchemes) {
    EXPECT_TRUE(IsFileAddress("http://h/SETS.ZIP"));
    EXPECT_TRUE(IsFileAddress("http://h/a.syx"));
    // The dot is needed, and the ending must be the last one, so "asyx" and "a.syx.htm" both fail.
    EXPECT_FALSE(IsFileAddress("http://h/asyx"));
    EXPECT_FALSE(IsFileAddress("http://h/a.syx.htm"));
    EXPECT_TRUE(IsFetchableScheme("HTTPS://h/"));
    EXPECT_TRUE(IsFetchableScheme("ftp://h/"));
    EXPECT_FALSE(IsFetchableScheme("file:///etc/passwd"));
    EXPECT_FALSE(IsFetchableScheme("javascript:x"));
}

TEST(WebAddress, EncodesForTheWire) {
    EXPECT_EQ(EncodeForTransfer("http://h/my set.syx"), "http://h/my%20set.syx");
    // An existing %20 is kept and not encoded again to %2520, and the query's own separators stay
    // as they are.
    EXPECT_EQ(EncodeForTransfer("http://h/a%20b.zip?x=1&y=\"2\""),
              "http://h/a%20b.zip?x=1&y=%222%22");
    // Bytes are encoded one by one with no change of character set: the lone E9 becomes %E9, not
    // %C3%A9.
    EXPECT_EQ(EncodeForTransfer("http://h/\xE9t\xC3\xA9"), "http://h/%E9t%C3%A9");
}

TEST(WebAddress, DownloadNamesAreDisplayOnly) {
    struct Case {
        const char* address;
        const char* name;
    };
    // The name is the last path segment, without the query. %20 is decoded, but %5C stays encoded,
    // so no backslash appears in the name. An empty or ".." segment falls back to "download",
    // direction marks are dropped and trailing spaces trimmed.
    for (const Case& c :
         {Case{"http://h/sets/a%20b.syx", "a b.syx"}, Case{"http://h/get?f=x/y.syx", "get"},
          Case{"http://h/d/..%5C..%5Cevil.syx", "..%5C..%5Cevil.syx"},
          Case{"http://h/", "download"}, Case{"http://h/d/..", "download"},
          Case{"http://h/r\xE9glage.syx", "r\xC3\xA9glage.syx"},
          Case{"http://h/\xE2\x80\xAEtxt.syx", "txt.syx"}, Case{"http://h/a%20%20", "a"}})
        EXPECT_EQ(DownloadName(c.address), c.name) << c.address;
    EXPECT_LE(DownloadName("http://h/" + std::string(600, 'n') + ".syx").size(), 255u);
}

// A list shows what a name holds: characters that reorder or hide text are shown by
// their code, so a name can't pass for another.
TEST(WebAddress, ShownNamesShowHiddenCharacters) {
    struct Case {
        const char* bytes;
        const char* shown;
    };
    // The second input is split into pieces because "b" and "c" are hex digits, which the escape
    // before them would otherwise take in. Ordinary Cyrillic, CJK and emoji pass through
    // unchanged.
    for (const Case& c :
         {Case{"\xE2\x80\xAEtxt.exe", "[U+202E]txt.exe"},
          Case{"a\xE2\x81\xA6"
               "b\xE2\x81\xA9"
               "c",
               "a[U+2066]b[U+2069]c"},
          Case{"x\xE2\x80\x8Fy\xE2\x80\x8B\xEF\xBB\xBFz", "x[U+200F]y[U+200B][U+FEFF]z"},
          Case{"tab\there\x81", "tab[U+0009]here[U+0081]"},
          Case{"\xD0\x93\xD0\xB8\xD1\x82 \xE6\x97\xA5 \xF0\x9F\x8E\xB8",
               "\xD0\x93\xD0\xB8\xD1\x82 \xE6\x97\xA5 \xF0\x9F\x8E\xB8"}})
        EXPECT_EQ(ShownName(c.bytes), c.shown) << c.bytes;
}

TEST(WebAddress, DisplayTextKeepsUtf8AndReadsOtherBytesAsWindows1252) {
    EXPECT_EQ(DisplayText("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(DisplayText("caf\xE9"), "caf\xC3\xA9");
    // Byte 80 alone is not valid UTF-8; in Windows-1252 it is the euro sign, U+20AC, which takes
    // three bytes in UTF-8.
    EXPECT_EQ(DisplayText("\x80"), "\xE2\x82\xAC");
}

} // namespace
