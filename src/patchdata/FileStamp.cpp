/*
 * Makes stamps from a path or an open descriptor through one conversion, so the two can be
 * compared. A failed call gives a default stamp.
 */
#include "patchdata/FileStamp.h"

#include <sys/stat.h>

namespace rw {
namespace {

FileStamp StampOf(const struct stat& st) {
    // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
    return {true, uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

FileStamp ReadFileStamp(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? StampOf(st) : FileStamp{};
}

FileStamp ReadFileStamp(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? StampOf(st) : FileStamp{};
}

} // namespace rw
