#include "filewriter/Backups.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/BackupSearch.h"
#include "filewriter/FollowLinks.h"
#include "filewriter/SafeFileWrite.h"
#include "filewriter/SystemCalls.h"

namespace rw {
namespace {

// How long a backup whose file is no longer torn, nor whole by its save (mended, or gone
// at every name), is kept from when that was first seen.
constexpr std::time_t kKeptAfter = 30 * 24 * 60 * 60;

// Writes what fill writes over the file at fd from its start, and ends the file there,
// on disk. A file of that length already is not cut (FAT through FUSE refuses that).
bool FillFromStart(int fd, const Fill& fill) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !fill(fd)) return false;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    return end >= 0 && ::fstat(fd, &st) == 0 &&
           (st.st_size == end || Sys().Truncate(fd, end) == 0) && Sys().Sync(fd) == 0;
}

// The backup in one of the places searched that the file open at file, reached by path,
// is torn by.
template <class With> bool FindTorn(int file, const std::string& path, With with) {
    const FileHint hint = HintOf(file);
    bool found = false;
    ForEachBackup([&](const StatePlace& place, StoredBackup& backup) {
        if (found || !(backup.Named(path) || MayBe(backup.hint, hint)) ||
            JudgeFile(file, backup) != FileBytes::Torn)
            return;
        found = true;
        with(place, backup);
    });
    return found;
}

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

