#include "patchdata/SafeFileWrite.h"
#include "patchdata/KeptCopies.h"
#include "patchdata/SaveRecord.h"

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "TwoUsers.h"
#include "WithoutPermissionOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

using namespace rw;
using namespace rw::test;

namespace {

// Where a save run in a child process is ended, as a power cut or SIGKILL would end it:
// after each step of making its work file, and on the in-place road at each step of
// writing over the target.
enum class Stop {
    None,
    AfterOpen,
    AfterLock,
    AfterTag,
    AfterWrite,
    AfterSync,
    AtRename,
    BackupWritten, // the old content kept, the target not yet written
    AfterFirstWrite,
    AfterMiddleWrite,
    AtTruncate,
    AfterTruncate,
};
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
    case Stop::BackupWritten:
        return "with the old content kept";
    case Stop::AfterFirstWrite:
        return "after the first write over the file";
    case Stop::AfterMiddleWrite:
        return "after a middle write over the file";
    case Stop::AtTruncate:
        return "at the truncate";
    case Stop::AfterTruncate:
        return "after the truncate";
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
// The file a save writes in place, by its inode: its writes are taken in chunks of at
// most 64 KiB (as a system may), counted, and after failFrom of them refused as a full
// disk would.
ino_t targetInode = 0;
int targetWrites = 0;
int failFrom = 0;

void StopIf(Stop stop) {
    if (stopAt == stop) ::raise(SIGKILL);
}

bool IsTarget(int fd) {
    struct stat st {};
    return targetInode != 0 && ::syscall(SYS_fstat, fd, &st) == 0 && st.st_ino == targetInode;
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
        targetWrites = 0;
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

std::vector<std::string> NamesOrNone(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec) ? NamesIn(folder) : std::vector<std::string>{};
}

// The program's state folder, where saves keep their record and old content that has
// no room beside its file, while this lives.
class StateFolder {
  public:
    explicit StateFolder(std::string path) : path_(std::move(path)) {
        ::mkdir(path_.c_str(), 0700);
        SetSaveStateFolder(path_);
    }
    ~StateFolder() { SetSaveStateFolder(""); }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;
    // Whatever saves left there: old content kept, and entries of the record.
    std::vector<std::string> Left() const {
        std::vector<std::string> out = NamesOrNone(path_ + "/kept");
        for (const std::string& e : NamesOrNone(path_ + "/records")) out.push_back("record " + e);
        return out;
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A pattern that tells every 64 KiB chunk of one content from another's.
std::vector<uint8_t> Content(std::size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = uint8_t(seed + i / 251 + i);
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

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    if (!IsTarget(fd)) return ::syscall(SYS_write, fd, bytes, size);
    const int n = ++targetWrites;
    if (n == 1) StopIf(Stop::BackupWritten);
    if (failFrom > 0 && n >= failFrom) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t result = ::syscall(SYS_write, fd, bytes, std::min<size_t>(size, 64 * 1024));
    if (n == 1) StopIf(Stop::AfterFirstWrite);
    if (n == 3) StopIf(Stop::AfterMiddleWrite);
    return result;
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
    const bool target = IsTarget(fd);
    if (target) StopIf(Stop::AtTruncate);
    const int result = int(::syscall(SYS_ftruncate, fd, length));
    if (target) StopIf(Stop::AfterTruncate);
    return result;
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
    Unwritable,   // a folder the saver may not write: written in place, the old content
                  // kept in the state folder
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
        asAUser.reset();
        ::chmod(folder.c_str(), 0755);
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
    bool Tags() const { return GetParam() != Ground::NoTagsPlayed && GetParam() != Ground::Ramfs; }
    // Takes from this process the right to write the folder, as a user lacks it.
    void LockFolder() {
        ::chmod(folder.c_str(), 0555);
        asAUser = std::make_unique<WithoutPermissionOverride>();
    }
    std::string In(const std::string& name) const { return folder + "/" + name; }
    // The names in the folder that are neither the target, its second name nor the
    // user's own file, and the old content kept in the state folder.
    std::vector<std::string> WorkFiles() const {
        std::vector<std::string> out = NamesOrNone(state.Path() + "/kept");
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name != "set.syx" && name != "other.syx" && name != ".set.syx.keep")
                out.push_back(name);
        }
        return out;
    }

    TempFolder dir;
    StateFolder state{dir.File("state")};
    std::string folder;
    bool mounted = false;
    std::unique_ptr<WithoutPermissionOverride> asAUser;
};

} // namespace

