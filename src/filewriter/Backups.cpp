#include "filewriter/Backups.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/inner/BackupSearch.h"
#include "filewriter/inner/EarlierBackups.h"
#include "filewriter/inner/FollowLinks.h"
#include "filewriter/inner/InPlace.h"

namespace rw {
namespace {

Backup Told(const StatePlace& place, const StoredBackup& backup) {
    Backup told;
    told.path = backup.path / backup.keptName;
    told.openAt = place.openAt;
    struct stat st {};
    const Descriptor kept = OpenPart(backup, backup.keptName);
    if (kept.Open() && ::fstat(kept.Get(), &st) == 0) {
        told.size = st.st_size;
        told.device = st.st_dev;
        told.inode = st.st_ino;
    }
    return told;
}

// The plain file at place, looked at as a path only (was: what it is), and opened for
// reading only where a backup may be its: an open tells those who watch the file of it,
// and is the reader's to make.
Descriptor LookAt(const Place& place, struct stat& was) {
    Descriptor look(
        ::openat(place.folder.Get(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (look.Open() && (::fstat(look.Get(), &was) != 0 || !S_ISREG(was.st_mode))) look.Reset();
    return look;
}

// The file at place open for reading, where it is still the one looked at (was).
Descriptor OpenToRead(const Place& place, const struct stat& was) {
    Descriptor file(::openat(place.folder.Get(), place.name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat is {};
    if (file.Open() &&
        (::fstat(file.Get(), &is) != 0 || is.st_dev != was.st_dev || is.st_ino != was.st_ino))
        file.Reset();
    return file;
}

} // namespace

std::optional<Backup> BackupOf(const std::string& path) {
    const std::optional<Place> place = WalkTo(path);
    if (!place) return std::nullopt;
    struct stat was {};
    const Descriptor look = LookAt(*place, was);
    if (!look.Open()) return std::nullopt;
    const FileHint hint = HintOf(look.Get());
    const std::string name = AbsolutePath(place->path);
    Descriptor file;
    std::optional<Backup> told;
    ForEachBackup([&](const StatePlace& at, StoredBackup& backup) {
        if (told || !(backup.Named(name) || MayBe(backup.hint, hint))) return;
        if (!file.Open()) file = OpenToRead(*place, was);
        if (!file.Open() || JudgeFile(file.Get(), backup) != FileBytes::Torn) return;
        // The name it was found by, so that a month's keep never ends while it is torn.
        if (at.openAt.empty()) AddName(backup, name);
        told = Told(at, backup);
    });
    return told;
}

std::optional<Backup> EarlierBackupOf(const std::string& path) {
    const std::optional<Place> place = WalkTo(path);
    if (!place) return std::nullopt;
    struct stat was {};
    const Descriptor look = LookAt(*place, was);
    if (!look.Open()) return std::nullopt;
    std::string name = EarlierName(look.Get(), place->path);
    Descriptor file;
    // A path gives no generation: the file itself is asked, as that version asked it.
    if (EarlierNameHasPath(name) && (file = OpenToRead(*place, was)).Open())
        name = EarlierName(file.Get(), place->path);
    std::optional<Backup> told;
    const auto judge = [&](const StatePlace& at, const Descriptor& kept, const struct stat& st) {
        if (told || (!file.Open() && !(file = OpenToRead(*place, was)).Open())) return;
        // The file holds the content kept whole: no save of it was left torn.
        if (JudgeBytes(file.Get(), kept.Get(), {}) == FileBytes::Old)
            return RemoveEarlierBackup(at, name);
        told = Backup{at.folder.path / name, int64_t(st.st_size), uint64_t(st.st_dev),
                      uint64_t(st.st_ino), at.openAt};
    };
    ForEachEarlierBackup(name, judge);
    return told;
}

Descriptor OpenBackup(const Backup& backup) {
    Descriptor kept(::open(backup.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (kept.Open() &&
        (::fstat(kept.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
         uint64_t(st.st_dev) != backup.device || uint64_t(st.st_ino) != backup.inode))
        kept.Reset();
    return kept;
}

RestoreResult RestoreBackup(const Backup& backup, const std::string& path) {
    const Target target = OpenTarget(path);
    const int file = target.file.Get();
    // Gone, no plain file, or removed since: not the file the question was about.
    if (target.error == EINVAL || target.error == ESTALE || (!target.error && file < 0))
        return RestoreResult::FileChanged;
    if (target.error) {
        errno = target.error;
        return RestoreResult::Failed;
    }
    // Locked until the file is whole: a write in place waits, and what is judged stays so.
    switch (const int err = LockTarget(target)) {
    case 0:
        break;
    case EAGAIN:
        return RestoreResult::InUse;
    case ESTALE:
        return RestoreResult::FileChanged;
    default:
        errno = err;
        return RestoreResult::Failed;
    }
    std::optional<StoredBackup> found;
    ForEachBackup([&](const StatePlace&, StoredBackup& stored) {
        if (!found && stored.path / stored.keptName == backup.path) found = std::move(stored);
    });
    const Descriptor kept = found ? OpenBackup(backup) : Descriptor();
    if (!kept.Open()) return RestoreResult::BackupChanged;
    struct stat st {
    }, part{};
    const Descriptor own = OpenPart(*found, found->keptName);
    if (!own.Open() || ::fstat(own.Get(), &part) != 0 || ::fstat(kept.Get(), &st) != 0 ||
        part.st_ino != st.st_ino || part.st_dev != st.st_dev)
        return RestoreResult::BackupChanged;
    if (JudgeFile(file, *found) != FileBytes::Torn) return RestoreResult::FileChanged;
    if (!FillFromStart(file, CopyOf(kept.Get()))) return RestoreResult::Failed;
    EndBackupsOf(file, target.place.path);
    return RestoreResult::Restored;
}

} // namespace rw
