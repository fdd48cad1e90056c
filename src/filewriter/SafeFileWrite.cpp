#include "filewriter/SafeFileWrite.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/Backups.h"
#include "filewriter/FileCalls.h"
#include "filewriter/FollowLinks.h"
#include "filewriter/NewFile.h"
#include "filewriter/WorkFile.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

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

SaveOutcome SaveNew(const Place& place, const Fill& fill, const NewFileRights& rights) {
    if (!MakeNewFile(place.folder.Get(), place.path.parent_path(), place.name, fill, rights))
        return Failed(place.path, errno);
    return Saved(place.path);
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
    const Replaced result = ReplaceFile(place, file, old, fill);
    if (result == Replaced::InPlace) return SaveInPlace(place.path, file, fill);
    if (result == Replaced::Failed) return Failed(place.path, errno);
    BackupFor(file).Remove();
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
    return SaveNew(*place, fill, {});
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
    NewFileRights like{NewFileRights::Like, from};
    if (::fstat(from, &like.likeStat) != 0) return Failed(place->path, errno);
    return SaveNew(*place, CopyOf(from), like);
}

} // namespace rw
