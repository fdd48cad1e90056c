#include "filewriter/Backups.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "filewriter/FileCalls.h"
#include "filewriter/FollowLinks.h"
#include "filewriter/SafeFileWrite.h"
#include "filewriter/StateFolder.h"
#include "filewriter/SystemCalls.h"
#include "filewriter/WorkFile.h"

namespace rw {
namespace {

constexpr const char* kFolder = "backups";

// The identity of the file at path in dir (or open at dir, for an empty path); its
// birth time, where the file system keeps one, tells a file from a later one given the
// same inode. Empty for what is not a plain file.
std::string NameFor(int dir, const char* path) {
    struct statx st {};
    const int flags = path[0] ? AT_SYMLINK_NOFOLLOW : AT_EMPTY_PATH;
    if (::statx(dir, path, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode))
        return {};
    const uint64_t born = (st.stx_mask & STATX_BTIME)
                              ? uint64_t(st.stx_btime.tv_sec) * 1000000000 + st.stx_btime.tv_nsec
                              : 0;
    return std::to_string(makedev(st.stx_dev_major, st.stx_dev_minor)) + "-" +
           std::to_string(st.stx_ino) + "-" + std::to_string(born);
}

Descriptor OpenBackup(const StateSubfolder& folder, const std::string& name, struct stat& st) {
    if (!folder.fd.Open() || name.empty()) return Descriptor();
    return OpenOwnPlainFile(folder.fd.Get(), name.c_str(), O_RDONLY, st);
}

} // namespace

std::optional<Backup> BackupOf(const std::string& path) {
    const auto target = FollowLinks(path);
    if (!target) return std::nullopt;
    // Looked at, not opened: an open is for the file's reader to make.
    const std::string name = NameFor(AT_FDCWD, target->c_str());
    const StateSubfolder folder = OpenStateFolder(kFolder, StateMake::LookOnly);
    struct stat st {};
    if (!OpenBackup(folder, name, st).Open()) return std::nullopt;
    return Backup{folder.path / name, int64_t(st.st_size), uint64_t(st.st_dev),
                  uint64_t(st.st_ino)};
}

bool RestoreBackup(const Backup& backup, const std::string& path, std::string& error) {
    struct stat st {};
    const Descriptor from = OpenOwnPlainFile(AT_FDCWD, backup.path.c_str(), O_RDONLY, st);
    if (!from.Open() || uint64_t(st.st_dev) != backup.device ||
        uint64_t(st.st_ino) != backup.inode) {
        error = "Cannot restore from \"" + backup.path.string() + "\": it is not the backup found";
        return false;
    }
    return CopyFileSafely(from.Get(), path, error);
}

BackupFor::BackupFor(int file)
    : file_(file), name_(NameFor(file, "")), folder_(OpenStateFolder(kFolder)) {}

bool BackupFor::Keep() {
    struct stat st {};
    backup_ = OpenBackup(folder_, name_, st);
    if (backup_.Open()) return true;
    if (!folder_.fd.Open() || name_.empty()) {
        errno = EACCES;
        return false;
    }
    WorkFile work = CreateWorkFile(folder_.path, name_ + ".part");
    if (!work.fd.Open()) return false;
    if (::lseek(file_, 0, SEEK_SET) != 0 || !CopyAll(file_, work.fd.Get()) ||
        Sys().Sync(work.fd.Get()) != 0 ||
        !(work.name.empty() ? NameWorkFile(work, name_) : RenameWorkFile(work, name_))) {
        const int err = errno;
        DropWorkFile(work);
        errno = err;
        return false;
    }
    // It is the backup now, no longer a work file to remove.
    work.name.clear();
    DropWorkFile(work);
    SyncFolder(folder_.path);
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
