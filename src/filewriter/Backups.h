#pragma once
// Backups of files written in place: the old content, kept in the user's own state
// folder (mode 0700) under the file's identity until a save of that file completes. The
// identity is what survives a remount and never fits a later file given the same inode:
// the file system's own id (f_fsid), the inode, and its birth time or, where there is
// none, its generation. Where the file system keeps neither, a backup found is told of
// as perhaps another file's and never put back. Every name of the file finds it, a save
// through any name ends it, and no file another user could put there is ever taken for
// one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "filewriter/Descriptor.h"
#include "filewriter/FileStamp.h"
#include "filewriter/StateFolder.h"

namespace rw {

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

// For the writer: the backup of the file open at file while the new content goes over
// it; the caller holds the file locked.
class BackupFor {
  public:
    explicit BackupFor(int file);
    // Keeps file's old content whole on disk, unless a backup of it is there already
    // (then the only whole copy: the file may be half written). False with errno set.
    bool Keep();
    // Writes the old content back over the file when this save made the backup; true
    // when the file is whole again.
    bool PutBack() const;
    // After a save of the file completed, or its old content was put back.
    void Remove() const;
    std::filesystem::path Path() const;

  private:
    int file_;
    std::string name_;
    StateSubfolder folder_;
    Descriptor backup_;
    bool made_ = false;
};

} // namespace rw
