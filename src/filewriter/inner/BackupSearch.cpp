/*
 * Decides what becomes of each stored backup by the bytes now found at the names its file was
 * reached by. StateAt sorts one name into an AtName, LookAtNames folds all the names into a keep
 * and a whole flag, and EndBackupsOf (one file) and SweepBackups (every place) act on those flags
 * through ForEachBackup. Both flags can be set at once, so keep has to be tested before whole.
 * CopyBackup and IsPrimary serve the sweep's last step, where a backup still needed is copied to
 * the primary folder before the first one is removed.
 */
#include "filewriter/inner/BackupSearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filewriter/inner/FollowLinks.h"
#include "filewriter/inner/SystemCalls.h"

namespace rw {
namespace {

// How long a backup whose file is no longer torn, nor whole by its save (mended, or gone
// at every name), is kept from when that was first seen.
constexpr std::time_t kKeptAfter = 30 * 24 * 60 * 60;

// Torn and Unknown make a backup stay and Whole lets it go; Other and Gone set neither flag, which
// leaves the backup to the time limit in SweepBackups.
enum class AtName { Torn, Whole, Other, Gone, Unknown };

// True where another open file description holds a write lock on the file: a save is
// writing it (a reader's lock says nothing of that).
bool HeldByASave(int fd) {
    // Where the kernel can't say, the file counts as not held and is judged by its bytes.
    return WriteLockedByAnother(fd).value_or(false);
}

// Old and New fall together: a file with either content whole has no more use for the backup.
AtName Judged(int file, const StoredBackup& backup) {
    switch (JudgeFile(file, backup)) {
    case FileBytes::Torn:
        return AtName::Torn;
    case FileBytes::Old:
    case FileBytes::New:
        return AtName::Whole;
    case FileBytes::Other:
        break;
    }
    return AtName::Other;
}

AtName StateAt(const std::string& path, const StoredBackup& backup, int held) {
    const std::optional<Place> place = WalkTo(path);
    // Only a missing path counts as Gone. Any other failure, such as EACCES on a folder, says
    // nothing of the file, so it becomes Unknown and keeps the backup.
    if (!place) return errno == ENOENT || errno == ENOTDIR ? AtName::Gone : AtName::Unknown;
    const Descriptor fd(::openat(place->folder.Get(), place->name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {
    }, mine{};
    // O_NOFOLLOW makes a symbolic link as the last part fail with ELOOP: the file itself is not at
    // that name, so that is Gone too.
    if (!fd.Open()) return errno == ENOENT || errno == ELOOP ? AtName::Gone : AtName::Unknown;
    if (::fstat(fd.Get(), &st) != 0) return AtName::Unknown;
    if (!S_ISREG(st.st_mode)) return AtName::Gone;
    // This process's own lock sits on held, and the probe through the newly opened fd would report
    // it as another's. The same device and inode show it is the same file, so it is judged through
    // held, without the probe.
    if (held >= 0 && ::fstat(held, &mine) == 0 && mine.st_dev == st.st_dev &&
        mine.st_ino == st.st_ino)
        return Judged(held, backup);
    // A file being written may look torn or whole from one moment to the next, so no verdict is
    // drawn from its bytes while the lock is there.
    return HeldByASave(fd.Get()) ? AtName::Unknown : Judged(fd.Get(), backup);
}

} // namespace

std::string AbsolutePath(const std::filesystem::path& path) {
    std::error_code unknown;
    return std::filesystem::absolute(path, unknown).lexically_normal().string();
}

FileBytes JudgeFile(int file, const StoredBackup& backup) {
    const Descriptor kept = OpenPart(backup, backup.keptName);
    // parts keeps the descriptors open while written lists their numbers for JudgeBytes, so it
    // must live until that call returns.
    std::vector<Descriptor> parts;
    std::vector<int> written;
    for (const std::string& name : backup.written) {
        parts.push_back(OpenPart(backup, name));
        // The bytes are compared with every part or not at all: one that can't be opened gives
        // Other.
        if (!parts.back().Open()) return FileBytes::Other;
        written.push_back(parts.back().Get());
    }
    return kept.Open() ? JudgeBytes(file, kept.Get(), written) : FileBytes::Other;
}

NamesLook LookAtNames(const StoredBackup& backup, const std::string& path, int held) {
    std::vector<std::string> names = backup.names;
    // The extra path is added only when it is not recorded yet, so that no file is read and judged
    // twice for it.
    if (!path.empty() && !backup.Named(path)) names.push_back(path);
    NamesLook look;
    for (const std::string& name : names) {
        const AtName at = StateAt(name, backup, held);
        // The flags only gather: with one name whole and another torn, both end up true, and the
        // torn one decides.
        look.keep = look.keep || at == AtName::Torn || at == AtName::Unknown;
        look.whole = look.whole || at == AtName::Whole;
    }
    return look;
}

void ForEachBackup(const std::function<void(const StatePlace&, StoredBackup&)>& with) {
    ForEachBackup(StateFoldersToRead(kBackupsFolder), with);
}

void ForEachBackup(const std::vector<StatePlace>& places,
                   const std::function<void(const StatePlace&, StoredBackup&)>& with) {
    for (const StatePlace& place : places) {
        const int folder = place.folder.fd.Get();
        // The ids are listed in full before the first call, so with may remove the backup it is
        // given, or move from it, as nothing here uses it afterwards.
        for (const std::string& id : BackupIds(folder))
            if (std::optional<StoredBackup> backup = LoadBackup(folder, place.folder.path, id))
                with(place, *backup);
    }
}

void EndBackupsOf(int held, const std::string& path) {
    EndBackupsOf(held, path, HintOf(held), StateFoldersToRead(kBackupsFolder));
}

void EndBackupsOf(int held, const std::string& path, const FileHint& hint,
                  const std::vector<StatePlace>& places) {
    const std::string name = AbsolutePath(path);
    ForEachBackup(places, [&](const StatePlace&, StoredBackup& backup) {
        // An inode is handed on once its file is gone: the held file is the backup's own
        // only where its bytes are the backup's too.
        const bool its = backup.Named(name) ||
                         (MayBe(backup.hint, hint) && JudgeFile(held, backup) != FileBytes::Other);
        // Unlike the sweep, this asks neither for whole nor for an age: the caller's file is
        // settled, so only a torn or unknown name can hold the backup back.
        if (its && !LookAtNames(backup, name, held).keep) RemoveBackup(backup);
    });
}

bool IsPrimary(const StateSubfolder& folder) {
    struct stat a {
    }, b{};
    const StateSubfolder primary =
        OpenStateFolder(kBackupsFolder, StateMake::LookOnly, StateFallback::Refused);
    // Comparing device and inode finds the same folder even when it was reached by another path.
    // If the primary can't be opened, no folder counts as it.
    return primary.fd.Open() && ::fstat(primary.fd.Get(), &a) == 0 &&
           ::fstat(folder.fd.Get(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<StoredBackup> CopyBackup(const StoredBackup& backup, const StateSubfolder& to) {
    const Descriptor kept = OpenPart(backup, backup.keptName);
    if (!kept.Open()) return std::nullopt;
    std::vector<Descriptor> parts;
    // The fills hold only descriptor numbers, so kept and parts must stay open until MakeBackup
    // has run them. The untorn time is not among the parts, so the copy starts without one.
    BackupParts copy{backup.keptName, SparseCopyOf(kept.Get()), {}, backup.names, backup.hint};
    for (const std::string& name : backup.written) {
        parts.push_back(OpenPart(backup, name));
        if (!parts.back().Open()) return std::nullopt;
        copy.written.push_back(CopyOf(parts.back().Get()));
    }
    return MakeBackup(to, copy);
}

void SweepBackups() {
    const std::time_t now = Sys().Now();
    std::vector<StoredBackup> strays; // torn, in a place the state folder should hold them
    const std::vector<StatePlace> places = StateFoldersToRead(kBackupsFolder);
    for (const StatePlace& place : places) RemoveUnfinished(place.folder.fd.Get());
    ForEachBackup(places, [&](const StatePlace& place, StoredBackup& backup) {
        const NamesLook look = LookAtNames(backup);
        if (look.keep) {
            // A name is torn or unknown again, so an earlier untorn time no longer holds; a later
            // mending has to start its month from the beginning.
            if (place.openAt.empty()) ForgetUntorn(backup);
            // The backup carries its own descriptors, so it can outlive the walk and be copied
            // after it.
            if (!IsPrimary(place.folder)) strays.push_back(std::move(backup));
            return;
        }
        if (look.whole) return RemoveBackup(backup);
        // Mended by other means, or gone at every name: a month from when that was first
        // seen. A clock that went back since starts the month anew.
        if (backup.untorn && *backup.untorn <= now) {
            // kKeptAfter is 2592000 seconds: a mark 29 days old leaves the backup alone, one of
            // exactly 30 days removes it. A mark later than now skips this block and is replaced
            // below.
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
    // The stray goes only once its copy is made. If the primary can't be opened or the copy fails,
    // it stays where it is for a later sweep to try again.
    for (const StoredBackup& stray : strays)
        if (primary.fd.Open() && CopyBackup(stray, primary)) RemoveBackup(stray);
}

} // namespace rw
