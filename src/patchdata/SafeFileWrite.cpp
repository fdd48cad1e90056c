#include "patchdata/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace {

namespace fs = std::filesystem;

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

// Creates a new file with a unique hidden name in the target's folder.
int CreateBeside(const fs::path& target, fs::path& temp) {
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        temp = folder / ("." + target.filename().string() + suffix);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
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
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    const fs::path target = Target(path);
    fs::path temp;
    const int fd = CreateBeside(target, temp);
    if (fd < 0) {
        error = Describe("Cannot save", target, errno);
        return false;
    }
    struct stat old {};
    bool ok = true;
    int err = 0;
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && !(WriteAll(fd, bytes) && ::fsync(fd) == 0)) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = Describe("Cannot save", target, err);
        return false;
    }
    SyncFolder(target);
    return true;
}

} // namespace rw
