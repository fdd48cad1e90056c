/*
 * Copies extended attributes from a file named by path to one already open. The names are listed
 * first, then each value is read and set in turn. Both the list and a value can grow between
 * asking for the size and reading, so each is asked for again a limited number of times. The calls
 * used do not follow a link at the path.
 */
#include "patchdata/FileAttributes.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/xattr.h>

#include "patchdata/WorkTags.h"

namespace rw {
namespace {

// The marks of the program's own work files, which the file saved never carries on.
constexpr const char* kOwnPrefix = "user.rigwright.";

// The value of one attribute, read again while it grows between the calls.
bool ValueOf(const std::filesystem::path& from, const char* name, std::vector<char>& value) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::lgetxattr(from.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        value.resize(std::size_t(size));
        const ssize_t got = ::lgetxattr(from.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return true;
        }
        // ERANGE means the value outgrew the buffer since its size was asked, so only that error
        // is worth another round.
        if (errno != ERANGE) return false;
    }
    return false;
}

} // namespace

bool CopyAttributes(const std::filesystem::path& from, int to) {
    std::vector<char> names;
    for (int attempt = 0;; ++attempt) {
        const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
        if (size < 0) return TagsNotTaken(errno);
        if (size == 0) return true;
        names.resize(std::size_t(size));
        const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(std::size_t(got));
            break;
        }
        // Attempts count from 0, so this gives up after the fourth, as ValueOf does.
        if (errno != ERANGE || attempt == 3) return false;
    }
    std::vector<char> value;
    // The names lie end to end, each closed by a zero byte: "user.a" and "user.b" start at 0 and
    // 7, and the loop ends at 14.
    for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        if (std::strncmp(name, kOwnPrefix, std::strlen(kOwnPrefix)) == 0) continue;
        // One failure ends the copy, and attributes already set stay on the new file.
        if (!ValueOf(from, name, value) ||
            ::fsetxattr(to, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace rw
