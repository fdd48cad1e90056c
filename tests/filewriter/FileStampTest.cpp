/*
 * Checks that a file's stamp shows whether the file at a name is still the one last read or
 * written. The first test takes a stamp, lets a case act on the path, then compares a second stamp
 * with the first. The second compares the stamp a save returns with one read from the name
 * afterwards. Each case gets a temporary folder of its own, so none meets another's files.
 */
#include "filewriter/FileStamp.h"
#include "filewriter/SafeFileWrite.h"

#include "StoppingCalls.h"
#include "WriterFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace rw;
using namespace rw::test;

namespace {

// Gives the file at path the modification time of the stamp.
void TimeOf(const std::string& path, const FileStamp& stamp) {
    // The access time is left alone. The nanosecond count is split for timespec: 1'500'000'000
    // becomes 1 s and 500'000'000 ns.
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {time_t(stamp.modifiedNs / 1'000'000'000), long(stamp.modifiedNs % 1'000'000'000)}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

TEST(FileStamp, AFileReplacedSinceItWasReadIsToldFromTheOneRead) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const FileStamp& known)> meanwhile;
        bool changed; // a save over it asks first
    };
    const Case cases[] = {
        {"untouched", [](const std::string&, const FileStamp&) {}, false},
        {"another file of the same size and time renamed over it (cp -p, rsync -t)",
         [](const std::string& path, const FileStamp& known) {
             // Both files are two bytes long and get one modification time, so neither size nor
             // time can tell them apart. The old file still exists while this one is made, so they
             // can't share an inode.
             const std::string other = path + ".new";
             PutFile(other, {3, 4});
             // Must follow the write, which sets a new time; the rename then keeps this one.
             TimeOf(other, known);
             std::filesystem::rename(other, path);
         },
         true},
        {"written to another size",
         [](const std::string& path, const FileStamp&) {
             // Three bytes against two: the size differs even if both writes fall within one tick
             // of the file clock.
             PutFile(path, {1, 2, 3});
         },
         true},
        {"removed",
         [](const std::string& path, const FileStamp&) { std::filesystem::remove(path); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string path = dir.File("set.syx");
        PutFile(path, {1, 2});
        const FileStamp known = ReadFileStamp(path);
        c.meanwhile(path, known);
        const FileStamp now = ReadFileStamp(path);
        EXPECT_EQ(ChangedSince(known, now), c.changed);
        EXPECT_EQ(now.exists, std::filesystem::exists(path));
    }
}

// Every way a save names its file hands back the stamp of the very file it wrote: the one
// at the name once it is done, and where another program renames its version over the
// name right after the save's rename, still the save's own, which that version is told
// from.
TEST(FileStamp, ASaveHandsBackTheStampOfTheFileItWrote) {
    struct Case {
        const char* what;
        // noLinks turns off rename flags and hard links together.
        bool there, secondName, noLinks, overtaken;
    };
    const Case cases[] = {
        {"a new file", false, false, false, false},
        {"a new file where no link can name it (made at its name)", false, false, true, false},
        {"a replace", true, false, false, false},
        {"a replace where no link or rename flag is taken", true, false, true, false},
        {"a write in place", true, true, false, false},
        {"a replace another program's rename follows at once", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        StateFolder state(dir.File("state"));
        const std::string path = dir.File("set.syx");
        // Equal lengths, so in the overtaken case size alone can't part the two versions; the
        // 50'000 bytes there before would show as a wrong size.
        const std::vector<uint8_t> ours = Content(70'000, 1), theirs = Content(70'000, 2);
        if (c.there) PutFile(path, Content(50'000, 3));
        // Renaming a new file over path would split the two names, hence the write in place.
        if (c.secondName) std::filesystem::create_hard_link(path, path + ".gig");
        StoppingCalls calls;
        calls.noRenameFlags = calls.noHardLinks = c.noLinks;
        if (c.overtaken)
            calls.afterReplacing = [&] {
                PutFile(path + ".theirs", theirs);
                std::filesystem::rename(path + ".theirs", path);
            };
        const SaveOutcome saved = SaveBytes(path, ours);
        ASSERT_TRUE(saved) << std::strerror(saved.error);
        const FileStamp now = ReadFileStamp(path);
        EXPECT_TRUE(saved.stamp.exists);
        EXPECT_EQ(saved.stamp.size, int64_t(ours.size()));
        // When overtaken, the name already holds the other program's file, so the save's stamp
        // must differ from it.
        EXPECT_EQ(ChangedSince(saved.stamp, now), c.overtaken);
        EXPECT_TRUE(ReadFile(path) == (c.overtaken ? theirs : ours));
    }
}
