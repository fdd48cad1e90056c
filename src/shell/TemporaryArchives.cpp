#include "shell/TemporaryArchives.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {

namespace {

constexpr const char* RunPrefix = "run-";
constexpr const char* LockName = ".lock";

// A folder of the user's own that no one else may write.
bool IsPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

bool MakePrivateFolder(const std::string& path) {
    ::mkdir(path.c_str(), 0700);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && IsPrivateFolder(st);
}

// Removes the regular files of a run folder whose program has ended, then the folder.
int RemoveRunFolder(int baseFd, const char* name) {
    const int dirFd = ::openat(baseFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return 0;
    struct stat st {};
    const int lock = ::openat(dirFd, LockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (::fstat(dirFd, &st) != 0 || !IsPrivateFolder(st) || lock < 0 ||
        ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0) ::close(lock);
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    if (DIR* dir = ::fdopendir(::dup(dirFd))) {
        while (const dirent* entry = ::readdir(dir)) {
            struct stat file {};
            if (std::string(entry->d_name) != LockName &&
                ::fstatat(dirFd, entry->d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(file.st_mode) && ::unlinkat(dirFd, entry->d_name, 0) == 0)
                ++removed;
        }
        ::closedir(dir);
    }
    ::unlinkat(dirFd, LockName, 0);
    ::close(lock);
    ::close(dirFd);
    ::unlinkat(baseFd, name, AT_REMOVEDIR);
    return removed;
}

TemporaryArchiveFolders& ProgramFolders() {
    static TemporaryArchiveFolders folders(QFile::encodeName(QDir::tempPath()).toStdString() +
                                           "/rigwright-" + std::to_string(::geteuid()));
    return folders;
}

} // namespace

TemporaryArchiveFolders::TemporaryArchiveFolders(std::string base) : base_(std::move(base)) {}

TemporaryArchiveFolders::~TemporaryArchiveFolders() {
    if (lock_ >= 0) ::close(lock_);
}

const std::string& TemporaryArchiveFolders::RunFolder() {
    if (made_) return run_;
    made_ = true;
    if (!MakePrivateFolder(base_)) return run_;
    std::string name = base_ + "/" + RunPrefix + "XXXXXX";
    if (!::mkdtemp(name.data())) return run_;
    // Held open while the program runs: its lock is what marks the folder in use.
    lock_ = ::open((name + "/" + LockName).c_str(),
                   O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) == 0) {
        run_ = name;
    } else if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    return run_;
}

int TemporaryArchiveFolders::RemoveLeftovers() const {
    struct stat st {};
    const int baseFd = ::open(base_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (baseFd < 0) return 0;
    int removed = 0;
    DIR* dir =
        ::fstat(baseFd, &st) == 0 && IsPrivateFolder(st) ? ::fdopendir(::dup(baseFd)) : nullptr;
    if (dir) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name).starts_with(RunPrefix))
                removed += RemoveRunFolder(baseFd, entry->d_name);
        ::closedir(dir);
    }
    ::close(baseFd);
    return removed;
}

QString TemporaryArchiveTemplate() {
    const std::string& folder = ProgramFolders().RunFolder();
    return (folder.empty() ? QDir::tempPath() : QFile::decodeName(folder.c_str())) + "/GT3XXXXXX";
}

int RemoveLeftoverTemporaryArchives() {
    return ProgramFolders().RemoveLeftovers();
}

} // namespace rw
