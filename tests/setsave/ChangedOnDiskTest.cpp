// The rule before a save over a window's own file, without any window: a file another
// program rewrote, touched, removed, grew or put a link at since the window read it is
// written over only when the user says so, and the question names what happened.

#include "setsave/ChangedOnDisk.h"

#include "patchdata/DocumentFile.h"

#include "../patchdata/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

using A = ChangedFileAnswer;

// Each case stamps a fresh three-byte file, lets a lambda play the other program, then calls
// MayWriteOver with the old stamp. The callback records its arguments and gives the scripted
// answer, so a case checks whether a question came, what it said, and how the answer became the
// return value and saveAs.
TEST(ChangedOnDisk, AFileChangedSinceItWasReadIsWrittenOverOnlyAsTheUserAnswers) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    const std::string other = dir.File("other.syx");
    // One byte past the limit for a set, the smallest size that must be reported as grown.
    const uint64_t huge = LargestBytes(DocumentKind::Set) + 1;
    // Four bytes instead of three: the size differs even if both writes get the same modification
    // time.
    const auto rewrite = [&] { PutFile(path, {1, 2, 3, 4}); };
    const auto touch = [&] {
        // Only the modification time moves, 100 seconds ahead; size and content stay, so the time
        // alone must raise the question.
        const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 100, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), later, 0);
    };
    const auto remove = [&] { std::filesystem::remove(path); };
    // The file has to go first, because create_symlink fails on a name that exists.
    const auto link = [&] {
        PutFile(other, {9});
        std::filesystem::remove(path);
        std::filesystem::create_symlink(other, path);
    };
    const auto grow = [&] { ASSERT_EQ(::truncate(path.c_str(), off_t(huge)), 0); };
    struct Case {
        const char* what;
        std::function<void()> meanwhile; // what another program does to the file
        A answer;
        bool asked, gone;
        uint64_t grownTo;
        bool leadsElsewhere, goesOn, saveAs;
    };
    const Case cases[] = {
        {"untouched", [] {}, A::Cancel, false, false, 0, false, true, false},
        {"rewritten, Cancel", rewrite, A::Cancel, true, false, 0, false, false, false},
        {"rewritten, Save Anyway", rewrite, A::SaveAnyway, true, false, 0, false, true, false},
        {"rewritten, Save As", rewrite, A::SaveAs, true, false, 0, false, true, true},
        {"touched, Cancel", touch, A::Cancel, true, false, 0, false, false, false},
        {"deleted, Save Anyway", remove, A::SaveAnyway, true, true, 0, false, true, false},
        {"a link to another file", link, A::Cancel, true, false, 0, true, false, false},
        {"grown past what is read", grow, A::Cancel, true, false, huge, false, false, false},
    };
    for (const Case& c : cases) {
        // Removes the link itself after the link case; otherwise PutFile could write through it
        // into the other file. A missing path, as after the deleted case, is no error here.
        std::filesystem::remove(path);
        PutFile(path, {1, 2, 3});
        const FileStamp known = ReadFileStamp(path);
        c.meanwhile();
        struct Asked {
            std::string path, leadsTo;
            bool gone;
            uint64_t grownTo;
        };
        std::vector<Asked> asked;
        bool saveAs = false;
        const bool goesOn = MayWriteOver(
            path, known, saveAs,
            [&](const std::string& at, bool gone, uint64_t grownTo, const std::string& leadsTo) {
                asked.push_back({at, leadsTo, gone, grownTo});
                return c.answer;
            });
        EXPECT_EQ(goesOn, c.goesOn) << c.what;
        EXPECT_EQ(saveAs, c.saveAs) << c.what;
        // Stops the test here on a wrong count, since the lines below index asked[0].
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u) << c.what;
        if (!c.asked) continue;
        EXPECT_EQ(asked[0].path, path) << c.what;
        EXPECT_EQ(asked[0].gone, c.gone) << c.what;
        EXPECT_EQ(asked[0].grownTo, c.grownTo) << c.what;
        EXPECT_EQ(asked[0].leadsTo, c.leadsElsewhere ? other : std::string()) << c.what;
    }
}

// An empty stamp lets the save go on at once. The callback would answer Cancel, so a question
// asked by mistake shows in the return value as well as in the count.
TEST(ChangedOnDisk, WithoutAKnownStampThereIsNothingToCompare) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    PutFile(path, {1});
    bool saveAs = false;
    int asked = 0;
    EXPECT_TRUE(
        MayWriteOver(path, {}, saveAs, [&](const std::string&, bool, uint64_t, const std::string&) {
            ++asked;
            return A::Cancel;
        }));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(saveAs);
}

} // namespace
