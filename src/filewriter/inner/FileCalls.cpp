/*
 * Does the small file work under the writer: complete writes and copies, checked opens, folder
 * flushes, a lock probe, and random or digest names. CopyOf and SparseCopyOf return a Fill that
 * runs later and holds only the number of its source, so the source must still be open by then.
 * Both end in WriteAll, which carries on after short or interrupted writes. Failures come back as
 * results, with errno left for the caller to read.
 */
#include "filewriter/inner/FileCalls.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <algorithm>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/inner/SystemCalls.h"

namespace rw {

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = Sys().Write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of nothing sets no errno and could repeat forever, so it is turned into an
        // error.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // After 4 of 10 bytes are written, the span holds the last 6 and the loop goes on with
        // those.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool WriteAll(int fd, std::string_view text) {
    return WriteAll(fd, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool CopyAll(int from, int to) {
    uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the end of the source and a success; a negative count is a failed read.
        if (n <= 0) return n == 0;
        if (!WriteAll(to, std::span<const uint8_t>(chunk, static_cast<std::size_t>(n))))
            return false;
    }
}

Fill CopyOf(int from) {
    // Going back to the start each time lets the same Fill be run more than once, but it moves the
    // position of from.
    return [from](int fd) { return ::lseek(from, 0, SEEK_SET) == 0 && CopyAll(from, fd); };
}

namespace {

bool AllZero(const uint8_t* bytes, std::size_t size) {
    // With the first byte zero, comparing the block with itself shifted by one proves each byte
    // equal to the one before it. For 0, 0, 5 it compares 0, 0 with 0, 5 and finds the difference.
    return size == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, size - 1) == 0);
}

// Copies [at, end) of from to the same place in to, where it is not all zeros.
bool CopyRange(int from, int to, off_t at, off_t end) {
    uint8_t chunk[64 * 1024];
    while (at < end) {
        const ssize_t n =
            ::pread(from, chunk, std::size_t(std::min<off_t>(sizeof chunk, end - at)), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        // A chunk of zeros is skipped, not written, which is right only while the target is empty
        // there: old bytes would stay. The seek before each write is needed because skipped chunks
        // don't move the position of to.
        if (!AllZero(chunk, std::size_t(n)) &&
            (::lseek(to, at, SEEK_SET) != at ||
             !WriteAll(to, std::span<const uint8_t>(chunk, std::size_t(n)))))
            return false;
        at += n;
    }
    return true;
}

} // namespace

Fill SparseCopyOf(int from) {
    return [from](int fd) {
        struct stat st {};
        if (::fstat(from, &st) != 0) return false;
        for (off_t at = 0; at < st.st_size;) {
            // Each turn finds the next stretch of data and its end. With data from 4096 to 8192,
            // the first turn copies that stretch and the next starts at 8192.
            off_t data = ::lseek(from, at, SEEK_DATA);
            if (data < 0 && errno == ENXIO) break; // holes to the end
            if (data < 0) data = at;               // a file system that tells of no holes
            off_t hole = ::lseek(from, data, SEEK_HOLE);
            // Without hole support the stretch runs to the end of the file. The size read at the
            // start is the limit, so bytes added meanwhile are not copied.
            if (hole < 0 || hole > st.st_size) hole = st.st_size;
            if (!CopyRange(from, fd, data, hole)) return false;
            at = hole;
        }
        // The length, with the holes at its end.
        return Sys().Truncate(fd, st.st_size) == 0 && ::lseek(fd, st.st_size, SEEK_SET) >= 0;
    };
}

bool SyncFolder(int folder) {
    // fsync refuses an O_PATH descriptor, so the folder is opened again for reading through its
    // own dot entry.
    const Descriptor fd(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Open() && Sys().Sync(fd.Get()) == 0;
}

Descriptor OpenOwnPlainFile(int dir, const char* name, int flags, struct stat& st) {
    Descriptor fd(
        Sys().OpenAt(dir, name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    // The checks ask the open file and not its name, so a name exchanged after the open can't
    // alter what was checked.
    if (fd.Open() && (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
                      st.st_uid != ::geteuid()))
        fd.Reset();
    return fd;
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
        // The time, process id and count are mixed so that two names differ even when made at the
        // same clock reading. The low 16 bits of the process id fall in bits 32 to 47, inside the
        // 48 that are kept.
        value = (uint64_t(now.tv_sec) * 1000000000 + now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                (uint64_t(::getpid()) << 32) ^ ++count;
    }
    // 48 bits make 12 digits, and the end mark makes 13.
    char out[13];
    std::snprintf(out, sizeof out, "%012llx",
                  static_cast<unsigned long long>(value & 0xFFFFFFFFFFFFull));
    return out;
}

std::optional<bool> WriteLockedByAnother(int fd) {
    struct flock probe {};
    // The zeroed length makes the probe reach to the end of the file, however long. With no lock
    // in the way, the kernel sets the type to F_UNLCK.
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return std::nullopt;
    return probe.l_type != F_UNLCK;
}

uint64_t Fnv1a(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // The cast keeps bytes above 127 from being sign-extended, which would change the high bits of
    // the hash and so the digest.
    for (const char c : text) hash = (hash ^ uint8_t(c)) * 0x100000001b3ull;
    return hash;
}

} // namespace rw
