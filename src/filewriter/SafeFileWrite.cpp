#include "filewriter/SafeFileWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/Backups.h"
#include "filewriter/FileAttributes.h"
#include "filewriter/FileCalls.h"
#include "filewriter/FollowLinks.h"
#include "filewriter/SystemCalls.h"
#include "filewriter/WorkFile.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Writes the whole new content at fd's position; false with errno set.
using Fill = std::function<bool(int fd)>;

std::string Describe(const fs::path& path, int err) {
    return "Cannot save \"" + path.string() + "\": " + std::strerror(err);
}

// Gives the work file the target's owner, group, extended attributes and mode; false
// when the file renamed over the target would differ from it for anyone.
bool CopyOwnershipAndAttributes(int work, int target, const struct stat& old) {
    struct stat mine {};
    if (::fstat(work, &mine) != 0) return false;
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        ::fchown(work, old.st_uid, old.st_gid) != 0)
        return false;
    return MatchAttributes(target, work) && ::fchmod(work, old.st_mode & 07777) == 0;
}

// The mode a new file is given as any program's would be (0666 less the umask), read
// where reading it changes nothing.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return 0666 & ~mode_t(std::stoul(line.substr(6), nullptr, 8));
    return 0644;
}

// A hidden name of its own beside the target, short enough for any target's name.
std::string NameBeside(const fs::path& target) {
    return "." + target.filename().string().substr(0, 200) + "." + RandomHex();
}

// The new content, whole on disk, given a name beside the target and renamed over it. A
// new file is private while it is written, and then as any new file is.
bool Replace(const fs::path& target, WorkFile& work, const Fill& fill, bool fresh) {
    return fill(work.fd.Get()) && Sys().Sync(work.fd.Get()) == 0 &&
           (!fresh || ::fchmod(work.fd.Get(), NewFileMode()) == 0) &&
           NameWorkFile(work, NameBeside(target)) &&
           RenameWorkFile(work, target.filename().string());
}

// The new content, renamed over the target; then the backup an in-place save that was
// cut short left of the old file has served its time.
bool SaveByRename(const fs::path& target, WorkFile& work, int file, const Fill& fill,
                  std::string& error) {
    const bool ok = work.fd.Open() && Replace(target, work, fill, file < 0);
    if (!ok) error = Describe(target, errno);
    DropWorkFile(work);
    if (!ok) return false;
    if (file >= 0) BackupFor(file).Remove();
    SyncFolder(FolderOf(target));
    return true;
}

// The new content written over the file itself, so that it stays the same file, with
// its old content backed up first. A failure puts the old content back; error says why,
// and where the old content is when it is not back in the file.
bool SaveInPlace(const fs::path& target, int file, const Fill& fill, std::string& error) {
    BackupFor backup(file);
    if (!backup.Keep()) {
        error = Describe(target, errno) + "\nNo backup of its old content could be made.";
        return false;
    }
    if (FillFromStart(file, fill)) {
        backup.Remove();
        return true;
    }
    error = Describe(target, errno);
    if (backup.PutBack())
        backup.Remove();
    else
        error += "\nIts old content is kept in \"" + backup.Path().string() + "\".";
    return false;
}

// Whether a file can't be made beside the target for want of rights there, where the
// target itself may still be written.
bool NoRightsBeside(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

bool SaveSafely(const std::string& path, const Fill& fill, std::string& error) {
    const std::optional<fs::path> found = FollowLinks(path);
    if (!found) {
        error = Describe(path, errno);
        return false;
    }
    const fs::path& target = *found;
    RemoveLeftovers();
    const Descriptor file(
        ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat old {};
    if (file.Open() ? ::fstat(file.Get(), &old) != 0 : errno != ENOENT) {
        error = Describe(target, errno);
        return false;
    }
    if (file.Open() && !S_ISREG(old.st_mode)) {
        error = Describe(target, EINVAL);
        return false;
    }
    // A rename would part the file from its other names.
    if (file.Open() && old.st_nlink != 1) return SaveInPlace(target, file.Get(), fill, error);
    WorkFile work = CreateWorkFile(FolderOf(target), NameBeside(target));
    const int err = errno;
    const bool inPlace =
        file.Open() && (work.fd.Open() ? !CopyOwnershipAndAttributes(work.fd.Get(), file.Get(), old)
                                       : NoRightsBeside(err));
    if (!inPlace) {
        errno = err;
        return SaveByRename(target, work, file.Get(), fill, error);
    }
    DropWorkFile(work);
    return SaveInPlace(target, file.Get(), fill, error);
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    return SaveSafely(
        path, [bytes](int fd) { return WriteAll(fd, bytes); }, error);
}

bool CopyFileSafely(int from, const std::string& path, std::string& error) {
    return SaveSafely(
        path, [from](int fd) { return ::lseek(from, 0, SEEK_SET) == 0 && CopyAll(from, fd); },
        error);
}

bool CopyFileSafely(const std::string& from, const std::string& path, std::string& error) {
    const Descriptor source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!source.Open()) {
        error = "Cannot read \"" + from + "\": " + std::strerror(errno);
        return false;
    }
    return CopyFileSafely(source.Get(), path, error);
}

} // namespace rw