TEST_P(KilledSaves, LeaveAtMostOneWorkFileAndTheTargetOldOrWholeNew) {
    const std::string path = In("set.syx");
    const std::vector<uint8_t> old(100, 7), killed(5000, 1), saved{4, 4};
    PutFile(path, old);
    if (GetParam() == Ground::HardLinked) std::filesystem::create_hard_link(path, In("other.syx"));
    PutFile(In(".set.syx.keep"), {1}); // the user's, though it looks like ours
    if (GetParam() == Ground::Unwritable) LockFolder();
    if (Tags() && GetParam() != Ground::Unwritable) {
        // What an earlier version's killed saves left under names of their own.
        const std::string earlier = In(".set.syx.0123456789ab");
        PutFile(earlier, killed);
        ::setxattr(earlier.c_str(), "user.rigwright.save", "set.syx", 7, 0);
    }

    for (int round = 0; round < 2; ++round)
        for (Stop stop : kStops) {
            const bool inPlace =
                GetParam() == Ground::HardLinked || GetParam() == Ground::Unwritable;
            if (stop == Stop::AtRename && inPlace) continue;
            // Where nothing is tagged (no tags, or old content in the state folder), the
            // record marks the file.
            if (stop == Stop::AfterTag && (!Tags() || GetParam() == Ground::Unwritable)) continue;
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
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

INSTANTIATE_TEST_SUITE_P(SafeFileWrite, KilledSaves,
                         ::testing::Values(Ground::Tags, Ground::NoTagsPlayed, Ground::Ramfs,
                                           Ground::HardLinked, Ground::Unwritable),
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
                             case Ground::Unwritable:
                                 return "InAFolderTheSaverMayNotWrite";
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

namespace {

// Where the in-place road keeps the old content while the new goes over the file.
enum class Road {
    Beside,            // a second hard link: the old content beside the file, tagged
    BesideWithoutTags, // the same where files take no tags: the record marks it
    InTheStateFolder,  // a folder the saver may not write: the old content in the state folder
};

class InPlaceKills : public ::testing::TestWithParam<Road> {
  protected:
    void SetUp() override {
        folder = dir.File("ground");
        std::filesystem::create_directory(folder);
        path = folder + "/set.syx";
        PutFile(path, old);
        targetInode = IdentityOf(path).inode;
        if (GetParam() == Road::InTheStateFolder) {
            ::chmod(path.c_str(), 0666);
            ::chmod(folder.c_str(), 0555);
            asAUser = std::make_unique<WithoutPermissionOverride>();
            const std::string probe = folder + "/probe";
            const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                ::unlink(probe.c_str());
                GTEST_SKIP() << "this process may write a folder of mode 555";
            }
        } else {
            std::filesystem::create_hard_link(path, folder + "/other.syx");
        }
        noTags = GetParam() == Road::BesideWithoutTags;
    }
    void TearDown() override {
        noTags = false;
        targetInode = 0;
        asAUser.reset();
        ::chmod(folder.c_str(), 0755);
    }
    // Whether the old content is whole in a copy that an open of the file tells of.
    ::testing::AssertionResult OldContentToldOf() const {
        const std::vector<KeptCopy> copies = OldContentKeptFor(path);
        if (copies.size() != 1)
            return ::testing::AssertionFailure() << copies.size() << " copies told of";
        if (ReadFile(copies[0].path) != old)
            return ::testing::AssertionFailure() << copies[0].path << " does not hold it whole";
        return ::testing::AssertionSuccess();
    }
    // The names in the file's folder other than the file's own two.
    std::vector<std::string> Others() const {
        std::vector<std::string> out;
        for (const std::string& name : NamesIn(folder))
            if (name != "set.syx" && name != "other.syx") out.push_back(name);
        return out;
    }

    const std::vector<uint8_t> old = Content(400'000, 1);
    TempFolder dir;
    StateFolder state{dir.File("state")};
    std::string folder, path;
    std::unique_ptr<WithoutPermissionOverride> asAUser;
};

} // namespace

TEST_P(InPlaceKills, LeaveTheOldContentWholeWhereAnOpenTellsOfItUntilASaveCompletes) {
    // Five writes of 64 KiB at most, over a file longer than the new content.
    const std::vector<uint8_t> first = Content(300'000, 2), second = Content(300'000, 3),
                               saved = Content(200'000, 4);
    for (Stop stop : {Stop::BackupWritten, Stop::AfterFirstWrite, Stop::AfterMiddleWrite,
                      Stop::AtTruncate, Stop::AfterTruncate}) {
        SCOPED_TRACE(StopName(stop));
        PutFile(path, old);
        ASSERT_TRUE(SaveKilledAt(stop, path, first));
        EXPECT_TRUE(OldContentToldOf()) << "after the kill";
        // The next save is of the file as it was opened, and is killed part-way too.
        ASSERT_TRUE(SaveKilledAt(Stop::AfterMiddleWrite, path, second));
        EXPECT_TRUE(OldContentToldOf()) << "after a second save killed part-way";

        std::string error;
        ASSERT_TRUE(WriteFileSafely(path, saved, error)) << error;
        EXPECT_EQ(ReadFile(path), saved);
        EXPECT_EQ(OldContentKeptFor(path).size(), 0u);
        EXPECT_EQ(Others(), std::vector<std::string>{}) << Joined(Others());
        EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
        EXPECT_EQ(IdentityOf(path).inode, targetInode) << "the same file";
    }
}

INSTANTIATE_TEST_SUITE_P(SafeFileWrite, InPlaceKills,
                         ::testing::Values(Road::Beside, Road::BesideWithoutTags,
                                           Road::InTheStateFolder),
                         [](const auto& info) {
                             switch (info.param) {
                             case Road::Beside:
                                 return "Beside";
                             case Road::BesideWithoutTags:
                                 return "BesideWithoutTags";
                             case Road::InTheStateFolder:
                                 return "InTheStateFolder";
                             }
                             return "";
                         });

TEST(SafeFileWrite, OldContentNamedByAFailedInPlaceSaveStaysUntilASaveCompletes) {
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string path = dir.File("set.syx");
    const std::vector<uint8_t> old = Content(200'000, 1), torn = Content(300'000, 2);
    PutFile(path, old);
    std::filesystem::create_hard_link(path, dir.File("other.syx"));
    targetInode = IdentityOf(path).inode;
    // The disk fills after the first chunk of the new content: the old one can't be
    // put back either.
    failFrom = 2;
    std::string error;
    for (int save = 0; save < 2; ++save) {
        targetWrites = 0;
        EXPECT_FALSE(WriteFileSafely(path, torn, error)) << "save " << save;
        const std::vector<KeptCopy> copies = OldContentKeptFor(path);
        ASSERT_EQ(copies.size(), 1u) << "save " << save;
        EXPECT_EQ(ReadFile(copies[0].path), old) << "save " << save;
        EXPECT_NE(error.find("No space left on device\nIts old content is kept in \"" +
                             copies[0].path.string() + "\""),
                  std::string::npos)
            << error;
    }
    failFrom = 0;
    ASSERT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{4}, error)) << error;
    targetInode = 0;
    EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{4}));
    EXPECT_EQ(Sorted(dir.Names()), (std::vector<std::string>{"other.syx", "set.syx", "state"}));
    EXPECT_EQ(state.Left(), std::vector<std::string>{});
}

