#include "filewriter/Backups.h"

#include <cerrno>
#include <cstdio>

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "filewriter/FileCalls.h"
#include "filewriter/FollowLinks.h"
#include "filewriter/NewFile.h"
#include "filewriter/StateFolder.h"

namespace rw {
namespace {

constexpr const char* kFolder = "backups";
constexpr time_t kKeptDays = 30;
// The mark of a name the file system could not make unique to one file.
constexpr const char* kUnsure = "-any";

// The file system's own id, the same on whatever device it is mounted; the device where
// it has none (ramfs), which no remount keeps anyway.
std::string FileSystemId(int fd, const struct statx& st) {
    struct statfs fs {};
    char out[40];
    if (::fstatfs(fd, &fs) == 0 && (fs.f_fsid.__val[0] || fs.f_fsid.__val[1])) {
        std::snprintf(out, sizeof out, "%08x%08x", unsigned(fs.f_fsid.__val[0]),
                      unsigned(fs.f_fsid.__val[1]));
        return out;
    }
    return "dev" + std::to_string(makedev(st.stx_dev_major, st.stx_dev_minor));
}

// What tells this file from a later one given its inode: its birth time, else its
// generation (asked of a file open for reading or writing); kUnsure where neither is
// kept.
std::string Lifetime(int fd, const struct statx& st) {
    if (st.stx_mask & STATX_BTIME)
        return "-b" +
               std::to_string(uint64_t(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec);
    int generation = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
        return "-g" + std::to_string(unsigned(generation));
    return kUnsure;
}

// The backup's name for the plain file open at fd; empty for what is not a plain file.
std::string NameFor(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode))
        return {};
    return FileSystemId(fd, st) + "-" + std::to_string(st.stx_ino) + Lifetime(fd, st);
}

Descriptor OpenBackup(const StateSubfolder& folder, const std::string& name, struct stat& st) {
    if (!folder.fd.Open() || name.empty()) return Descriptor();
    return OpenOwnPlainFile(folder.fd.Get(), name.c_str(), O_RDONLY, st);
}

// The file at place as a path only (an open is for its reader to make: opening a file
// others watch tells them of it), and for reading only where its generation must be
// asked; that open is of the very file looked at, else none.
Descriptor OpenToLookAt(const Place& place, std::string& name) {
    Descriptor path(
        ::openat(place.folder.Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    name = path.Open() ? NameFor(path.Get()) : std::string();
    if (!name.ends_with(kUnsure)) return path;
    struct stat was {
    }, is{};
    Descriptor readable(::openat(place.folder.Get(), place.name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!readable.Open() || ::fstat(path.Get(), &was) != 0 || ::fstat(readable.Get(), &is) != 0 ||
        is.st_dev != was.st_dev || is.st_ino != was.st_ino)
        return path;
    name = NameFor(readable.Get());
    return readable;
}

} // namespace

std::optional<Backup> BackupOf(const std::string& path) {
    const std::optional<Place> place = WalkTo(path);
    if (!place) return std::nullopt;
    std::string name;
    const Descriptor file = OpenToLookAt(*place, name);
    const StateSubfolder folder = OpenStateFolder(kFolder, StateMake::LookOnly);
    struct stat st {};
    if (!OpenBackup(folder, name, st).Open()) return std::nullopt;
    return Backup{folder.path / name,  int64_t(st.st_size),       uint64_t(st.st_dev),
                  uint64_t(st.st_ino), ReadFileStamp(file.Get()), !name.ends_with(kUnsure)};
}

RestoreResult RestoreBackup(const Backup& backup, const std::string& path) {
    if (!backup.sure) return RestoreResult::NotSure;
    const std::optional<Place> place = WalkTo(path);
    if (!place) return RestoreResult::Failed;
    const Descriptor file(::openat(place->folder.Get(), place->name.c_str(),
                                   O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (!file.Open()) return errno == ENOENT ? RestoreResult::FileChanged : RestoreResult::Failed;
    if (::fstat(file.Get(), &now) != 0 || !MayWriteExisting(*place, now))
        return RestoreResult::Failed;
    if (!S_ISREG(now.st_mode)) return RestoreResult::FileChanged;
    // Held until the file is whole: a save waits, and what is compared stays so.
    if (!LockWhole(file.Get())) return RestoreResult::Failed;
    if (ReadFileStamp(file.Get()) != backup.file || LinkCount(file.Get()) == 0)
        return RestoreResult::FileChanged;
    const StateSubfolder folder = OpenStateFolder(kFolder, StateMake::LookOnly);
    struct stat st {};
    const std::string name = backup.path.filename().string();
    const Descriptor from = OpenBackup(folder, name, st);
    if (!from.Open() || uint64_t(st.st_dev) != backup.device ||
        uint64_t(st.st_ino) != backup.inode || NameFor(file.Get()) != name)
        return RestoreResult::BackupChanged;
    if (!FillFromStart(file.Get(), [&](int fd) { return CopyAll(from.Get(), fd); }))
        return RestoreResult::Failed;
    ::unlinkat(folder.fd.Get(), name.c_str(), 0);
    return RestoreResult::Restored;
}

void RemoveOldBackups() {
    const StateSubfolder folder = OpenStateFolder(kFolder, StateMake::LookOnly);
    DIR* dir = folder.fd.Open() ? ::fdopendir(::dup(folder.fd.Get())) : nullptr;
    if (!dir) return;
    const time_t oldest = ::time(nullptr) - kKeptDays * 24 * 60 * 60;
    while (const dirent* d = ::readdir(dir)) {
        struct stat st {};
        if (d->d_name[0] != '.' && OpenBackup(folder, d->d_name, st).Open() && st.st_mtime < oldest)
            ::unlinkat(folder.fd.Get(), d->d_name, 0);
    }
    ::closedir(dir);
}

BackupFor::BackupFor(int file)
    : file_(file), name_(NameFor(file)), folder_(OpenStateFolder(kFolder)) {}

bool BackupFor::Keep() {
    struct stat st {};
    backup_ = OpenBackup(folder_, name_, st);
    if (backup_.Open()) {
        // Needed again: its month starts anew (a failure only shortens its keep).
        (void)::futimens(backup_.Get(), nullptr);
        return true;
    }
    if (!folder_.fd.Open() || name_.empty()) {
        errno = EACCES;
        return false;
    }
    const auto copy = [this](int fd) {
        return ::lseek(file_, 0, SEEK_SET) == 0 && CopyAll(file_, fd);
    };
    // Flushed with its folder before the file is touched: a power cut must not lose both.
    if (!MakeNewFile(folder_.fd.Get(), folder_.path, name_, copy, {NewFileRights::Private}) ||
        !SyncFolder(folder_.fd.Get()))
        return false;
    made_ = true;
    backup_ = OpenBackup(folder_, name_, st);
    return backup_.Open();
}

bool BackupFor::PutBack() const {
    return made_ && backup_.Open() && ::lseek(backup_.Get(), 0, SEEK_SET) == 0 &&
           FillFromStart(file_, [this](int fd) { return CopyAll(backup_.Get(), fd); });
}

void BackupFor::Remove() const {
    if (folder_.fd.Open() && !name_.empty()) ::unlinkat(folder_.fd.Get(), name_.c_str(), 0);
}

std::filesystem::path BackupFor::Path() const {
    return folder_.path / name_;
}

} // namespace rw
