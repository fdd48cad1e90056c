#pragma once
// Backups of files written in place: before a save writes over a file itself, its old
// content is kept in the user's own state folder, with the new content the save writes
// and the paths and identity the file had (kept in the state folder: see SetSaveStateFolder).
// Whether the file is torn by that save is decided by its bytes alone: a backup is told of and put
// back only for a file its save tore, and a file that holds the old content, the new one, or
// anything else (another set, a mend) is not torn by it. The identity and the paths only say which
// backups to judge a file by, so a file found through any of its names, or on another device after
// a remount, finds its backup.
//
// Every place saves ever keep backups in (the state folder and each fallback) is
// searched, also one that is no longer private; new ones go only where it is. A backup
// goes once a save of its file completes or its file holds the old or the new content;
// one whose file is torn stays, whatever the clock says.
// An earlier version's backup (old content alone) is found too, but only told of as such.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "filewriter/Descriptor.h"

namespace rw {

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

// The backup an earlier version of Rigwright kept of the file path names (one plain file
// of its old content, named by the file's identity as that version named it), where the
// file holds other bytes than it: told of as an earlier version's, never as a torn file's,
// and never put back, since it does not say what its save was writing. One whose content
// the file holds whole ends here. It stays until a save of the file completes.
std::optional<Backup> EarlierBackupOf(const std::string& path);

// What an open of the file path names is told of, from one look at the file and one
// reading of the places backups are kept: the backup its torn save left (BackupOf), else
// an earlier version's (EarlierBackupOf).
struct BackupsFound {
    std::optional<Backup> torn, earlier;
};
BackupsFound BackupsAtOpen(const std::string& path);

// The old content the backup holds, read from the very file found; not open where what
// has its name now is another.
Descriptor OpenBackup(const Backup& backup);

enum class RestoreResult {
    Restored,
    FileChanged,   // the file is no longer torn by that save (written, replaced): look again
    BackupChanged, // what has the backup's name is not the backup found
    InUse,         // another program holds a lock on the file: try again once it lets go
    Failed,        // errno says why
};

// Writes the backup's old content over the file at path, read from the backup found and
// never from whatever has its name now, and only while the file's bytes are torn by its
// save; under a lock on the file, so that no other write of it runs meanwhile (a reader's
// lock ends it at once: InUse). The backup goes once the file is whole again.
RestoreResult RestoreBackup(const Backup& backup, const std::string& path);

} // namespace rw
