/*
 * Gives a newly made file its owner, group, extended attributes and mode, taken from another file
 * or from what the kernel gives new files. The order matters throughout: changing the owner or
 * group can clear mode bits, and setting an access list rewrites them, so the group comes first,
 * then the attributes, and the mode last. GiveLike runs that whole chain, while LearnKernelRights
 * and GiveKernelRights pass on the kernel's own choice. A step that fails stops the chain and
 * makes the call return false, apart from the refusals GiveMode and GiveLike allow for.
 */
#include "filewriter/inner/FileRights.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "filewriter/inner/SystemCalls.h"
#include "filewriter/inner/WorkFiles.h"

namespace rw {
namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

bool NotTakenHere(int err) {
    return err == ENOTSUP || err == EOPNOTSUPP;
}

// A list or a value, read again while it grows between the calls.
template <class Read> bool ReadGrowing(Read read, std::vector<char>& out) {
    // The first call asks for the size and the second reads. If the data grew in between, the
    // second fails with ERANGE and both are repeated, four times at most, so a list that keeps
    // changing can't hold the save up forever.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(std::size_t(size));
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0) {
            // The data may also have shrunk since its size was asked, so the buffer is cut to what
            // was read.
            out.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    return false;
}

bool AttributeNames(int fd, std::vector<std::string>& out) {
    std::vector<char> list;
    if (!ReadGrowing([fd](char* p, std::size_t n) { return Sys().ListAttributes(fd, p, n); }, list))
        return NotTakenHere(errno);
    // The names lie end to end, each closed by a zero byte: for user.a and user.b, at goes 0, 7,
    // 14 and stops at the size of the list.
    for (std::size_t at = 0; at < list.size(); at += std::strlen(&list[at]) + 1)
        out.emplace_back(&list[at]);
    return true;
}

// Gives the file open at to exactly the extended attributes of the file open at from,
// its access list among them, and not those the folder's defaults gave it. False when one
// could not be read, set or removed: the new file would then not be what the old one was.
bool MatchAttributes(int from, int to) {
    std::vector<std::string> wanted, had;
    if (!AttributeNames(from, wanted) || !AttributeNames(to, had)) return false;
    // Attributes the source lacks are taken off first. ENODATA means one has already gone, which
    // is the result wanted.
    for (const std::string& name : had)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            Sys().RemoveAttribute(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    std::vector<char> value;
    for (const std::string& name : wanted) {
        const auto read = [&](void* p, std::size_t n) {
            return Sys().GetAttribute(from, name.c_str(), p, n);
        };
        // Where the new file can't take an attribute that the source has, the whole match fails;
        // nothing is dropped silently.
        if (!ReadGrowing(read, value) ||
            Sys().SetAttribute(to, name.c_str(), value.data(), value.size()) != 0)
            return false;
    }
    return true;
}

} // namespace

bool LearnKernelRights(int folder, const std::filesystem::path& folderPath, const std::string& name,
                       KernelRights& rights) {
    WorkFile probe(folder, folderPath);
    struct stat st {};
    if (!probe.Create(Naming::Hidden, name, 0666, 0666) || ::fstat(probe.Fd(), &st) != 0)
        return false;
    // Only the permission bits are kept, without the file type: 0100644 becomes 0644.
    rights.mode = st.st_mode & 07777;
    rights.accessList.resize(4096);
    const ssize_t n = Sys().GetAttribute(probe.Fd(), kAccessList, rights.accessList.data(),
                                         rights.accessList.size());
    // No list, or one that can't be read, leaves this empty, and GiveKernelRights then sets the
    // mode alone.
    rights.accessList.resize(n > 0 ? std::size_t(n) : 0);
    return true;
}

bool GiveKernelRights(int fd, const KernelRights& rights) {
    return (rights.accessList.empty() ||
            Sys().SetAttribute(fd, kAccessList, rights.accessList.data(),
                               rights.accessList.size()) == 0) &&
           GiveMode(fd, rights.mode);
}

bool GiveMode(int fd, mode_t mode) {
    return Sys().ChangeMode(fd, mode) == 0 || errno == ENOSYS || errno == EPERM;
}

bool GiveOwner(int fd, gid_t gid, uid_t uid) {
    struct stat mine {};
    // When owner and group already fit, fchown is not called, so a user without the right to
    // change them still succeeds. A uid of -1 matches any owner, and fchown leaves the owner alone
    // for it.
    return ::fstat(fd, &mine) == 0 &&
           (((uid == uid_t(-1) || mine.st_uid == uid) && mine.st_gid == gid) ||
            ::fchown(fd, uid, gid) == 0);
}

bool GiveAttributes(int fd, int from, const struct stat& old) {
    return MatchAttributes(from, fd) && GiveMode(fd, old.st_mode & 07777);
}

bool GiveLike(int fd, const NewFileRights& rights) {
    struct stat like = rights.likeStat;
    if (!GiveOwner(fd, like.st_gid)) {
        // Only a refusal for lack of rights is made up for by a narrower mode; any other error
        // fails the call.
        if (errno != EPERM) return false;
        // 0664 becomes 0604. With an access list the group bits are its mask, so clearing them
        // also shuts out the users and groups it names. like is a copy, so the caller's likeStat
        // stays as it was.
        like.st_mode &= ~mode_t(070);
    }
    return GiveAttributes(fd, rights.like, like);
}

} // namespace rw
