#include "filewriter/NewFile.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "filewriter/FileAttributes.h"
#include "filewriter/FileCalls.h"
#include "filewriter/SystemCalls.h"
#include "filewriter/WorkFile.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAccessList = "system.posix_acl_access";

// The mode and access list the kernel gave a new file.
struct KernelRights {
    mode_t mode = 0;
    std::vector<char> accessList;
};

// The rights of a new file in folder, learnt from one made empty and removed at once,
// where the writer's files can't be unnamed (those get them from the kernel itself).
bool LearnKernelRights(int folder, const fs::path& folderPath, const std::string& name,
                       KernelRights& rights) {
    WorkFile probe = CreateNamedWorkFile(folder, folderPath, name, 0666);
    struct stat st {};
    const bool known = probe.fd.Open() && ::fstat(probe.fd.Get(), &st) == 0;
    if (known) {
        rights.mode = st.st_mode & 07777;
        rights.accessList.resize(4096);
        const ssize_t n = Sys().GetAttribute(probe.fd.Get(), kAccessList, rights.accessList.data(),
                                             rights.accessList.size());
        rights.accessList.resize(n > 0 ? std::size_t(n) : 0);
    }
    const int err = errno;
    DropWorkFile(probe);
    errno = err;
    return known;
}

bool GiveKernelRights(int fd, const KernelRights& rights) {
    return (rights.accessList.empty() ||
            Sys().SetAttribute(fd, kAccessList, rights.accessList.data(),
                               rights.accessList.size()) == 0) &&
           ::fchmod(fd, rights.mode) == 0;
}

// Gives the work file the owner (-1: its own) and group given; false where it can't be
// given them.
bool GiveOwner(int work, gid_t gid, uid_t uid = uid_t(-1)) {
    struct stat mine {};
    return ::fstat(work, &mine) == 0 &&
           (((uid == uid_t(-1) || mine.st_uid == uid) && mine.st_gid == gid) ||
            ::fchown(work, uid, gid) == 0);
}

// Gives the work file the extended attributes and mode of the file open at from.
bool GiveAttributes(int work, int from, const struct stat& old) {
    return MatchAttributes(from, work) && ::fchmod(work, old.st_mode & 07777) == 0;
}

// Gives the work file the group, attributes and mode of the file it copies; where this
// user can't give it that group (not one of theirs), the mode without the group's bits,
// so that the copy is never open to more than the original.
bool GiveLike(int work, const NewFileRights& rights) {
    struct stat like = rights.likeStat;
    if (!GiveOwner(work, like.st_gid)) {
        if (errno != EPERM) return false;
        like.st_mode &= ~mode_t(070);
    }
    return GiveAttributes(work, rights.like, like);
}

// One try at the new file, unnamed where allowed.
bool TryNew(int folder, const fs::path& folderPath, const std::string& name, const Fill& fill,
            const NewFileRights& rights, Unnamed unnamed) {
    const std::string hint = NameBeside(name);
    const bool kernels = rights.kind == NewFileRights::AnyNewFile;
    WorkFile work = CreateWorkFile(folder, folderPath, hint, kernels ? 0666 : 0600, unnamed);
    const bool named = !work.name.empty();
    KernelRights learnt;
    const bool like = rights.kind == NewFileRights::Like;
    const bool ok =
        work.fd.Open() &&
        (!named || !kernels || LearnKernelRights(folder, folderPath, hint + "~", learnt)) &&
        (!like || GiveLike(work.fd.Get(), rights)) && fill(work.fd.Get()) &&
        Sys().Sync(work.fd.Get()) == 0 &&
        (!named || !kernels || GiveKernelRights(work.fd.Get(), learnt)) &&
        PlaceWorkFile(work, name, false);
    const int err = errno;
    DropWorkFile(work);
    errno = err;
    return ok;
}

// Whether a file can't be made beside the target for want of rights there, where the
// target itself may still be written.
bool NoRightsBeside(int err) {
    return err == EACCES || err == EPERM || err == EROFS;
}

// One try at renaming the new content over the target, with everything it was.
Replaced TryReplace(const Place& place, int file, const struct stat& old, const Fill& fill,
                    Unnamed unnamed) {
    const std::string hint = NameBeside(place.name);
    WorkFile work =
        CreateWorkFile(place.folder.Get(), place.path.parent_path(), hint, 0600, unnamed);
    Replaced result = Replaced::Failed;
    if (!work.fd.Open())
        result = NoRightsBeside(errno) ? Replaced::InPlace : Replaced::Failed;
    else if (!GiveOwner(work.fd.Get(), old.st_gid, old.st_uid))
        result = Replaced::InPlace;
    else if (!fill(work.fd.Get()) || Sys().Sync(work.fd.Get()) != 0)
        result = Replaced::Failed;
    // The mode and list last: while it is written, the file is the user's alone.
    else if (!GiveAttributes(work.fd.Get(), file, old))
        result = Replaced::InPlace;
    else if (PlaceWorkFile(work, place.name, true))
        result = Replaced::Done;
    const int err = errno;
    DropWorkFile(work);
    errno = err;
    return result;
}

} // namespace

bool MakeNewFile(int folder, const fs::path& folderPath, const std::string& name, const Fill& fill,
                 const NewFileRights& rights) {
    // ENOLINK: an unnamed file can't be named here; a named one can.
    const bool made =
        TryNew(folder, folderPath, name, fill, rights, Unnamed::Allowed) ||
        (errno == ENOLINK && TryNew(folder, folderPath, name, fill, rights, Unnamed::Refused));
    // A folder that can't be flushed (some FUSE mounts) leaves the name as safe as the
    // file system keeps any.
    if (made) (void)SyncFolder(folder);
    return made;
}

Replaced ReplaceFile(const Place& place, int file, const struct stat& old, const Fill& fill) {
    Replaced result = TryReplace(place, file, old, fill, Unnamed::Allowed);
    if (result == Replaced::Failed && errno == ENOLINK)
        result = TryReplace(place, file, old, fill, Unnamed::Refused);
    if (result == Replaced::Done) (void)SyncFolder(place.folder.Get());
    return result;
}

} // namespace rw
