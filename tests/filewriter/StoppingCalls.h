#pragma once
// The writer's system calls as a test plays them: a save run in a child process is ended
// at a chosen step, as a power cut or SIGKILL would end it; a disk that fills, a folder
// the saver may not write, a clock set anywhere, file systems without extended
// attributes, unnamed files, modes of their own, rename flags or hard links (FUSE), and
// another program acting at a chosen call, are played.

#include "filewriter/inner/SystemCalls.h"
#include "savetexts/WriteErrorTexts.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rw::test {

// The steps a save can be ended at: making a file of its own (the work file, or the
// backup of an in-place save), and writing over the target in place.
enum class Stop {
    None,
    AfterCreate,
    AfterWrite, // before the file made is flushed
    AfterSync,
    AtLink,        // before an unnamed file gets its name
    AtRename,      // before a file made is renamed to its last name
    BackupWritten, // the old content backed up, the target not yet written
    AfterFirstWrite,
    AfterMiddleWrite,
    AtTruncate,
    AfterTruncate,
};

inline const char* StopName(Stop stop) {
    switch (stop) {
    case Stop::AfterCreate:
        return "after the file is made";
    case Stop::AfterWrite:
        return "after the write";
    case Stop::AfterSync:
        return "after the flush";
    case Stop::AtLink:
        return "at the link";
    case Stop::AtRename:
        return "at the rename";
    case Stop::BackupWritten:
        return "with the old content backed up";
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

constexpr Stop kMakingStops[] = {Stop::AfterCreate, Stop::AfterWrite, Stop::AfterSync, Stop::AtLink,
                                 Stop::AtRename};
constexpr Stop kInPlaceStops[] = {Stop::BackupWritten, Stop::AfterFirstWrite,
                                  Stop::AfterMiddleWrite, Stop::AtTruncate, Stop::AfterTruncate};

class StoppingCalls : public SystemCalls {
  public:
    StoppingCalls() { UseSystemCalls(this); }
    ~StoppingCalls() override { UseSystemCalls(nullptr); }
    StoppingCalls(const StoppingCalls&) = delete;
    StoppingCalls& operator=(const StoppingCalls&) = delete;

    Stop stopAt = Stop::None;
    // The file written in place, by its inode: its writes are taken in chunks of at most
    // 64 KiB (as a system may), counted, and from failFrom on refused as by a full disk.
    ino_t targetInode = 0;
    int targetWrites = 0;
    int failFrom = 0;
    bool noAttributes = false;   // as on a FAT stick or ramfs
    bool noUnnamedFiles = false; // as on a file system without O_TMPFILE
    int modesRefused = 0;        // what fchmod fails with (ENOSYS, EPERM), as on FAT
    bool noRenameFlags = false;  // renameat2 with flags fails with EINVAL, as on FUSE
    bool noHardLinks = false;    // link fails with EPERM, as on exFAT or FAT through FUSE
    // The folder saves give new files their names in: a file made at its very name there
    // is one the save makes. Done once, just before the call that gives a new file its
    // name there (a link, a rename that fails on a name that is there, or the O_EXCL open
    // of the name itself): another program's file appears there meanwhile.
    std::string namingFolder;
    std::function<void()> beforeNaming;
    // Done once: as the writer asks for its lock on a file, and just after a rename over
    // a file's name (a replacement) has landed.
    std::function<void()> atLock, afterReplacing;
    // A folder no file may be made in (EACCES), as one the saver may not write.
    std::string unwritableFolder;
    std::optional<std::time_t> clock; // the time the writer is told, where not the system's
    std::chrono::milliseconds lockPatience{30'000};

    int OpenAt(int dir, const char* path, int flags, mode_t mode) override {
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (unnamed && noUnnamedFiles) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if ((unnamed || (flags & O_CREAT)) && InUnwritable(dir)) {
            errno = EACCES;
            return -1;
        }
        if ((flags & O_EXCL) && !unnamed && !std::string_view(path).starts_with(".")) Naming(dir);
        const int fd = SystemCalls::OpenAt(dir, path, flags, mode);
        const std::string name = path;
        // A file a save makes: unnamed, hidden, or made at its very name in namingFolder.
        const bool made =
            unnamed || ((flags & O_CREAT) && (name.starts_with(".") || name.ends_with(".part") ||
                                              ((flags & O_EXCL) && Is(dir, namingFolder))));
        if (fd >= 0 && made) {
            made_.push_back(fd);
            StopIf(Stop::AfterCreate);
        }
        return fd;
    }
    ssize_t Write(int fd, const void* bytes, std::size_t size) override {
        if (!IsTarget(fd)) return SystemCalls::Write(fd, bytes, size);
        const int n = ++targetWrites;
        if (n == 1) StopIf(Stop::BackupWritten);
        if (failFrom > 0 && n >= failFrom) {
            errno = ENOSPC;
            return -1;
        }
        const ssize_t result = SystemCalls::Write(fd, bytes, std::min<std::size_t>(size, 65536));
        if (n == 1) StopIf(Stop::AfterFirstWrite);
        if (n == 3) StopIf(Stop::AfterMiddleWrite);
        return result;
    }
    int Sync(int fd) override {
        const bool made = Made(fd);
        if (made) StopIf(Stop::AfterWrite);
        const int result = SystemCalls::Sync(fd);
        if (made) StopIf(Stop::AfterSync);
        return result;
    }
    int Truncate(int fd, off_t length) override {
        const bool target = IsTarget(fd);
        if (target) StopIf(Stop::AtTruncate);
        const int result = SystemCalls::Truncate(fd, length);
        if (target) StopIf(Stop::AfterTruncate);
        return result;
    }
    int LinkUnnamed(int fd, int dir, const char* path) override {
        StopIf(Stop::AtLink);
        if (noHardLinks) return Refused(EPERM);
        Naming(dir);
        return SystemCalls::LinkUnnamed(fd, dir, path);
    }
    int Link(int fromDir, const char* from, int toDir, const char* to) override {
        StopIf(Stop::AtLink);
        if (noHardLinks) return Refused(EPERM);
        Naming(toDir);
        return SystemCalls::Link(fromDir, from, toDir, to);
    }
    int Rename(int fromDir, const char* from, int toDir, const char* to, unsigned flags) override {
        StopIf(Stop::AtRename);
        if (flags && noRenameFlags) return Refused(EINVAL);
        if (flags & RENAME_NOREPLACE) Naming(toDir);
        const int result = SystemCalls::Rename(fromDir, from, toDir, to, flags);
        if (result == 0 && flags == 0) Once(afterReplacing);
        return result;
    }
    int Lock(int fd, struct flock* lock) override {
        Once(atLock);
        return SystemCalls::Lock(fd, lock);
    }
    ssize_t ListAttributes(int fd, char* names, std::size_t size) override {
        return noAttributes ? Refused() : SystemCalls::ListAttributes(fd, names, size);
    }
    ssize_t GetAttribute(int fd, const char* name, void* value, std::size_t size) override {
        return noAttributes ? Refused() : SystemCalls::GetAttribute(fd, name, value, size);
    }
    int SetAttribute(int fd, const char* name, const void* value, std::size_t size) override {
        return noAttributes ? int(Refused()) : SystemCalls::SetAttribute(fd, name, value, size);
    }
    int RemoveAttribute(int fd, const char* name) override {
        return noAttributes ? int(Refused()) : SystemCalls::RemoveAttribute(fd, name);
    }

    int ChangeMode(int fd, mode_t mode) override {
        if (!modesRefused) return SystemCalls::ChangeMode(fd, mode);
        errno = modesRefused;
        return -1;
    }
    std::time_t Now() const override { return clock ? *clock : SystemCalls::Now(); }
    std::chrono::milliseconds LockPatience() const override { return lockPatience; }

    // A save of written over the file at path, which must be written in place (a second
    // name, a folder the saver may not write), cut short by a disk that fills after chunks
    // of 64 KiB of it: the old content is whole in its backup only. True when it failed.
    bool CutShortInPlace(const std::string& path, const std::vector<uint8_t>& written,
                         int chunks = 1) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        targetInode = st.st_ino;
        targetWrites = 0;
        failFrom = chunks + 1;
        std::string error;
        const bool saved = WriteFileSafely(path, written, error);
        failFrom = 0;
        return !saved;
    }
    // Runs what in a child process ended at stop; true when the child did die there.
    template <class What> bool KilledAt(Stop stop, What what) {
        const pid_t child = ::fork();
        if (child == 0) {
            stopAt = stop;
            targetWrites = 0;
            what();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    // Runs one save in a child process ended at stop (as the user set up by become, when
    // given); true when the child did die there.
    template <class Become = void (*)()>
    bool SaveKilledAt(
        Stop stop, const std::string& path, const std::vector<uint8_t>& bytes,
        Become become = [] {}) {
        return KilledAt(stop, [&] {
            become();
            std::string error;
            WriteFileSafely(path, bytes, error);
        });
    }

  private:
    void StopIf(Stop stop) const {
        if (stopAt == stop) ::raise(SIGKILL);
    }
    bool IsTarget(int fd) const {
        struct stat st {};
        return targetInode != 0 && ::fstat(fd, &st) == 0 && st.st_ino == targetInode;
    }
    static bool Is(int dir, const std::string& folder) {
        struct stat named {
        }, at{};
        return !folder.empty() && ::stat(folder.c_str(), &named) == 0 && ::fstat(dir, &at) == 0 &&
               named.st_dev == at.st_dev && named.st_ino == at.st_ino;
    }
    bool InUnwritable(int dir) const { return Is(dir, unwritableFolder); }
    void Naming(int dir) {
        if (Is(dir, namingFolder)) Once(beforeNaming);
    }
    static void Once(std::function<void()>& what) {
        if (!what) return;
        const auto now = std::move(what);
        what = nullptr;
        now();
    }
    static int Refused(int err) {
        errno = err;
        return -1;
    }
    bool Made(int fd) const { return std::find(made_.begin(), made_.end(), fd) != made_.end(); }
    static ssize_t Refused() {
        errno = ENOTSUP;
        return -1;
    }

    std::vector<int> made_;
};

} // namespace rw::test