bool IsPrimary(const StateSubfolder& folder) {
    struct stat a {
    }, b{};
    const StateSubfolder primary =
        OpenStateFolder(kBackupsFolder, StateMake::LookOnly, StateFallback::Refused);
    return primary.fd.Open() && ::fstat(primary.fd.Get(), &a) == 0 &&
           ::fstat(folder.fd.Get(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The backup of the target while the new content goes over it; the caller holds the
// target locked.
class InPlaceBackup {
  public:
    explicit InPlaceBackup(const Target& target)
        : file_(target.file.Get()), path_(AbsolutePath(target.place.path)),
          name_(target.place.name) {}

    // Keeps the old content and the new (what fill writes) whole on disk; where the file
    // is torn by an earlier save, adds the new content to that save's backup (in a copy
    // of it where it is not in the folder new backups go to). False with errno set.
    bool Keep(const Fill& fill) {
        const StateSubfolder current = OpenStateFolder(kBackupsFolder, StateMake::IfMissing);
        if (!current.fd.Open()) {
            errno = EACCES;
            return false;
        }
        torn_ = FindTorn(file_, path_, [&](const StatePlace& place, StoredBackup& found) {
            if (place.openAt.empty() && SamePlace(place, current)) {
                backup_ = std::move(found);
                return;
            }
            backup_ = CopyBackup(found, current);
            // Into the state folder it moves; a fallback may be emptied by the system.
            if (backup_ && IsPrimary(current)) RemoveBackup(found);
        });
        if (!torn_)
            backup_ = MakeBackup(current, {name_, SparseCopyOf(file_), {}, {path_}, HintOf(file_)});
        if (!backup_) return false;
        AddName(*backup_, path_);
        const std::string written = AddWritten(*backup_, fill);
        new_ = written.empty() ? Descriptor() : OpenPart(*backup_, written);
        if (new_.Open()) return true;
        // One of this save's own goes with it; an earlier save's is still needed.
        const int err = errno;
        if (!torn_) RemoveBackup(*backup_);
        errno = err;
        return false;
    }
    // The new content, as kept.
    Fill NewContent() const { return CopyOf(new_.Get()); }
    // Writes the old content back over the file where it was whole before this save;
    // true when the file is whole again.
    bool PutBack() const {
        const Descriptor kept = torn_ ? Descriptor() : OpenPart(*backup_, backup_->keptName);
        return kept.Open() && FillFromStart(file_, CopyOf(kept.Get()));
    }
    std::filesystem::path KeptPath() const { return backup_->path / backup_->keptName; }

  private:
    int file_;
    std::string path_, name_;
    std::optional<StoredBackup> backup_;
    Descriptor new_;
    bool torn_ = false;
};

} // namespace

std::optional<Backup> BackupOf(const std::string& path) {
    const std::optional<Place> place = WalkTo(path);
    if (!place) return std::nullopt;
    // Looked at as a path, and opened for reading only where a backup may be its: an open
    // tells those who watch the file of it, and is the reader's to make.
    const Descriptor look(
        ::openat(place->folder.Get(), place->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat was {};
    if (!look.Open() || ::fstat(look.Get(), &was) != 0 || !S_ISREG(was.st_mode))
        return std::nullopt;
    const FileHint hint = HintOf(look.Get());
    const std::string name = AbsolutePath(place->path);
    Descriptor file;
    std::optional<Backup> told;
    ForEachBackup([&](const StatePlace& at, StoredBackup& backup) {
        if (told || !(backup.Named(name) || MayBe(backup.hint, hint))) return;
        if (!file.Open()) {
            file.Reset(::openat(place->folder.Get(), place->name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            struct stat is {};
            if (file.Open() && (::fstat(file.Get(), &is) != 0 || is.st_dev != was.st_dev ||
                                is.st_ino != was.st_ino))
                file.Reset();
        }
        if (!file.Open() || JudgeFile(file.Get(), backup) != FileBytes::Torn) return;
        // The name it was found by, so that a month's keep never ends while it is torn.
        if (at.openAt.empty()) AddName(backup, name);
        told = Told(at, backup);
    });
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
    // Held until the file is whole: a save waits, and what is judged stays so.
    const Target target = OpenTarget(path);
    const int file = target.file.Get();
    // Gone, no plain file, or removed since: not the file the question was about.
    if (target.error == EINVAL || target.error == ESTALE || (!target.error && file < 0))
        return RestoreResult::FileChanged;
    if (target.error) {
        errno = target.error;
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

void SweepBackups() {
    const std::time_t now = Sys().Now();
    std::vector<StoredBackup> strays; // torn, in a place the state folder should hold them
    for (const StatePlace& place : StateFoldersToRead(kBackupsFolder))
        RemoveUnfinished(place.folder.fd.Get());
    ForEachBackup([&](const StatePlace& place, StoredBackup& backup) {
        const NamesLook look = LookAtNames(backup);
        if (look.keep) {
            if (place.openAt.empty()) ForgetUntorn(backup);
            if (!IsPrimary(place.folder)) strays.push_back(std::move(backup));
            return;
        }
        if (look.whole) return RemoveBackup(backup);
        // Mended by other means, or gone at every name: a month from when that was first
        // seen. A clock that went back since starts the month anew.
        if (backup.untorn && *backup.untorn <= now) {
            if (now - *backup.untorn >= kKeptAfter) RemoveBackup(backup);
            return;
        }
        if (!place.openAt.empty()) return;
        ForgetUntorn(backup);
        MarkUntorn(backup, now);
    });
    if (strays.empty()) return;
    const StateSubfolder primary =
        OpenStateFolder(kBackupsFolder, StateMake::IfMissing, StateFallback::Refused);
    for (const StoredBackup& stray : strays)
        if (primary.fd.Open() && CopyBackup(stray, primary)) RemoveBackup(stray);
}

SaveOutcome WriteInPlaceWhereNeeded(const Target& target, const Fill& fill,
                                    const std::optional<SaveOutcome>& written) {
    const int file = target.file.Get();
    if (written) {
        if (written->ok && file >= 0) EndBackupsOf(file, target.place.path);
        return *written;
    }
    InPlaceBackup backup(target);
    if (!backup.Keep(fill)) {
        SaveOutcome out(errno, target.place.path);
        out.noBackup = true;
        return out;
    }
    if (FillFromStart(file, backup.NewContent())) {
        EndBackupsOf(file, target.place.path);
        return {0, target.place.path};
    }
    SaveOutcome out(errno, target.place.path);
    if (backup.PutBack())
        EndBackupsOf(file, target.place.path);
    else
        out.keptAt = backup.KeptPath();
    return out;
}

} // namespace rw
