/*
 * Checks WrapText, which breaks a text into lines of at most a given number of characters and
 * joins them with CR LF, by comparing its result with the expected text of each row in one table.
 */
#include <gtest/gtest.h>

#include "TestPrint.h"
#include "shell/TextWrap.h"

using namespace rw;

TEST(TextWrap, Table) {
    struct Case {
        const char* name;
        const char* text;
        int width;
        // A line is cut at the last blank within the width, or at the width itself when there is
        // none. With width 4, "abcd efgh" has no blank in its first four characters, so "abcd"
        // goes out whole; the rest begins with the blank, which therefore ends an empty line.
        const char* shown;
    } cases[] = {
        {"empty text", "", 5, ""},
        {"no break needed", "abc de", 10, "abc de"},
        {"exactly the width", "abcde", 5, "abcde"},
        {"breaks at the last blank, which goes", "abc def ghi", 8, "abc def\r\nghi"},
        {"a tab breaks too", "abc\tdefgh", 6, "abc\r\ndefgh"},
        {"a long word is cut after W", "abcdefghij", 4, "abcd\r\nefgh\r\nij"},
        {"a blank at the first position gives an empty line", "abcd efgh", 4, "abcd\r\n\r\nefgh"},
        {"one character after the last line end", "abc\r\nd", 10, "abc\r\nd"},
        {"one final line end adds no line", "abc\r\n", 10, "abc"},
        {"two final line ends leave one empty line", "abc\r\n\r\n", 10, "abc\r\n"},
        {"a lone CR does not cut", "ab\rcd", 10, "ab\rcd"},
        {"a lone LF does not cut", "ab\ncd ef", 6, "ab\ncd\r\nef"},
        {"lines wrap one by one", "aa bb\r\ncc dd", 3, "aa\r\nbb\r\ncc\r\ndd"},
        {"width 0 still makes progress", "abc", 0, "a\r\nb\r\nc"},
        {"a negative width counts as one", "ab", -7, "a\r\nb"},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width), QString(c.shown)) << c.name;
}
