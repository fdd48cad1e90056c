/*
 * Checks the texts made for a transfer's progress, clock and step, and the rules of a back and
 * forward history. The text tests compare single calls with fixed strings. The history test drives
 * one WebHistory from start to end, so its checks depend on the calls before them.
 */
#include "webcore/TransferText.h"
#include "webcore/WebHistory.h"

#include <gtest/gtest.h>

using namespace rw;

namespace {

TEST(TransferText, ProgressTexts) {
    EXPECT_EQ(ProgressText(16, 2048), "16 of 2,048 bytes");
    // 16 / 2048 is about 0.78 percent, which rounds to 1.
    EXPECT_EQ(ProgressPercent(ProgressFraction(16, 2048)), 1);
    EXPECT_EQ(ProgressText(1024, 0), "1,024 bytes");
    // A total of 0 gives -1 instead of a division by zero.
    EXPECT_EQ(ProgressFraction(1024, 0), -1.0);
    EXPECT_EQ(ProgressText(0, 0), "0 bytes");
    EXPECT_EQ(ProgressText(1234567890, 0), "1,234,567,890 bytes");
    EXPECT_EQ(ProgressText(999, 0), "999 bytes");
    // More than was announced passes 100.
    EXPECT_EQ(ProgressPercent(ProgressFraction(300, 200)), 150);
    EXPECT_EQ(ProgressPercent(0.005), 1);
    EXPECT_EQ(ProgressPercent(0.0049), 0);
}

TEST(TransferText, ClockTexts) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    // Milliseconds are cut, not rounded: 3,599,999 stays at 59m 59s. Hours run past 24 without
    // becoming days.
    for (const Case& c : {Case{0, "0h 0m 0s"}, Case{999, "0h 0m 0s"}, Case{185'000, "0h 3m 5s"},
                          Case{3'600'000, "1h 0m 0s"}, Case{25 * 3'600'000LL, "25h 0m 0s"},
                          Case{3'599'999, "0h 59m 59s"}})
        EXPECT_EQ(ClockText(c.ms), c.text) << c.ms;
}

TEST(TransferText, StepTexts) {
    EXPECT_EQ(StepText(StepResolving), "Finding website...");
    EXPECT_EQ(StepText(StepRedirect), "Redirecting");
    EXPECT_EQ(StepText(StepComplete), "Request complete");
    EXPECT_EQ(StepText(42), "");
}

TEST(WebHistory, BackAndForwardRules) {
    WebHistory h;
    EXPECT_FALSE(h.CanGoBack());
    EXPECT_FALSE(h.CanGoForward());
    h.Add(1, "A");
    EXPECT_FALSE(h.CanGoBack()); // the first page alone
    EXPECT_FALSE(h.CanGoForward());
    h.Add(1, "B");
    h.Add(1, "C");
    h.Add(1, "D");
    EXPECT_TRUE(h.CanGoBack());
    EXPECT_FALSE(h.CanGoForward());
    // Back twice, to B.
    ASSERT_EQ(h.Before(), "C");
    // The number is a step from the current entry: -1 goes back one place and leaves D ahead.
    h.Add(-1, "C");
    ASSERT_EQ(h.Before(), "B");
    h.Add(-1, "B");
    EXPECT_TRUE(h.CanGoForward());
    EXPECT_EQ(h.After(), "C");
    // A new page overwrites the next entry and keeps the ones beyond it.
    h.Add(1, "E");
    // Index 0 is an empty place before the first page, so A sits at 1.
    EXPECT_EQ(h.Entries(), (std::vector<std::string>{"", "A", "B", "E", "D"}));
    EXPECT_TRUE(h.CanGoForward());
    EXPECT_EQ(h.After(), "D");
    // A favourite first cuts what follows the current page.
    h.CutAfterCurrent();
    EXPECT_FALSE(h.CanGoForward());
    h.Add(1, "F");
    EXPECT_EQ(h.Entries(), (std::vector<std::string>{"", "A", "B", "E", "F"}));
}

} // namespace
