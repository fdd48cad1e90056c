#include "shell/TemporaryArchives.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/OwnFolder.h"

namespace rw {

namespace {

constexpr const char* RunPrefix = "run-";
constexpr const char* LockName = ".lock";

// Removes the regular files in the folder open at dirFd but its lock, and (nested once)
// the folders of the user's own there with theirs; how many files went.
int RemoveFilesIn(int dirFd, bool nested) {
    int removed = 0;
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (!dir) return 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat file {};
        if (name == "." || name == ".." || name == LockName ||
            ::fstatat(dirFd, name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(file.st_mode) && ::unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
        if (!S_ISDIR(file.st_mode) || nested || file.st_uid != ::geteuid()) continue;
        const int sub =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        removed += RemoveFilesIn(sub, true);
        ::close(sub);
        ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
    return removed;
}

// Removes the files of a run folder whose program has ended, then the folder.
int RemoveRunFolder(const OwnFolder& base, const char* name) {
    OwnFolder run = OpenOwnFolderAt(base, name);
    if (!run.fd.Open()) return 0;
    const int dirFd = run.fd.Get();
    const int lock = ::openat(dirFd, LockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (lock >= 0) ::close(lock);
        return 0;
    }
    const int removed = RemoveFilesIn(dirFd, false);
    ::unlinkat(dirFd, LockName, 0);
    ::close(lock);
    run.fd.Reset();
    ::unlinkat(base.fd.Get(), name, AT_REMOVEDIR);
    return removed;
}

TemporaryArchiveFolders& ProgramFolders() {
    static TemporaryArchiveFolders folders(QFile::encodeName(QDir::tempPath()).toStdString(),
                                           "rigwright-" + std::to_string(::geteuid()));
    return folders;
}

} // namespace

TemporaryArchiveFolders::TemporaryArchiveFolders(std::string shared, std::string name)
    : shared_(std::move(shared)), name_(std::move(name)) {}

TemporaryArchiveFolders::~TemporaryArchiveFolders() {
    if (lock_ >= 0) ::close(lock_);
}

const std::string& TemporaryArchiveFolders::RunFolder() {
    if (made_) return run_;
    made_ = true;
    const OwnFolder base = OpenOwnFolderIn(shared_, name_, FolderMake::IfMissing);
    if (!base.fd.Open()) return run_;
    // By its path: neither it nor a folder above it can be changed by anyone else.
    std::string name = base.path + "/" + RunPrefix + "XXXXXX";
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
    const OwnFolder base = OpenOwnFolderIn(shared_, name_, FolderMake::LookOnly);
    int removed = 0;
    DIR* dir = base.fd.Open() ? ::fdopendir(::dup(base.fd.Get())) : nullptr;
    if (dir) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name).starts_with(RunPrefix))
                removed += RemoveRunFolder(base, entry->d_name);
        ::closedir(dir);
    }
    return removed;
}

QString TemporaryRunFolder() {
    return QFile::decodeName(ProgramFolders().RunFolder().c_str());
}

QString TemporaryArchiveTemplate() {
    const QString folder = TemporaryRunFolder();
    return (folder.isEmpty() ? QDir::tempPath() : folder) + "/GT3XXXXXX";
}

int RemoveLeftoverTemporaryArchives() {
    return ProgramFolders().RemoveLeftovers();
}

} // namespace rw