TEST(SafeFileWrite, WithoutTagsTheUsersFilesNamedLikeWorkFilesAreKept) {
    struct Case {
        const char* what;
        bool ramfs;
    };
    for (const Case c : {Case{"files that take no tags", false}, Case{"ramfs", true}}) {
        TempFolder dir;
        StateFolder state(dir.File("state"));
        const std::string folder = dir.File("ground");
        std::filesystem::create_directory(folder);
        if (c.ramfs && ::mount("none", folder.c_str(), "ramfs", 0, nullptr) != 0) {
            std::printf("ramfs can't be mounted here (%s)\n", std::strerror(errno));
            continue;
        }
        noTags = !c.ramfs;
        const std::string path = folder + "/x";
        PutFile(path, {1});
        PutFile(folder + "/.x.save", {'m', 'y', ' ', 'n', 'o', 't', 'e', 's'});
        PutFile(folder + "/.x.0123456789ab", {'m', 'i', 'n', 'e'});
        PutFile(folder + "/.x.save.empty", {});
        std::string error;
        EXPECT_TRUE(WriteFileSafely(path, std::vector<uint8_t>{2}, error)) << c.what << error;
        EXPECT_EQ(ReadFile(path), (std::vector<uint8_t>{2})) << c.what;
        EXPECT_EQ(ReadFile(folder + "/.x.save"),
                  (std::vector<uint8_t>{'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}))
            << c.what;
        EXPECT_EQ(ReadFile(folder + "/.x.0123456789ab"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}))
            << c.what;
        EXPECT_EQ(Sorted(NamesIn(folder)),
                  (std::vector<std::string>{".x.0123456789ab", ".x.save", ".x.save.empty", "x"}))
            << c.what;
        noTags = false;
        if (c.ramfs) ::umount2(folder.c_str(), MNT_DETACH);
    }
}

namespace {

// Every extended attribute of the file at path, by name: what getfattr -d -m - shows,
// the access control list among them.
std::map<std::string, std::string> Attributes(const std::string& path) {
    std::map<std::string, std::string> out;
    char names[4096];
    const ssize_t size = ::llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t n = ::lgetxattr(path.c_str(), names + at, value, sizeof value);
        out[names + at] = n < 0 ? "(unreadable)" : std::string(value, std::size_t(n));
    }
    return out;
}

// An access control list as the system keeps it: a version, then tag, rights and id.
std::string AccessList(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::string out;
    const auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
    };
    put(2, 4);
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return out;
}

constexpr uint32_t kUserObj = 1, kUser = 2, kGroupObj = 4, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kNoId = 0xFFFFFFFF;
constexpr uid_t OtherUid = 4002;

} // namespace

