#include "patchdata/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rw {
namespace {

namespace fs = std::filesystem;

// Marks a file this program writes before it becomes the target; its value is the
// target's name.
constexpr const char* kWorkTag = "user.rigwright.save";

std::string Describe(const std::string& what, const fs::path& path, int err) {
    return what + " \"" + path.string() + "\": " + std::strerror(err);
}

// The file a save replaces: the target of a symbolic link, else the path itself.
fs::path Target(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec) return resolved;
    }
    return path;
}

fs::path Folder(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// A file that is there must be one this process may write (by its own rights, which
// is what opening it for writing would check): renaming over it needs only the
// folder's permission and would slip past a read-only file.
bool MayReplace(const fs::path& target) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

bool TaggedFor(int fd, const std::string& targetName) {
    char value[512];
    const ssize_t n = ::fgetxattr(fd, kWorkTag, value, sizeof value);
    return n == static_cast<ssize_t>(targetName.size()) &&
           std::memcmp(value, targetName.data(), targetName.size()) == 0;
}

// Removes what a killed save of the target left at path: only a plain file this
// program tagged for that target and that no running save holds.
void RemoveLeftover(const fs::path& path, const std::string& targetName) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        TaggedFor(fd, targetName) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.c_str());
    ::close(fd);
}

// A new file at path, locked while this save runs and then tagged, so that whoever
// sees the tag also sees the lock. A folder that takes no tags gets the file untagged:
// the save goes on, only a leftover of it would then stay.
int CreateWorkFile(const fs::path& path, const std::string& targetName) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::fsetxattr(fd, kWorkTag, targetName.data(), targetName.size(), 0);
    return fd;
}

// Opens the hidden file this save writes: the target's own work file, or when a file
// the program did not write (or a running save) holds that name, one of a unique name.
int CreateBeside(const fs::path& target, fs::path& temp) {
    const std::string name = target.filename().string();
    temp = Folder(target) / ("." + name + ".save");
    RemoveLeftover(temp, name);
    const int fd = CreateWorkFile(temp, name);
    if (fd >= 0 || errno != EEXIST) return fd;
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        temp = Folder(target) / ("." + name + suffix);
        const int other = CreateWorkFile(temp, name);
        if (other >= 0 || errno != EEXIST) return other;
    }
    errno = EEXIST;
    return -1;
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

// The rename is only durable once the folder itself is flushed; a folder that can't
// be opened or flushed leaves the save done all the same.
void SyncFolder(const fs::path& target) {
    const int fd = ::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    const fs::path target = Target(path);
    if (!MayReplace(target)) {
        error = Describe("Cannot save", target, errno);
        return false;
    }
    fs::path temp;
    const int fd = CreateBeside(target, temp);
    if (fd < 0) {
        error = Describe("Cannot save", target, errno);
        return false;
    }
    struct stat old {};
    bool ok = true;
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) ok = false;
    if (ok && !(WriteAll(fd, bytes) && ::fsync(fd) == 0)) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    const int err = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        ::close(fd);
        error = Describe("Cannot save", target, err);
        return false;
    }
    // The file is the target now; the tag only told a leftover from the user's files.
    ::fremovexattr(fd, kWorkTag);
    ::close(fd);
    SyncFolder(target);
    return true;
}

} // namespace rw
