#include "filewriter/inner/InPlace.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/inner/BackupSearch.h"
#include "filewriter/inner/EarlierBackups.h"
#include "filewriter/inner/SystemCalls.h"

namespace rw {
namespace {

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

// After a save of the file open at file (reached by path) completed: its backups end, and
// an earlier version's too, which that version kept until the file was next saved (a
// put-back old content is no save of it).
void EndAfterSave(int file, const std::filesystem::path& path) {
    const std::vector<StatePlace> places = StateFoldersToRead(kBackupsFolder);
    const FileHint hint = HintOf(file);
    EndBackupsOf(file, path, hint, places);
    EndEarlierBackupsOf(file, path, hint, places);
}

} // namespace

bool FillFromStart(int fd, const Fill& fill) {
    if (::lseek(fd, 0, SEEK_SET) != 0 || !fill(fd)) return false;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    return end >= 0 && ::fstat(fd, &st) == 0 &&
           (st.st_size == end || Sys().Truncate(fd, end) == 0) && Sys().Sync(fd) == 0;
}

SaveOutcome Conflicted(int err, const Target& target) {
    SaveOutcome out(err, target.place.path);
    if (err == EAGAIN) out.conflict = SaveConflict::InUse;
    if (err == ESTALE) {
        out.conflict = SaveConflict::Replaced;
        out.stamp = StampOf(target.old);
    }
    return out;
}

SaveOutcome WriteInPlaceWhereNeeded(const Target& target, const Fill& fill,
                                    const std::optional<SaveOutcome>& written) {
    const int file = target.file.Get();
    if (written) {
        if (written->ok && file >= 0) EndAfterSave(file, target.place.path);
        return *written;
    }
    if (const int err = LockTarget(target)) return Conflicted(err, target);
    InPlaceBackup backup(target);
    if (!backup.Keep(fill)) {
        SaveOutcome out(errno, target.place.path);
        out.noBackup = true;
        return out;
    }
    if (FillFromStart(file, backup.NewContent())) {
        EndAfterSave(file, target.place.path);
        // Another save's replacement may have taken the name while this one wrote.
        if (!StillAt(target)) return Conflicted(ESTALE, target);
        SaveOutcome out(0, target.place.path);
        out.stamp = ReadFileStamp(file);
        return out;
    }
    SaveOutcome out(errno, target.place.path);
    if (backup.PutBack())
        EndBackupsOf(file, target.place.path);
    else
        out.keptAt = backup.KeptPath();
    return out;
}

} // namespace rw
