#include "filewriter/inner/TornBytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace rw {
namespace {

constexpr std::size_t kBlock = 256 * 1024;

// Up to size bytes of fd at offset at; how many, or -1.
ssize_t ReadAt(int fd, uint8_t* into, std::size_t size, off_t at) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, at + off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += std::size_t(n);
    }
    return ssize_t(got);
}

struct Content {
    int fd;
    off_t length = 0;
    bool same = true; // the file is this content so far
    std::vector<uint8_t> block = std::vector<uint8_t>(kBlock);
    std::size_t got = 0;
};

// Whether every byte of the file's block at at, of size got, is as one of the contents
// has it there, or a zero past the old content's end.
bool EachByteFromOne(const uint8_t* file, std::size_t got, off_t at,
                     const std::vector<Content>& contents) {
    const off_t oldEnd = contents.front().length;
    for (std::size_t i = 0; i < got; ++i) {
        bool from = at + off_t(i) >= oldEnd && file[i] == 0;
        for (const Content& c : contents) from = from || (i < c.got && c.block[i] == file[i]);
        if (!from) return false;
    }
    return true;
}

} // namespace

FileBytes JudgeBytes(int file, int kept, const std::vector<int>& written) {
    std::vector<Content> contents;
    contents.push_back({kept});
    for (const int fd : written) contents.push_back({fd});
    struct stat st {};
    if (::fstat(file, &st) != 0) return FileBytes::Other;
    const off_t length = st.st_size;
    off_t shortest = -1, longest = -1;
    for (Content& c : contents) {
        if (::fstat(c.fd, &st) != 0) return FileBytes::Other;
        c.length = st.st_size;
        c.same = c.length == length;
        shortest = shortest < 0 ? c.length : std::min(shortest, c.length);
        longest = std::max(longest, c.length);
    }
    // The write sets the length last, so a cut-short one leaves it between the two.
    bool torn = length >= shortest && length <= longest;
    std::vector<uint8_t> bytes(kBlock);
    for (off_t at = 0; at < length; at += off_t(kBlock)) {
        const bool anySame = std::ranges::any_of(contents, [](const Content& c) { return c.same; });
        if (!torn && !anySame) break;
        const ssize_t got = ReadAt(file, bytes.data(), kBlock, at);
        if (got < 0) return FileBytes::Other;
        bool whole = false; // the block is one content's own
        for (Content& c : contents) {
            const ssize_t n = ReadAt(c.fd, c.block.data(), kBlock, at);
            c.got = n < 0 ? 0 : std::size_t(n);
            const bool same = c.got >= std::size_t(got) &&
                              std::memcmp(c.block.data(), bytes.data(), std::size_t(got)) == 0;
            c.same = c.same && same;
            whole = whole || same;
        }
        torn = torn && (whole || EachByteFromOne(bytes.data(), std::size_t(got), at, contents));
    }
    if (contents.front().same) return FileBytes::Old;
    if (std::ranges::any_of(contents, [](const Content& c) { return c.same; }))
        return FileBytes::New;
    return torn ? FileBytes::Torn : FileBytes::Other;
}

} // namespace rw
