#include "filewriter/Backups.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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
#include "filewriter/SafeFileWrite.h"
#include "filewriter/StateFolder.h"
#include "filewriter/SystemCalls.h"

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

bool Unsure(const std::string& name) {
    return name.find(kUnsure) != std::string::npos;
}

// The path a file was reached by, as a digest (FNV-1a) that a name can hold.
std::string PathDigest(const std::filesystem::path& path) {
    uint64_t hash = 0xcbf29ce484222325ull;
    std::error_code unknown;
    for (const char c : std::filesystem::absolute(path, unknown).lexically_normal().string())
        hash = (hash ^ uint8_t(c)) * 0x100000001b3ull;
    char out[20];
    std::snprintf(out, sizeof out, "-%016llx", static_cast<unsigned long long>(hash));
    return out;
}

// The backup's name for the plain file open at fd, reached by path; empty for what is not
// a plain file. Where the file system can't tell the file from a later one with its
// inode, the path is part of the name: a later file given the inode under another name
// makes a backup of its own rather than taking the earlier one's for its own.
std::string NameFor(int fd, const std::filesystem::path& path) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode))
        return {};
    const std::string lifetime = Lifetime(fd, st);
    return FileSystemId(fd, st) + "-" + std::to_string(st.stx_ino) + lifetime +
           (lifetime == kUnsure ? PathDigest(path) : std::string());
}

// A backup of the inode an unsure name is for, made through another path: maybe of this
// file by another of its names, maybe of a file that had the inode before.
std::string ThroughAnotherName(const StateSubfolder& folder, const std::string& name) {
    const std::string inode = name.substr(0, name.find(kUnsure) + std::strlen(kUnsure));
    DIR* dir = folder.fd.Open() ? ::fdopendir(::dup(folder.fd.Get())) : nullptr;
    std::string found;
    while (const dirent* d = dir ? ::readdir(dir) : nullptr) {
        if (std::string_view(d->d_name).starts_with(inode)) {
            found = d->d_name;
            break;
        }
    }
    if (dir) ::closedir(dir);
    return found;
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
    name = path.Open() ? NameFor(path.Get(), place.path) : std::string();
    if (!Unsure(name)) return path;
    struct stat was {
    }, is{};
    Descriptor readable(::openat(place.folder.Get(), place.name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!readable.Open() || ::fstat(path.Get(), &was) != 0 || ::fstat(readable.Get(), &is) != 0 ||
        is.st_dev != was.st_dev || is.st_ino != was.st_ino)
        return path;
    name = NameFor(readable.Get(), place.path);
    return readable;
}

// Writes what fill writes over the file at fd from its start, and ends the file there,
// on disk.
bool FillFromStart(int fd, const Fill& fill) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !fill(fd)) return false;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && Sys().Truncate(fd, end) == 0 && Sys().Sync(fd) == 0;
}

// The backup of the file open at file while the new content goes over it; the caller
// holds the file locked.
class BackupFor {
  public:
    // make: whether the folder is made where it is missing (not to end a backup).
    BackupFor(int file, const std::filesystem::path& path, StateMake make)
        : file_(file), name_(NameFor(file, path)), folder_(OpenStateFolder(kFolder, make)) {}

    // Keeps file's old content whole on disk, unless a backup of it is there already.
    // False with errno set.
    bool Keep() {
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
        // Flushed with its folder before the file is touched: a power cut must not lose
        // both.
        if (!MakeNewFile(folder_.fd.Get(), folder_.path, name_, CopyOf(file_),
                         {NewFileRights::Private}) ||
            !SyncFolder(folder_.fd.Get()))
            return false;
        made_ = true;
        backup_ = OpenBackup(folder_, name_, st);
        return backup_.Open();
    }
    // Writes the old content back over the file when this save made the backup; true
    // when the file is whole again.
    bool PutBack() const {
        return made_ && backup_.Open() && FillFromStart(file_, CopyOf(backup_.Get()));
    }
    // After a save of the file completed, or its old content was put back.
    void Remove() const {
        if (folder_.fd.Open() && !name_.empty()) ::unlinkat(folder_.fd.Get(), name_.c_str(), 0);
    }
    std::filesystem::path Path() const { return folder_.path / name_; }

  private:
    int file_;
    std::string name_;
    StateSubfolder folder_;
    Descriptor backup_;
    bool made_ = false;
};

} // namespace

std::optional<Backup> BackupOf(const std::string& path) {
    const std::optional<Place> place = WalkTo(path);
    if (!place) return std::nullopt;
    std::string name;
    const Descriptor file = OpenToLookAt(*place, name);
    const StateSubfolder folder = OpenStateFolder(kFolder, StateMake::LookOnly);
    struct stat st {};
    if (!OpenBackup(folder, name, st).Open()) {
        if (!Unsure(name)) return std::nullopt;
        name = ThroughAnotherName(folder, name);
        if (!OpenBackup(folder, name, st).Open()) return std::nullopt;
    }
    return Backup{folder.path / name,  int64_t(st.st_size),       uint64_t(st.st_dev),
                  uint64_t(st.st_ino), ReadFileStamp(file.Get()), !Unsure(name)};
}

RestoreResult RestoreBackup(const Backup& backup, const std::string& path) {
    if (!backup.sure) return RestoreResult::NotSure;
    // Held until the file is whole: a save waits, and what is compared stays so.
    const Target target = OpenTarget(path);
    const int file = target.file.Get();
    // Gone, no plain file, or removed since: not the file the question was about.
    if (target.error == EINVAL || target.error == ESTALE || (!target.error && file < 0))
        return RestoreResult::FileChanged;
    if (target.error) {
        errno = target.error;
        return RestoreResult::Failed;
    }
    if (ReadFileStamp(file) != backup.file) return RestoreResult::FileChanged;
    const StateSubfolder folder = OpenStateFolder(kFolder, StateMake::LookOnly);
    struct stat st {};
    const std::string name = backup.path.filename().string();
    const Descriptor from = OpenBackup(folder, name, st);
    if (!from.Open() || uint64_t(st.st_dev) != backup.device ||
        uint64_t(st.st_ino) != backup.inode || NameFor(file, target.place.path) != name)
        return RestoreResult::BackupChanged;
    if (!FillFromStart(file, CopyOf(from.Get()))) return RestoreResult::Failed;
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

SaveOutcome WriteInPlaceWhereNeeded(const Target& target, const Fill& fill,
                                    const std::optional<SaveOutcome>& written) {
    const int file = target.file.Get();
    if (written && (!written->ok || file < 0)) return *written;
    BackupFor backup(file, target.place.path, written ? StateMake::LookOnly : StateMake::IfMissing);
    if (written) {
        backup.Remove();
        return *written;
    }
    if (!backup.Keep()) {
        SaveOutcome out(errno, target.place.path);
        out.noBackup = true;
        return out;
    }
    if (FillFromStart(file, fill)) {
        backup.Remove();
        return {0, target.place.path};
    }
    SaveOutcome out(errno, target.place.path);
    if (backup.PutBack())
        backup.Remove();
    else
        out.keptAt = backup.Path();
    return out;
}

} // namespace rw
