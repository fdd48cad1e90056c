#include "filewriter/inner/FollowLinks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <deque>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "filewriter/SafeFileWrite.h"
#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/SystemCalls.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows before it gives up on a path.
constexpr int kMaxLinks = 40;

// A sticky folder everyone may write, where another user's file is not written.
bool Shared(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

bool FileTrusted(uid_t owner, const struct stat& folder) {
    return !Shared(folder) || owner == ::geteuid() || owner == folder.st_uid;
}

// Whether someone besides its owner may write the folder: a group or other write bit.
// Where an access list gives a user or a group write, the group bits are its mask, which
// then shows it.
bool OthersMayWrite(const struct stat& folder) {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// In a folder that others may write, anyone of them could have put a link at any name,
// its owner too when it is not the user: only the user's and root's links are followed.
bool LinkTrusted(uid_t owner, const struct stat& folder) {
    return !OthersMayWrite(folder) || owner == ::geteuid() || owner == 0;
}

void Split(const std::string& path, std::deque<std::string>& parts, bool atFront) {
    std::deque<std::string> found;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        if (slash > at) found.push_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    if (atFront)
        parts.insert(parts.begin(), found.begin(), found.end());
    else
        parts.insert(parts.end(), found.begin(), found.end());
}

// Moves place to the folder root, or to the working folder.
bool Start(Place& place, bool root) {
    place.folder = Descriptor(::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    place.path = root ? fs::path("/") : fs::path();
    return place.folder.Open() && ::fstat(place.folder.Get(), &place.folderStat) == 0;
}

std::string LinkText(int link) {
    std::string to(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(link, "", to.data(), to.size());
    to.resize(n > 0 ? std::size_t(n) : 0);
    return to;
}

// Asked of the file system itself rather than a cache (a network or FUSE mount): a hard
// link made a moment ago must part no names.
int64_t LinkCount(int fd) {
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_NLINK, &st) != 0) return -1;
    return st.stx_nlink;
}

// The target found open at file, checked; its error where it may not be written.
int CheckTarget(const Place& place, int file, struct stat& old, int64_t& links) {
    if (::fstat(file, &old) != 0) return errno;
    if (!FileTrusted(old.st_uid, place.folderStat)) return EACCES;
    if (!S_ISREG(old.st_mode)) return EINVAL;
    links = LinkCount(file);
    return links < 0 ? errno : 0;
}

// Another open file description's lock on the file that keeps a write lock off: a
// reader's, where no other's write lock is there.
bool HeldByAReader(int fd) {
    const std::optional<bool> writeLocked = WriteLockedByAnother(fd);
    return writeLocked && !*writeLocked;
}

} // namespace

std::optional<Place> WalkTo(const std::string& path, RefusedLink* refused, LastLink lastLink) {
    Place place;
    std::deque<std::string> parts;
    Split(path, parts, false);
    if (!Start(place, path.starts_with("/"))) return std::nullopt;
    if (parts.empty()) parts.push_back(".");
    for (int links = 0; !parts.empty();) {
        const std::string part = parts.front();
        parts.pop_front();
        const bool last = parts.empty();
        if (part == "." && !last) continue;
        // Opened, not looked up: what is looked at is what the walk goes on from.
        Descriptor at(::openat(place.folder.Get(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!at.Open()) {
            if (!last || errno != ENOENT) return std::nullopt;
        } else if (::fstat(at.Get(), &st) != 0) {
            return std::nullopt;
        }
        if (at.Open() && S_ISLNK(st.st_mode) && !(last && lastLink == LastLink::Keep)) {
            const std::string to = LinkText(at.Get());
            if (!LinkTrusted(st.st_uid, place.folderStat)) {
                if (refused)
                    *refused = {place.path / part, st.st_uid, (place.path / to).lexically_normal()};
                errno = EACCES;
                return std::nullopt;
            }
            if (++links > kMaxLinks || to.empty()) {
                errno = to.empty() ? ENOENT : ELOOP;
                return std::nullopt;
            }
            Split(to, parts, true);
            if (to.starts_with("/") && !Start(place, true)) return std::nullopt;
            if (parts.empty()) parts.push_back(".");
            continue;
        }
        if (last) {
            place.name = part;
            place.path = place.path / part;
            return place;
        }
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return std::nullopt;
        }
        place.folder = std::move(at);
        place.folderStat = st;
        place.path = part == ".." && place.path.has_relative_path() ? place.path.parent_path()
                                                                    : place.path / part;
    }
    errno = ENOENT;
    return std::nullopt;
}

std::optional<fs::path> FollowLinks(const std::string& path) {
    std::optional<Place> place = WalkTo(path);
    if (!place) return std::nullopt;
    return place->path;
}

Target OpenTarget(const std::string& path) {
    // A file removed or replaced between the walk and the open is looked up again.
    for (int tries = 0;; ++tries) {
        Target target;
        target.asked = path;
        RefusedLink refused;
        std::optional<Place> place = WalkTo(path, &refused);
        if (!place) {
            target.error = errno;
            if (!refused.link.empty()) target.refused = refused;
            target.place.path = path;
            return target;
        }
        target.place = std::move(*place);
        // O_NONBLOCK: a FIFO put there opens at once, and is then refused as no plain file.
        target.file = Descriptor(::openat(target.place.folder.Get(), target.place.name.c_str(),
                                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!target.file.Open()) {
            target.error = errno == ENOENT ? 0 : errno;
            return target;
        }
        target.error = CheckTarget(target.place, target.file.Get(), target.old, target.links);
        if (!target.error && target.links == 0) {
            if (tries < 3) continue;
            target.error = ESTALE; // replaced again and again: another save's outcome
        }
        if (target.error) target.file = Descriptor();
        return target;
    }
}

bool StillAt(const Target& target) {
    const std::optional<Place> place = WalkTo(target.asked);
    struct stat now {};
    return place &&
           ::fstatat(place->folder.Get(), place->name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           now.st_dev == target.old.st_dev && now.st_ino == target.old.st_ino;
}

int LockTarget(const Target& target) {
    const int fd = target.file.Get();
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + Sys().LockPatience();
    auto pause = std::chrono::milliseconds(1);
    while (Sys().Lock(fd, &whole) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return errno;
        // A reader may hold the file for as long as she keeps it open; another save only
        // while it writes.
        if (HeldByAReader(fd) || std::chrono::steady_clock::now() >= deadline) return EAGAIN;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return target.links > 0 && StillAt(target) ? 0 : ESTALE;
}

} // namespace rw
