/*
 * Wraps system calls so that callers see a finished operation or a failure. Interrupted reads and
 * writes are taken up again, short writes go on from where they stopped, and waiting for a lock
 * has a time limit. FillFromStart builds on a caller's fill function, for which WriteAll and
 * CopyAll are suited, as both leave the position after the last byte written.
 */
#include "filewriter/FileCalls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "filewriter/SystemCalls.h"

namespace rw {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = Sys().Write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write that takes nothing would repeat for ever, so it becomes an error.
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
    // The position fill leaves is taken as the new length: 10 bytes written over a file of 25 cut
    // it to 10. A failure on the way does not bring the old bytes back.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    return end >= 0 && Sys().Truncate(fd, end) == 0 && Sys().Sync(fd) == 0;
}

bool SyncFolder(int folder) {
    // An O_PATH descriptor can't be flushed itself, so the folder is opened again through it for
    // reading.
    const Descriptor fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Open() && Sys().Sync(fd.Get()) == 0;
}

Descriptor OpenOwnPlainFile(int dir, const char* name, int flags, struct stat& st) {
    Descriptor fd(
        Sys().OpenAt(dir, name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    // The checks look at the open file, not at the name, so a name replaced meanwhile can't change
    // what was checked.
    if (fd.Open() && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
                      st.st_uid != ::geteuid()))
        fd.Reset();
    return fd;
}

bool LockWhole(int fd) {
    // The zeroed start and length cover the file from its first byte to its end, however far it
    // grows.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + Sys().LockPatience();
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        // The deadline is looked at after a try, so even no patience gives one attempt. Pauses run
        // 1, 2, 4 and so on to 32, then stay at 50 ms.
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EAGAIN;
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

int64_t LinkCount(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_NLINK, &st) != 0) return -1;
    return st.stx_nlink;
}

std::string RandomHex() {
    uint64_t value = 0;
    ssize_t got = -1;
    // A refusal (no such call, a sandbox's filter) stays one: asking again would spin.
    for (int attempt = 0; attempt < 8 && got != ssize_t(sizeof value); ++attempt) {
        got = ::getrandom(&value, sizeof value, 0);
        if (got < 0 && errno != EINTR) break;
    }
    if (got != ssize_t(sizeof value)) {
        // Names need not be secret, as every one is made by a call that fails on a name
        // that is there; they must only differ between saves.
        static std::atomic<uint64_t> count{0};
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        // The count separates calls within one process, the process id those of different ones;
        // the 48-bit mask below keeps just the low 16 bits of that id.
        value = (uint64_t(now.tv_sec) * 1000000000 + now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                (uint64_t(::getpid()) << 32) ^ ++count;
    }
    char out[13];
    std::snprintf(out, sizeof out, "%012llx",
                  static_cast<unsigned long long>(value & 0xFFFFFFFFFFFFull));
    return out;
}

} // namespace rw
