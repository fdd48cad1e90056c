#pragma once
// Backups of files written in place: the old content, kept in the user's own state
// folder (mode 0700) under the file's identity until a save of that file completes. The
// identity is what survives a remount and never fits a later file given the same inode:
// the file system's own id (f_fsid), the inode, and its birth time or, where there is
// none, its generation. Where the file system keeps neither (FUSE, NFS, ramfs), the path
// the save went through is part of the name too, so that a later file given the inode
// makes a backup of its own; a backup found is then told of as perhaps another file's and
// never put back. Every name of the file finds it, a save through any name ends it (where
// the file system keeps neither, a save through the name it was made by), and no file
// another user could put there is ever taken for one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "filewriter/FileCalls.h"
#include "filewriter/FileStamp.h"

namespace rw {

struct SaveOutcome;
struct Target;

struct Backup {
    std::filesystem::path path;
    int64_t size = 0;
    uint64_t device = 0, inode = 0; // of the backup itself, as it was found
    FileStamp file;                 // the file it was found for, as it stood then
    // False where the file system can't tell the file from a later one with its inode.
    bool sure = true;
};

// The backup of the file path names (its links followed as a save follows them).
std::optional<Backup> BackupOf(const std::string& path);

enum class RestoreResult {
    Restored,
    FileChanged,   // the file is not the one the backup was found for: look again
    BackupChanged, // what has the backup's name is not the backup found
    NotSure,       // the backup may be another file's: it is not put back
    Failed,        // errno says why
};

// Writes the backup's content over the file at path, read from the backup found and
// never from whatever has its name now, and only while the file is the one it was found
// for; under a lock on the file, so that no save runs meanwhile. The backup goes once
// the file is whole again.
RestoreResult RestoreBackup(const Backup& backup, const std::string& path);

// Removes the backups no save has needed for a month: their file is one the user mended
// or let go (a torn file copied and renamed by hand is another file to the writer, whose
// save can't end its backup).
void RemoveOldBackups();

// The end of a save of the target: where no file of its own took the target's place
// (written empty), the new content written over the target itself, its old content
// backed up first, unless a backup of it is there already (then the only whole copy: the
// file may be half written); a failure puts the old content back, or says where it is.
// Where one did, its outcome, with the backup of the file it replaced gone.
SaveOutcome WriteInPlaceWhereNeeded(const Target& target, const Fill& fill,
                                    const std::optional<SaveOutcome>& written);

} // namespace rw
