#include "filewriter/FileStamp.h"

#include "WriterFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace rw;
using namespace rw::test;

namespace {

// Gives the file at path the modification time of the stamp.
void TimeOf(const std::string& path, const FileStamp& stamp) {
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
             const std::string other = path + ".new";
             PutFile(other, {3, 4});
             TimeOf(other, known);
             std::filesystem::rename(other, path);
         },
         true},
        {"written to another size",
         [](const std::string& path, const FileStamp&) {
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
