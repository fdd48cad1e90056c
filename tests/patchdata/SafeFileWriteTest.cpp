#include "patchdata/SafeFileWrite.h"

#include "FileSizeLimit.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace rw;
using namespace rw::test;

TEST(SafeFileWrite, CreatesAndReplacesKeepingPermissions) {
    TempFolder dir;
    const std::string path = dir.File("set.syx");
    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{1, 2, 3}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{1, 2, 3}));

    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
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
