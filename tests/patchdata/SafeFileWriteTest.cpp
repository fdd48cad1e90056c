#include "patchdata/SafeFileWrite.h"

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "TwoUsers.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

using namespace rw;
using namespace rw::test;

namespace {

// Where a save run in a child process is ended, as a power cut or SIGKILL would end it:
// after each step of making its work file.
enum class Stop { None, AfterOpen, AfterLock, AfterTag, AfterWrite, AfterSync, AtRename };
constexpr Stop kStops[] = {Stop::AfterOpen,  Stop::AfterLock, Stop::AfterTag,
                           Stop::AfterWrite, Stop::AfterSync, Stop::AtRename};

const char* StopName(Stop stop) {
    switch (stop) {
    case Stop::AfterOpen:
        return "after the open";
    case Stop::AfterLock:
        return "after the lock";
    case Stop::AfterTag:
        return "after the tag";
    case Stop::AfterWrite:
        return "after the write";
    case Stop::AfterSync:
        return "after the sync";
    case Stop::AtRename:
        return "at the rename";
    case Stop::None:
        break;
    }
    return "nowhere";
}

Stop stopAt = Stop::None;
// The file a save is making: the first one it locks for writing.
int workFd = -1;
// Set to make this process's file system calls act as one that takes no extended
// attributes (a FAT stick, ramfs) would.
bool noTags = false;

void StopIf(Stop stop) {
    if (stopAt == stop) ::raise(SIGKILL);
}

bool OpenForWriting(int fd) {
    return (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
}

// Runs one save in a child process ended at stop; true when the child did die there.
bool SaveKilledAt(Stop stop, const std::string& path, const std::vector<uint8_t>& bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        stopAt = stop;
        workFd = -1;
        std::string error;
        WriteFileSafely(path, bytes, error);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool SaveKilledAtRename(const std::string& path, const std::vector<uint8_t>& bytes) {
    return SaveKilledAt(Stop::AtRename, path, bytes);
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

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += name + " ";
    return out;
}

} // namespace

// The calls of this test program that a save makes its work file with go through here,
// so that a save can be stopped at each step, and so that a file system without
// extended attributes can be played.
extern "C" int flock(int fd, int operation) noexcept {
    const bool work = workFd < 0 && OpenForWriting(fd) && (operation & LOCK_EX);
    if (work) {
        workFd = fd;
        StopIf(Stop::AfterOpen);
    }
    const int result = int(::syscall(SYS_flock, fd, operation));
    if (work) StopIf(Stop::AfterLock);
    return result;
}

extern "C" int fsetxattr(int fd, const char* name, const void* value, size_t size,
                         int flags) noexcept {
    int result = -1;
    if (noTags)
        errno = ENOTSUP;
    else
        result = int(::syscall(SYS_fsetxattr, fd, name, value, size, flags));
    if (fd == workFd) StopIf(Stop::AfterTag);
    return result;
}

extern "C" ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) noexcept {
    if (noTags) {
        errno = ENOTSUP;
        return -1;
    }
    return ::syscall(SYS_fgetxattr, fd, name, value, size);
}

extern "C" int fremovexattr(int fd, const char* name) noexcept {
    if (noTags) {
        errno = ENOTSUP;
        return -1;
    }
    return int(::syscall(SYS_fremovexattr, fd, name));
}

extern "C" int fsync(int fd) {
    if (fd == workFd) StopIf(Stop::AfterWrite);
    const int result = int(::syscall(SYS_fsync, fd));
    if (fd == workFd) StopIf(Stop::AfterSync);
    return result;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    StopIf(Stop::AtRename);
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

namespace {

// Where the kills happen: a file system as the program meets it.
enum class Ground {
    Tags,         // the test folder's own, with user extended attributes
    NoTagsPlayed, // the same, with every attribute call failing as on a FAT stick
    Ramfs,        // a ramfs mount: no user extended attributes at all
    HardLinked,   // with tags, the target having a second name: written in place
};

class KilledSaves : public ::testing::TestWithParam<Ground> {
  protected:
    void SetUp() override {
        folder = dir.File("ground");
        std::filesystem::create_directory(folder);
        if (GetParam() == Ground::Ramfs) {
            if (::mount("none", folder.c_str(), "ramfs", 0, nullptr) != 0)
                GTEST_SKIP() << "ramfs can't be mounted here (" << std::strerror(errno)
                             << "); the NoTagsPlayed case plays a file system without tags";
            mounted = true;
        }
        noTags = GetParam() == Ground::NoTagsPlayed;
    }
    void TearDown() override {
        noTags = false;
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
    std::string In(const std::string& name) const { return folder + "/" + name; }
    // The names in the folder that are neither the target, its second name nor the
    // user's own file.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name != "set.syx" && name != "other.syx" && name != ".set.syx.keep")
                out.push_back(name);
        }
        return out;
    }

    TempFolder dir;
    std::string folder;
    bool mounted = false;
};

} // namespace

TEST_P(KilledSaves, LeaveAtMostOneWorkFileAndTheTargetOldOrWholeNew) {
    const std::string path = In("set.syx");
    const std::vector<uint8_t> old(100, 7), killed(5000, 1), saved{4, 4};
    PutFile(path, old);
    if (GetParam() == Ground::HardLinked) std::filesystem::create_hard_link(path, In("other.syx"));
    PutFile(In(".set.syx.keep"), {1}); // the user's, though it looks like ours
    // What an earlier version's killed saves left under names of their own.
    const std::string earlier = In(".set.syx.0123456789ab");
    PutFile(earlier, killed);
    ::setxattr(earlier.c_str(), "user.rigwright.save", "set.syx", 7, 0);

    for (int round = 0; round < 2; ++round)
        for (Stop stop : kStops) {
            if (stop == Stop::AtRename && GetParam() == Ground::HardLinked) continue;
            ASSERT_TRUE(SaveKilledAt(stop, path, killed)) << StopName(stop);
            EXPECT_EQ(ReadFile(path), old) << StopName(stop);
            EXPECT_LE(WorkFiles().size(), 1u) << StopName(stop) << ": " << Joined(WorkFiles());
        }

    std::string error;
    ASSERT_TRUE(WriteFileSafely(path, saved, error)) << error;
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{}) << Joined(WorkFiles());
    EXPECT_EQ(ReadFile(In(".set.syx.keep")), (std::vector<uint8_t>{1}));
    if (GetParam() == Ground::HardLinked) {
        EXPECT_EQ(ReadFile(In("other.syx")), saved);
    }
}

