#include "filewriter/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "filewriter/Descriptor.h"

namespace rw {

namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// A new, empty file beside name in folder; its name in made.
Descriptor MakeNewFile(int folder, const std::string& name, std::string& made) {
    std::random_device seed;
    std::mt19937_64 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = "." + name + "." + std::to_string(pick() % 1000000000) + ".new";
        Descriptor fd(::openat(folder, made.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.Open() || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return {};
}

} // namespace

OwnFileRead ReadOwnFile(const std::string& path, std::size_t limit) {
    OwnFileRead read;
    // O_NONBLOCK: a FIFO opens at once rather than waiting for a writer, and is then
    // refused unread.
    const Descriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Open()) {
        read.error = errno;
        read.fault = errno == ENOENT  ? OwnFileFault::Missing
                     : errno == ELOOP ? OwnFileFault::NotRegular
                                      : OwnFileFault::Failed;
        return read;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        read.error = errno;
        read.fault = OwnFileFault::Failed;
        return read;
    }
    if (!S_ISREG(st.st_mode)) {
        read.fault = OwnFileFault::NotRegular;
        return read;
    }
    char chunk[65536];
    for (;;) {
        const ssize_t n =
            ::read(fd.Get(), chunk, std::min(sizeof chunk, limit + 1 - read.bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read.error = errno;
            read.fault = OwnFileFault::Failed;
            read.bytes.clear();
            return read;
        }
        if (n == 0) break;
        read.bytes.append(chunk, std::size_t(n));
        if (read.bytes.size() > limit) {
            read.fault = OwnFileFault::TooLarge;
            read.bytes.resize(limit);
            return read;
        }
    }
    return read;
}

std::string WhyNotOwnFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : ErrorText(errno);
    if (S_ISLNK(st.st_mode)) return "it is a link";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    return "";
}

bool WriteOwnFile(const std::string& path, std::string_view bytes, std::string& why,
                  OwnFileFlush flush) {
    const std::string name = NameOf(path);
    const Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Open()) {
        why = ErrorText(errno);
        return false;
    }
    struct stat old {};
    const bool replaces = ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replaces && errno != ENOENT) {
        why = ErrorText(errno);
        return false;
    }
    if (replaces && !S_ISREG(old.st_mode)) {
        why = S_ISLNK(old.st_mode) ? "it is a link" : "it is not a regular file";
        return false;
    }
    std::string made;
    const Descriptor fd = MakeNewFile(folder.Get(), name, made);
    if (!fd.Open()) {
        why = ErrorText(errno);
        return false;
    }
    struct stat now {};
    // The owner first: a change of owner clears the set-id bits the mode then restores.
    const bool kept =
        !replaces ||
        ((::fstat(fd.Get(), &now) == 0 && ((now.st_uid == old.st_uid && now.st_gid == old.st_gid) ||
                                           ::fchown(fd.Get(), old.st_uid, old.st_gid) == 0)) &&
         ::fchmod(fd.Get(), old.st_mode & 07777) == 0);
    const bool written = kept && WriteAll(fd.Get(), bytes) &&
                         (flush == OwnFileFlush::NoFlush || ::fsync(fd.Get()) == 0);
    // renameat replaces the name itself: whatever was put there meanwhile, a link
    // included, is replaced, never written through.
    if (!written || ::renameat(folder.Get(), made.c_str(), folder.Get(), name.c_str()) != 0) {
        why = ErrorText(errno);
        ::unlinkat(folder.Get(), made.c_str(), 0);
        return false;
    }
    if (flush == OwnFileFlush::ToDisk) ::fsync(folder.Get());
    return true;
}

} // namespace rw
