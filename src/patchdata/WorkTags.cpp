/*
 * Reads the extended attributes that mark save files, telling a missing or foreign mark from a
 * file system that takes no marks.
 */
#include "patchdata/WorkTags.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rw {
bool TagsNotTaken(int err) {
    return err == ENOTSUP || err == EOPNOTSUPP;
}

Tag TagOf(int fd, const char* tag, const std::string& targetName) {
    char value[512];
    const ssize_t n = ::fgetxattr(fd, tag, value, sizeof value);
    if (n < 0 && TagsNotTaken(errno)) return Tag::NotTakenHere;
    // A missing attribute, or a value over 512 bytes, gives n = -1, which equals no name's length,
    // so memcmp sees only bytes that were filled.
    const bool ours = n == static_cast<ssize_t>(targetName.size()) &&
                      std::memcmp(value, targetName.data(), targetName.size()) == 0;
    return ours ? Tag::Ours : Tag::None;
}

bool FolderTakesTags(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true; // nothing will be made there either
    char value[1];
    // Size 0 asks only for the value's length, so value stays unwritten.
    const bool takes = ::fgetxattr(fd, kWorkTag, value, 0) >= 0 || !TagsNotTaken(errno);
    ::close(fd);
    return takes;
}

} // namespace rw
