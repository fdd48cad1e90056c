#include "filewriter/FileStamp.h"

#include <filesystem>

#include <sys/stat.h>

namespace rw {
namespace {

std::filesystem::path Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : p).lexically_normal();
}

} // namespace

int64_t ModifiedNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

FileStamp StampOf(const struct stat& st) {
    return {true, uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), ModifiedNs(st)};
}

FileStamp ReadFileStamp(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? StampOf(st) : FileStamp{};
}

FileStamp ReadFileStamp(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? StampOf(st) : FileStamp{};
}

bool ChangedSince(const FileStamp& known, const FileStamp& now) {
    if (!known.exists) return false;
    // Another file renamed over this one (a copy that kept its time) is another inode.
    return !now.exists || now.device != known.device || now.inode != known.inode ||
           now.size != known.size || now.modifiedNs != known.modifiedNs;
}

std::string LeadsTo(const std::string& path) {
    std::error_code unknown;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, unknown);
    if (unknown || real == Absolute(path)) return {};
    return real.string();
}

bool SameFile(const std::string& a, const std::string& b) {
    // One name is one file, there or not: no look at the disk tells more.
    if (a == b) return true;
    const FileStamp sa = ReadFileStamp(a), sb = ReadFileStamp(b);
    if (sa.exists && sb.exists) return sa.device == sb.device && sa.inode == sb.inode;
    return Absolute(a) == Absolute(b);
}

} // namespace rw
