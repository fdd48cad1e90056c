#include "patchdata/SafeFileWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "patchdata/WorkFile.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Writes the whole new content at fd's position; false with errno set.
using Fill = std::function<bool(int fd)>;

// As many links as the system itself follows before it gives up on a path.
constexpr int kMaxLinks = 40;

std::string Describe(const std::string& what, const fs::path& path, int err) {
    return what + " \"" + path.string() + "\": " + std::strerror(err);
}

// The file a save writes: the end of a chain of symbolic links, also when that file is
// not there yet, else the path itself. Nothing for links in a ring (errno ELOOP).
std::optional<fs::path> Target(const std::string& path) {
    fs::path at = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(at, ec)) return at;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) return at;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    errno = ELOOP;
    return std::nullopt;
}

// A file that is there must be one this process may write (by its own rights, which
// is what opening it for writing would check): renaming over it needs only the
// folder's permission and would slip past a read-only file.
bool MayReplace(const fs::path& target) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Copies what is left of from to to, both at their positions.
bool CopyAll(int from, int to) {
    uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!WriteAll(to, std::span<const uint8_t>(chunk, static_cast<std::size_t>(n))))
            return false;
    }
}

// The file at fd, from its start, ends where the content written so far ends.
bool FillFromStart(int fd, const Fill& fill) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !fill(fd)) return false;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && ::ftruncate(fd, end) == 0 && ::fsync(fd) == 0;
}

// The rename is only durable once the folder itself is flushed; a folder that can't
// be opened or flushed leaves the save done all the same.
void SyncFolder(const fs::path& target) {
    const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Gives the work file the target's owner and group, where this process may; false
// when the file renamed over the target would then be of another owner or group.
bool TakeOwnerAndGroup(int fd, const struct stat& old) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return false;
    if (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid) return true;
    return ::fchown(fd, mine.st_uid == old.st_uid ? uid_t(-1) : old.st_uid,
                    mine.st_gid == old.st_gid ? gid_t(-1) : old.st_gid) == 0;
}

// The new content in the work file, renamed over the target once it is on disk.
bool Replace(const fs::path& target, int work, const fs::path& workPath, const struct stat* old,
             const Fill& fill, int& err) {
    const bool ok = (!old || ::fchmod(work, old->st_mode & 07777) == 0) && fill(work) &&
                    ::fsync(work) == 0 && ::rename(workPath.c_str(), target.c_str()) == 0;
    err = errno;
    if (!ok) return false;
    // The file is the target now; the tag only told a leftover from the user's files.
    Untag(work);
    return true;
}

// The old content kept in the work file, then the new content written over the target
// itself, so that it stays the same file. A failure puts the old content back.
bool Overwrite(const fs::path& target, int work, const struct stat& old, const Fill& fill, int& err,
               bool& oldKept) {
    const int file = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) {
        err = errno;
        return false;
    }
    // Those who may read the file may read its old content beside it.
    ::fchmod(work, old.st_mode & 0666);
    bool ok = CopyAll(file, work) && ::fsync(work) == 0;
    if (ok) {
        SyncFolder(target);
        ok = FillFromStart(file, fill);
        err = errno;
        if (!ok) {
            const bool back = ::lseek(work, 0, SEEK_SET) == 0 &&
                              FillFromStart(file, [&](int fd) { return CopyAll(work, fd); });
            oldKept = !back;
        }
    } else {
        err = errno;
    }
    ::close(file);
    return ok;
}

bool SaveSafely(const std::string& path, const Fill& fill, std::string& error) {
    const std::optional<fs::path> found = Target(path);
    if (!found || !MayReplace(*found)) {
        error = Describe("Cannot save", found ? *found : fs::path(path), errno);
        return false;
    }
    const fs::path& target = *found;
    RemoveLeftovers(target);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    fs::path workPath;
    const int work = CreateWorkFile(target, workPath);
    if (work < 0) {
        error = Describe("Cannot save", target, errno);
        return false;
    }
    const bool inPlace = exists && (old.st_nlink > 1 || !TakeOwnerAndGroup(work, old));
    int err = 0;
    bool oldKept = false;
    const bool ok = inPlace ? Overwrite(target, work, old, fill, err, oldKept)
                            : Replace(target, work, workPath, exists ? &old : nullptr, fill, err);
    // Renamed, the work file is the target; in place, it held the old content only.
    if (inPlace ? !oldKept : !ok) ::unlink(workPath.c_str());
    ::close(work);
    if (!ok) {
        error = Describe("Cannot save", target, err);
        if (oldKept) error += "\nIts old content is kept in \"" + workPath.string() + "\".";
        return false;
    }
    SyncFolder(target);
    return true;
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    return SaveSafely(
        path, [bytes](int fd) { return WriteAll(fd, bytes); }, error);
}

bool CopyFileSafely(const std::string& from, const std::string& path, std::string& error) {
    const int source = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) {
        error = Describe("Cannot read", from, errno);
        return false;
    }
    const bool ok = SaveSafely(
        path, [source](int fd) { return ::lseek(source, 0, SEEK_SET) == 0 && CopyAll(source, fd); },
        error);
    ::close(source);
    return ok;
}

} // namespace rw
