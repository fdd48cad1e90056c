#pragma once
// Backups of files written in place: before a save writes over a file itself, its old
// content is kept in the user's own state folder, with the new content the save writes
// and the paths and identity the file had (see BackupFolder.h). Whether the file is torn
// by that save is decided by its bytes alone (see TornBytes.h): a backup is told of and
// put back only for a file its save tore, and a file that holds the old content, the new
// one, or anything else (another set, a mend) is not torn by it. The identity and the
// paths only say which backups to judge a file by, so a file found through any of its
// names, or on another device after a remount, finds its backup.
//
// Every place saves ever keep backups in (the state folder and each fallback) is
// searched, also one that is no longer private; new ones go only where it is. A backup
// goes once a save of its file completes or its file holds the old or the new content,
// as long as no name it was recorded by is torn; one whose file was mended otherwise, or
// is gone at every name, goes a month after that was first seen. One whose file is torn
// stays, whatever the clock says.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "filewriter/Descriptor.h"
#include "filewriter/FileCalls.h"

namespace rw {

struct SaveOutcome;
struct Target;

struct Backup {
    std::filesystem::path path; // the old content
    int64_t size = 0;
    uint64_t device = 0, inode = 0; // of the old content, as it was found
    // Where it was found in a folder that is no longer private: the folder at fault.
    std::string openAt;
};

// The backup of the file path names (its links followed as a save follows them), when
// the file is torn by the save that made it.
std::optional<Backup> BackupOf(const std::string& path);

// The old content the backup holds, read from the very file found; not open where what
// has its name now is another.
Descriptor OpenBackup(const Backup& backup);

enum class RestoreResult {
    Restored,
    FileChanged,   // the file is no longer torn by that save (written, replaced): look again
    BackupChanged, // what has the backup's name is not the backup found
    Failed,        // errno says why
};

// Writes the backup's old content over the file at path, read from the backup found and
// never from whatever has its name now, and only while the file's bytes are torn by its
// save; under a lock on the file, so that no save runs meanwhile. The backup goes once
// the file is whole again.
RestoreResult RestoreBackup(const Backup& backup, const std::string& path);

// Before a save: removes the backups no file needs any more and what killed saves left
// of backups half made, and moves the backups of torn files that a fallback holds into
// the state folder once it is there to be had.
void SweepBackups();

// The end of a save of the target: where no file of its own took the target's place
// (written empty), the new content written over the target itself, under a backup of
// its old content and the new (where the file is torn by an earlier save already, that
// save's backup, whose old content is the only whole copy); a failure puts the old
// content back, or says where it is. Where one did, its outcome, with the backups of the
// file it replaced ended.
SaveOutcome WriteInPlaceWhereNeeded(const Target& target, const Fill& fill,
                                    const std::optional<SaveOutcome>& written);

} // namespace rw
