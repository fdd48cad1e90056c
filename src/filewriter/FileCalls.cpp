#include "filewriter/FileCalls.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/random.h>

#include "filewriter/SystemCalls.h"

namespace rw {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = Sys().Write(fd, bytes.data(), bytes.size());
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

bool CopyAll(int from, int to) {
    uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        if (!WriteAll(to, std::span<const uint8_t>(chunk, static_cast<std::size_t>(n))))
            return false;
    }
}

bool FillFromStart(int fd, const std::function<bool(int fd)>& fill) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !fill(fd)) return false;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && Sys().Truncate(fd, end) == 0 && Sys().Sync(fd) == 0;
}

void SyncFolder(const std::filesystem::path& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Open()) Sys().Sync(fd.Get());
}

Descriptor OpenOwnPlainFile(int dir, const char* name, int flags, struct stat& st) {
    Descriptor fd(
        Sys().OpenAt(dir, name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    if (fd.Open() && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
                      st.st_uid != ::geteuid()))
        fd.Reset();
    return fd;
}

std::string RandomHex() {
    uint64_t value = 0;
    while (::getrandom(&value, sizeof value, 0) != ssize_t(sizeof value)) {
    }
    char out[13];
    std::snprintf(out, sizeof out, "%012llx",
                  static_cast<unsigned long long>(value & 0xFFFFFFFFFFFFull));
    return out;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace rw
