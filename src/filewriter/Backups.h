#pragma once
// Backups of files written in place: the old content, kept in the user's own state
// folder (mode 0700) under the file's identity (device, inode and birth time) until a
// save of that file completes. Every name of the file finds it, a save through any name
// ends it, and no file another user could put there is ever taken for one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "filewriter/Descriptor.h"
#include "filewriter/StateFolder.h"

namespace rw {

struct Backup {
    std::filesystem::path path;
    int64_t size = 0;
    uint64_t device = 0, inode = 0; // of the backup itself, as it was found
};

// The backup of the file path names (its links followed as a save follows them).
std::optional<Backup> BackupOf(const std::string& path);

// Saves the backup's content over the file at path, read from the file found, and never
// from whatever has its name now. The backup goes once the save has completed.
bool RestoreBackup(const Backup& backup, const std::string& path, std::string& error);

// For the writer: the backup of the file open at file while the new content goes over
// it.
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
