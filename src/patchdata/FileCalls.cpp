/*
 * Wraps the write and folder-flush calls so that callers need not handle short or interrupted
 * writes themselves.
 */
#include "patchdata/FileCalls.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace rw {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A count of 0 sets no errno of its own, and the caller is promised one.
            errno = EIO;
            return false;
        }
        // After a short write only the rest is offered again: 4 of 10 bytes written leaves 6.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace rw
