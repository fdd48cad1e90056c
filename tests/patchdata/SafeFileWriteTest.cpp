#include "patchdata/SafeFileWrite.h"

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace rw;
using namespace rw::test;

namespace {

// Set in a child process whose save is to die as it renames its file over the target.
bool killAtRename = false;

// Runs one save in a child process killed at the rename, as a power cut or SIGKILL
// would end it; true when the child did die there.
bool SaveKilledAtRename(const std::string& path, const std::vector<uint8_t>& bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        killAtRename = true;
        std::string error;
        WriteFileSafely(path, bytes, error);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

unsigned Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Every rename of this test program goes through here, so that a save can be stopped
// exactly at its last step.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (killAtRename) ::raise(SIGKILL);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

TEST(SafeFileWrite, CreatesAndReplacesKeepingPermissions) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{1, 2, 3}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{1, 2, 3}));

    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"set.syx"}));
}

TEST(SafeFileWrite, ReplacesTheFileALinkPointsTo) {
    TempFolder dir;
    const std::string real = dir.File("real.syx"), link = dir.File("link.syx");
    PutFile(real, {9, 9});
    std::filesystem::create_symlink(real, link);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(link, std::vector<uint8_t>{5}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), (std::vector<uint8_t>{5}));
}

TEST(SafeFileWrite, FailureLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    const std::vector<uint8_t> old(100, 7);
    PutFile(path, old);
    std::string error;
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileSafely(path, std::vector<uint8_t>(5000, 1), error));
    }
    EXPECT_NE(error.find("set.syx"), std::string::npos) << error;
    EXPECT_NE(error.find("large"), std::string::npos) << error; // "File too large"
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"set.syx"}));
}

TEST(SafeFileWrite, FailsWhereNoFileCanBeMade) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(WriteFileSafely(dir.File("missing/set.syx"), std::vector<uint8_t>{1}, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // A folder in the way of the target stays as it was.
    std::filesystem::create_directory(dir.File("folder.syx"));
    EXPECT_FALSE(WriteFileSafely(dir.File("folder.syx"), std::vector<uint8_t>{1}, error));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.syx")));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.syx"}));
}

TEST(SafeFileWrite, AReadOnlyFileIsRefusedAndKept) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    const std::vector<uint8_t> old(100, 7);
    PutFile(path, old);
    ::chmod(path.c_str(), 0444);
    WithoutPermissionOverride asAUser;
    if (CanWrite(path.c_str())) GTEST_SKIP() << "this process may write a file of mode 444";
    std::string error;
    EXPECT_FALSE(WriteFileSafely(path, std::vector<uint8_t>{1}, error));
    EXPECT_NE(error.find("set.syx\": Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Mode(path), 0444u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"set.syx"}));
}

TEST(SafeFileWrite, SavesKilledAtTheRenameLeaveOneFileThatTheNextSaveTakesOver) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    const std::vector<uint8_t> old(100, 7);
    PutFile(path, old);
    PutFile(dir.File(".set.syx.keep"), {1}); // the user's, though it looks like ours
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(SaveKilledAtRename(path, std::vector<uint8_t>(5000, 1)));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Sorted(dir.Names()),
              (std::vector<std::string>{".set.syx.keep", ".set.syx.save", "set.syx"}));

    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(Sorted(dir.Names()), (std::vector<std::string>{".set.syx.keep", "set.syx"}));
    EXPECT_EQ(ReadFile(dir.File(".set.syx.keep")), (std::vector<uint8_t>{1}));
}

TEST(SafeFileWrite, AFileOfTheWorkFilesNameThatTheProgramDidNotWriteIsKept) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    PutFile(dir.File(".set.syx.save"), {9, 9});
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(ReadFile(dir.File(".set.syx.save")), (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(Sorted(dir.Names()), (std::vector<std::string>{".set.syx.save", "set.syx"}));
}
