#include "filewriter/SafeFileWrite.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "filewriter/Backups.h"
#include "filewriter/FileAttributes.h"
#include "filewriter/FileCalls.h"
#include "filewriter/FollowLinks.h"
#include "filewriter/SystemCalls.h"
#include "filewriter/WorkFile.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Writes the whole new content at fd's position; false with errno set.
using Fill = std::function<bool(int fd)>;

constexpr const char* kAccessList = "system.posix_acl_access";

SaveOutcome Failed(const fs::path& file, int err) {
    SaveOutcome out;
    out.error = err;
    out.file = file;
    return out;
}

SaveOutcome Saved(const fs::path& file) {
    SaveOutcome out;
    out.ok = true;
    out.file = file;
    return out;
}

// What a new file in a folder is given: the mode and access list the kernel made for
// one, as for any program's new file.
struct NewFileRights {
    mode_t mode = 0;
    std::vector<char> accessList;
};

// The rights of a new file in folder, learnt from one made empty and removed at once,
// where the writer's files can't be unnamed (those get them from the kernel itself).
bool LearnNewFileRights(const Place& place, const std::string& name, NewFileRights& rights) {
    WorkFile probe = CreateNamedWorkFile(place.folder.Get(), place.path.parent_path(), name, 0666);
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

bool GiveRights(int fd, const NewFileRights& rights) {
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

// A hidden name of its own beside the target, short enough for any target's name.
std::string NameBeside(const std::string& target) {
    return "." + target.substr(0, 200) + "." + RandomHex();
}

// How a new file is made: given its rights by the kernel, or those of the file like.
struct NewFile {
    const Place& place;
    const Fill& fill;
    int like = -1;
    struct stat likeStat {};
};

// One try at the new file, unnamed where allowed.
bool MakeNew(const NewFile& f, Unnamed unnamed) {
    const std::string hint = NameBeside(f.place.name);
    WorkFile work = CreateWorkFile(f.place.folder.Get(), f.place.path.parent_path(), hint,
                                   f.like >= 0 ? 0600 : 0666, unnamed);
    NewFileRights rights;
    const bool named = !work.name.empty();
    const bool ok = work.fd.Open() &&
                    (!named || f.like >= 0 || LearnNewFileRights(f.place, hint + "~", rights)) &&
                    (f.like < 0 || (GiveOwner(work.fd.Get(), f.likeStat.st_gid) &&
                                    GiveAttributes(work.fd.Get(), f.like, f.likeStat))) &&
                    f.fill(work.fd.Get()) && Sys().Sync(work.fd.Get()) == 0 &&
                    (!named || f.like >= 0 || GiveRights(work.fd.Get(), rights)) &&
                    PlaceWorkFile(work, f.place.name, false);
    const int err = errno;
    DropWorkFile(work);
    errno = err;
    return ok;
}

SaveOutcome SaveNew(const NewFile& f) {
    const bool ok =
        MakeNew(f, Unnamed::Allowed) || (errno == ENOLINK && MakeNew(f, Unnamed::Refused));
    if (!ok) return Failed(f.place.path, errno);
    SyncFolder(f.place.folder.Get());
    return Saved(f.place.path);
}

enum class Replaced { Done, Failed, InPlace };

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

// The new content written over the file itself, so that it stays the same file, with
// its old content backed up first. A failure puts the old content back, or says where
// it is.
SaveOutcome SaveInPlace(const fs::path& target, int file, const Fill& fill) {
    BackupFor backup(file);
    if (!backup.Keep()) {
        SaveOutcome out = Failed(target, errno);
        out.noBackup = true;
        return out;
    }
    if (FillFromStart(file, fill)) {
        backup.Remove();
        return Saved(target);
    }
    SaveOutcome out = Failed(target, errno);
    if (backup.PutBack())
        backup.Remove();
    else
        out.keptAt = backup.Path();
    return out;
}

SaveOutcome SaveOver(const Place& place, int file, const struct stat& old, const Fill& fill) {
    // A rename would part the file from its other names.
    const int64_t links = LinkCount(file);
    if (links < 0) return Failed(place.path, errno);
    // Removed or replaced since it was opened: what the user saves would go nowhere.
    if (links == 0) return Failed(place.path, ESTALE);
    if (links > 1) return SaveInPlace(place.path, file, fill);
    Replaced result = TryReplace(place, file, old, fill, Unnamed::Allowed);
    if (result == Replaced::Failed && errno == ENOLINK)
        result = TryReplace(place, file, old, fill, Unnamed::Refused);
    if (result == Replaced::InPlace) return SaveInPlace(place.path, file, fill);
    if (result == Replaced::Failed) return Failed(place.path, errno);
    BackupFor(file).Remove();
    SyncFolder(place.folder.Get());
    return Saved(place.path);
}

// The file at place, open for writing and locked, when it is there and a plain file
// this user may write there; not open with errno ENOENT when there is none.
Descriptor OpenTarget(const Place& place, struct stat& st) {
    Descriptor file(::openat(place.folder.Get(), place.name.c_str(),
                             O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Open()) return file;
    int err = 0;
    if (::fstat(file.Get(), &st) != 0 || !MayWriteExisting(place, st))
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EINVAL;
    else if (!LockWhole(file.Get()))
        err = errno;
    if (err) {
        file.Reset();
        errno = err;
    }
    return file;
}

SaveOutcome SaveSafely(const std::string& path, const Fill& fill) {
    const std::optional<Place> place = WalkTo(path);
    if (!place) return Failed(path, errno);
    RemoveLeftovers();
    RemoveOldBackups();
    struct stat old {};
    const Descriptor file = OpenTarget(*place, old);
    if (file.Open()) return SaveOver(*place, file.Get(), old, fill);
    if (errno != ENOENT) return Failed(place->path, errno);
    return SaveNew({*place, fill});
}

Fill CopyOf(int from) {
    return [from](int fd) { return ::lseek(from, 0, SEEK_SET) == 0 && CopyAll(from, fd); };
}

} // namespace

SaveOutcome SaveBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return SaveSafely(path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

SaveOutcome SaveCopy(int from, const std::string& path) {
    return SaveSafely(path, CopyOf(from));
}

SaveOutcome SaveNewCopy(int from, const std::string& path) {
    const std::optional<Place> place = WalkTo(path);
    if (!place) return Failed(path, errno);
    const Fill fill = CopyOf(from);
    NewFile f{*place, fill, from};
    if (::fstat(from, &f.likeStat) != 0) return Failed(place->path, errno);
    return SaveNew(f);
}

} // namespace rw