INSTANTIATE_TEST_SUITE_P(SafeFileWrite, KilledSaves,
                         ::testing::Values(Ground::Tags, Ground::NoTagsPlayed, Ground::Ramfs,
                                           Ground::HardLinked),
                         [](const auto& info) {
                             switch (info.param) {
                             case Ground::Tags:
                                 return "WithTags";
                             case Ground::NoTagsPlayed:
                                 return "WithoutTagsPlayed";
                             case Ground::Ramfs:
                                 return "OnRamfs";
                             case Ground::HardLinked:
                                 return "HardLinkedInPlace";
                             }
                             return "";
                         });

TEST(SafeFileWrite, ASaveKeepsTheOwnerGroupAndModeOfAFileOfTheBand) {
    if (!CanSwitchUsers()) GTEST_SKIP() << "only root can play two users";
    struct Case {
        const char* what;
        uid_t owner;
        unsigned mode;
        bool bySaver; // else saved by root
    };
    const Case cases[] = {
        {"another user's, saved by a member of its group", OwnerUid, 0660, true},
        {"the saver's own, of a group other than the saver's first", SaverUid, 0640, true},
        {"another user's, saved by root", OwnerUid, 0604, false},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = MakeBandFolder(dir.File("")) + "/set.syx";
        PutFile(path, std::vector<uint8_t>(300, 7));
        ::lchown(path.c_str(), c.owner, BandGid);
        ::chmod(path.c_str(), c.mode);
        bool saved = false;
        std::string error;
        const std::vector<uint8_t> bytes{1, 2, 3};
        if (c.bySaver)
            AsSaver([&] { saved = WriteFileSafely(path, bytes, error); });
        else
            saved = WriteFileSafely(path, bytes, error);
        ASSERT_TRUE(saved) << c.what << ": " << error;
        EXPECT_EQ(ReadFile(path), bytes) << c.what;
        const FileIdentity now = IdentityOf(path);
        EXPECT_EQ(now.uid, c.owner) << c.what;
        EXPECT_EQ(now.gid, BandGid) << c.what;
        EXPECT_EQ(now.mode, c.mode) << c.what;
        if (c.owner == OwnerUid) {
            EXPECT_TRUE(OwnerMayWrite(path)) << c.what;
        }
        EXPECT_EQ(NamesIn(std::filesystem::path(path).parent_path()),
                  std::vector<std::string>{"set.syx"})
            << c.what;
    }
}

