#include "filewriter/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "filewriter/Descriptor.h"
#include "filewriter/inner/FileCalls.h"

namespace rw {

namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// A new, empty file beside name in folder; its name in made.
Descriptor MakeBeside(int folder, const std::string& name, std::string& made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = "." + name + "." + RandomHex() + ".new";
        Descriptor fd(::openat(folder, made.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.Open() || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return {};
}

OwnFileWrite Failed() {
    return {OwnFileFault::Failed, errno};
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

OwnFileWrite WriteOwnFile(const std::string& path, std::string_view bytes, OwnFileFlush flush) {
    const std::string name = NameOf(path);
    const Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Open()) return Failed();
    struct stat old {};
    const bool replaces = ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replaces && errno != ENOENT) return Failed();
    if (replaces && !S_ISREG(old.st_mode)) return {OwnFileFault::NotRegular, 0};
    std::string made;
    const Descriptor fd = MakeBeside(folder.Get(), name, made);
    if (!fd.Open()) return Failed();
    struct stat now {};
    // The owner first: a change of owner clears the set-id bits the mode then restores.
    const bool kept =
        !replaces ||
        ((::fstat(fd.Get(), &now) == 0 && ((now.st_uid == old.st_uid && now.st_gid == old.st_gid) ||
                                           ::fchown(fd.Get(), old.st_uid, old.st_gid) == 0)) &&
         ::fchmod(fd.Get(), old.st_mode & 07777) == 0);
    const auto content = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const bool written = kept && WriteAll(fd.Get(), content) &&
                         (flush == OwnFileFlush::NoFlush || ::fsync(fd.Get()) == 0);
    // renameat replaces the name itself: whatever was put there meanwhile, a link
    // included, is replaced, never written through.
    if (!written || ::renameat(folder.Get(), made.c_str(), folder.Get(), name.c_str()) != 0) {
        const OwnFileWrite failed = Failed();
        ::unlinkat(folder.Get(), made.c_str(), 0);
        return failed;
    }
    if (flush == OwnFileFlush::ToDisk) ::fsync(folder.Get());
    return {};
}

} // namespace rw
