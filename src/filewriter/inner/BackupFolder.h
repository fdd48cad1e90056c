#pragma once
// One backup as it is kept on disk: a folder of the user's own in the backups folder of
// a state place, made whole under a hidden name and only then given its own, so that a
// backup is there with all it holds or not at all. It holds the file's old content under
// the file's own name; each new content a save was writing over the file (written-*);
// each path the file was reached by (name-*); the file's identity as it stood, only a
// hint for finding it (record); and, once no name of the file is torn any more, since
// when (untorn). Whatever is added later is a file of its own, added whole or not at all.

#include "filewriter/inner/Inside.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "filewriter/Descriptor.h"
#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/StateFolder.h"

namespace rw {

// What the file system tells of a file that may still tell it after a remount, each
// empty or 0 where it gives none.
struct FileHint {
    std::string fileSystem; // f_fsid (from the device number on some, such as XFS)
    std::string uuid;       // the file system's UUID, where the kernel gives it
    uint64_t device = 0, inode = 0;
    std::string born;       // the birth time in nanoseconds
    std::string generation; // FS_IOC_GETVERSION
};

// The hint of the open file fd (an O_PATH descriptor gives no UUID or generation).
FileHint HintOf(int fd);

// True where now may be the file recorded: its inode, and at least one more of the
// hint that both have.
bool MayBe(const FileHint& recorded, const FileHint& now);

struct StoredBackup {
    std::string id;
    Descriptor parent, folder;  // the backups folder, and the backup's own
    std::filesystem::path path; // of its own folder
    FileHint hint;
    std::string keptName;
    std::vector<std::string> written; // the names of the new contents
    std::vector<std::string> names;   // the paths the file was reached by
    std::optional<std::time_t> untorn;
    bool Named(const std::string& path) const;
};

// The backups in the backups folder open at backups, by id.
std::vector<std::string> BackupIds(int backups);

// The backup id in backups (at backupsPath), when it is whole and the user's own.
std::optional<StoredBackup> LoadBackup(int backups, const std::filesystem::path& backupsPath,
                                       const std::string& id);

// The part name of the backup, when it is a plain file of the user's own.
Descriptor OpenPart(const StoredBackup& backup, const std::string& name);

// What a new backup holds.
struct BackupParts {
    std::string fileName; // the file's own name, which the old content is kept under
    Fill kept;
    std::vector<Fill> written;
    std::vector<std::string> names;
    FileHint hint;
};

// A new backup in backups, on disk with its folder before it has its name; nothing with
// errno set.
std::optional<StoredBackup> MakeBackup(const StateSubfolder& backups, const BackupParts& parts);

// One more new content for the backup; its name, or empty with errno set.
std::string AddWritten(StoredBackup& backup, const Fill& fill);

// One more path the file is reached by.
void AddName(StoredBackup& backup, const std::string& path);

// Notes when no name of the file was torn any more (once), or forgets it.
void MarkUntorn(StoredBackup& backup, std::time_t since);
void ForgetUntorn(StoredBackup& backup);

// Removes the backup, its record first: what is left of one cut short is no backup.
void RemoveBackup(const StoredBackup& backup);

// Removes the backups that killed saves left half made or half removed.
void RemoveUnfinished(int backups);

} // namespace rw