TEST(SafeFileWrite, LinksAreKeptAndWrittenThrough) {
    TempFolder dir;
    const std::vector<uint8_t> bytes{5, 5};
    std::string error;

    // A second name of the file sees what the save wrote.
    const std::string path = dir.File("set.syx"), other = dir.File("other.syx");
    PutFile(path, {9, 9, 9});
    std::filesystem::create_hard_link(path, other);
    const FileIdentity before = IdentityOf(path);
    ASSERT_TRUE(WriteFileSafely(path, bytes, error)) << error;
    EXPECT_EQ(ReadFile(other), bytes);
    EXPECT_EQ(IdentityOf(path).inode, before.inode);
    EXPECT_EQ(IdentityOf(path).links, 2u);

    // A link to a file not there yet makes that file; the link stays a link.
    struct Dangling {
        const char* what;
        std::string link;
        std::string to; // as the link holds it
        std::string made;
    };
    std::filesystem::create_directory(dir.File("sub"));
    const Dangling cases[] = {
        {"relative", dir.File("rel.syx"), "sub/new.syx", dir.File("sub/new.syx")},
        {"absolute", dir.File("abs.syx"), dir.File("abs-new.syx"), dir.File("abs-new.syx")},
        {"a link to a link", dir.File("twice.syx"), "rel.syx", dir.File("sub/new.syx")},
    };
    for (const Dangling& c : cases) {
        std::filesystem::create_symlink(c.to, c.link);
        ASSERT_TRUE(WriteFileSafely(c.link, bytes, error)) << c.what << ": " << error;
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.what;
        EXPECT_EQ(std::filesystem::read_symlink(c.link), c.to) << c.what;
        EXPECT_EQ(ReadFile(c.made), bytes) << c.what;
        std::filesystem::remove(c.made);
    }

    // Links in a ring lead nowhere: the save fails and they stay.
    std::filesystem::create_symlink("ring-b", dir.File("ring-a"));
    std::filesystem::create_symlink("ring-a", dir.File("ring-b"));
    EXPECT_FALSE(WriteFileSafely(dir.File("ring-a"), bytes, error));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("ring-a")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("ring-b")));
}

TEST(SafeFileWrite, AnInPlaceSaveThatFailsPutsTheOldBytesBack) {
    TempFolder dir;
    const std::string path = dir.File("set.syx"), other = dir.File("other.syx");
    const std::vector<uint8_t> old(100, 7);
    PutFile(path, old);
    std::filesystem::create_hard_link(path, other);
    std::string error;
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(WriteFileSafely(path, std::vector<uint8_t>(5000, 1), error));
    }
    EXPECT_NE(error.find("large"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(IdentityOf(path).links, 2u);
    EXPECT_EQ(Sorted(dir.Names()), (std::vector<std::string>{"other.syx", "set.syx"}));
}