TEST(SafeFileWrite, TheAccessListAndAttributesOfAFileStayWithItsOwnerAndItsGroupsSaves) {
    if (!CanSwitchUsers()) GTEST_SKIP() << "only root can play three users";
    // The owner and the band may write, another user too, by the list; others nothing.
    const std::string list = AccessList({{kUserObj, 6, kNoId},
                                         {kUser, 6, OtherUid},
                                         {kGroupObj, 6, kNoId},
                                         {kMask, 6, kNoId},
                                         {kOther, 0, kNoId}});
    struct Case {
        const char* what;
        bool byOwner;
    };
    for (const Case& c :
         {Case{"saved by its owner", true}, Case{"saved by a member of its group", false}}) {
        TempFolder dir;
        const std::string folder = MakeBandFolder(dir.File("")), path = folder + "/set.syx";
        ::chmod(folder.c_str(), 0771); // the other user reaches the file by its name
        PutFile(path, std::vector<uint8_t>(300, 7));
        GiveToOwner(path);
        ASSERT_EQ(::setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0),
                  0)
            << std::strerror(errno);
        ASSERT_EQ(::setxattr(path.c_str(), "user.comment", "live set", 8, 0), 0);
        const std::map<std::string, std::string> before = Attributes(path);
        const FileIdentity was = IdentityOf(path);
        bool saved = false;
        std::string error;
        const std::vector<uint8_t> bytes{1, 2, 3};
        const auto save = [&] { saved = WriteFileSafely(path, bytes, error); };
        if (c.byOwner)
            AsOwner(save);
        else
            AsSaver(save);
        ASSERT_TRUE(saved) << c.what << ": " << error;
        EXPECT_EQ(ReadFile(path), bytes) << c.what;
        EXPECT_EQ(Attributes(path), before) << c.what;
        EXPECT_EQ(IdentityOf(path).mode, was.mode) << c.what;
        EXPECT_EQ(IdentityOf(path).uid, was.uid) << c.what;
        EXPECT_EQ(IdentityOf(path).gid, was.gid) << c.what;
        bool otherMayWrite = false;
        AsUser(OtherUid, OtherUid, {OtherUid},
               [&] { otherMayWrite = ::access(path.c_str(), W_OK) == 0; });
        EXPECT_TRUE(otherMayWrite) << c.what;
        EXPECT_EQ(NamesIn(std::filesystem::path(path).parent_path()),
                  std::vector<std::string>{"set.syx"})
            << c.what;
    }
}

TEST(SafeFileWrite, AFileTheSaverMayWriteInAFolderTheSaverMayNotIsWrittenInPlace) {
    if (!CanSwitchUsers()) GTEST_SKIP() << "only root can play two users";
    TempFolder dir;
    ::chmod(dir.File("").c_str(), 0755);
    const std::string folder = dir.File("theirs"), path = folder + "/set.syx";
    ::mkdir(folder.c_str(), 0755);
    PutFile(path, std::vector<uint8_t>(300, 7));
    ::chown(folder.c_str(), OwnerUid, OwnerGid);
    ::chown(path.c_str(), OwnerUid, OwnerGid);
    ::chmod(path.c_str(), 0666);
    StateFolder state(dir.File("state"));
    ::chown(state.Path().c_str(), SaverUid, SaverGid);
    bool saved = false;
    std::string error;
    const std::vector<uint8_t> bytes{1, 2, 3};
    AsSaver([&] { saved = WriteFileSafely(path, bytes, error); });
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(ReadFile(path), bytes);
    const FileIdentity now = IdentityOf(path);
    EXPECT_EQ(now.uid, OwnerUid);
    EXPECT_EQ(now.gid, OwnerGid);
    EXPECT_EQ(now.mode, 0666u);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"set.syx"});
    EXPECT_EQ(state.Left(), std::vector<std::string>{});
}
