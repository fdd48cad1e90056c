#include "filewriter/FollowLinks.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/FileCalls.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it gives up on a path.
constexpr int kMaxLinks = 40;

// The kernel's rule for links in shared folders (fs.protected_symlinks), applied here also
// where the system leaves it off.
bool MayFollow(const struct stat& link, const fs::path& folder) {
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return true;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

} // namespace

std::optional<fs::path> FollowLinks(const std::string& path) {
    fs::path at = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        if (!MayFollow(st, FolderOf(at))) {
            errno = EACCES;
            return std::nullopt;
        }
        std::error_code ec;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) return at;
        at = to.is_absolute() ? to : FolderOf(at) / to;
    }
    errno = ELOOP;
    return std::nullopt;
}

} // namespace rw
