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

// The plain file a path names (its links followed as a save follows them), looked at as
// a path only, and opened for reading only where a backup may be its: an open tells those
// who watch the file of it, and is the reader's to make.
class FileLookedAt {
  public:
    explicit FileLookedAt(const std::string& path) : place_(WalkTo(path)) {
        if (place_)
            look_.Reset(::openat(place_->folder.Get(), place_->name.c_str(),
                                 O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (look_.Open() && (::fstat(look_.Get(), &was_) != 0 || !S_ISREG(was_.st_mode)))
            look_.Reset();
    }
    bool Found() const { return look_.Open(); }
    int Look() const { return look_.Get(); }
    const std::filesystem::path& Path() const { return place_->path; }
    // The file open for reading, where it is still the one looked at; -1 where not.
    int Read() {
        if (file_.Open()) return file_.Get();
        file_.Reset(::openat(place_->folder.Get(), place_->name.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat is {};
        if (file_.Open() && (::fstat(file_.Get(), &is) != 0 || is.st_dev != was_.st_dev ||
                             is.st_ino != was_.st_ino))
            file_.Reset();
        return file_.Get();
    }

  private:
    std::optional<Place> place_;
    struct stat was_ {};
    Descriptor look_, file_;
};

std::optional<Backup> TornBackupOf(FileLookedAt& file, const FileHint& hint,
                                   const std::vector<StatePlace>& places) {
    const std::string name = AbsolutePath(file.Path());
    std::optional<Backup> told;
    ForEachBackup(places, [&](const StatePlace& at, StoredBackup& backup) {
        if (told || !(backup.Named(name) || MayBe(backup.hint, hint))) return;
        if (file.Read() < 0 || JudgeFile(file.Read(), backup) != FileBytes::Torn) return;
        // The name it was found by, so that a month's keep never ends while it is torn.
        if (at.openAt.empty()) AddName(backup, name);
        told = Told(at, backup);
    });
    return told;
}

std::optional<Backup> EarlierBackupOf(FileLookedAt& file, const FileHint& hint,
                                      const std::vector<StatePlace>& places) {
    std::string name = EarlierName(file.Look(), hint, file.Path());
    // A path gives no generation: the file itself is asked, as that version asked it.
    if (EarlierNameHasPath(name) && file.Read() >= 0) name = EarlierName(file.Read(), file.Path());
    std::optional<Backup> told;
    const auto judge = [&](const StatePlace& at, const Descriptor& kept, const struct stat& st) {
        if (told || file.Read() < 0) return;
        // The file holds the content kept whole: no save of it was left torn.
        if (JudgeBytes(file.Read(), kept.Get(), {}) == FileBytes::Old)
            return RemoveEarlierBackup(at, name);
        told = Backup{at.folder.path / name, int64_t(st.st_size), uint64_t(st.st_dev),
                      uint64_t(st.st_ino), at.openAt};
    };
    ForEachEarlierBackup(places, name, judge);
    return told;
}

} // namespace

BackupsFound BackupsAtOpen(const std::string& path) {
    FileLookedAt file(path);
    if (!file.Found()) return {};
    const std::vector<StatePlace> places = StateFoldersToRead(kBackupsFolder);
    const FileHint hint = HintOf(file.Look());
    BackupsFound found{TornBackupOf(file, hint, places), std::nullopt};
    if (!found.torn) found.earlier = EarlierBackupOf(file, hint, places);
    return found;
}

std::optional<Backup> BackupOf(const std::string& path) {
    FileLookedAt file(path);
    if (!file.Found()) return std::nullopt;
    return TornBackupOf(file, HintOf(file.Look()), StateFoldersToRead(kBackupsFolder));
}

std::optional<Backup> EarlierBackupOf(const std::string& path) {
    FileLookedAt file(path);
    if (!file.Found()) return std::nullopt;
    return EarlierBackupOf(file, HintOf(file.Look()), StateFoldersToRead(kBackupsFolder));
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
