#pragma once
// The backups an earlier version of the writer kept: each one plain file in a backups
// folder, of a file's old content alone, named by the file's identity as that version
// named it (the file system's id, the inode, and its birth time, else its generation,
// else a digest of the path). Nothing in one says what its save was writing, so its bytes
// can't show the file torn. One ends as that version promised, once a save of its file
// completes, and when the file holds that content whole again; never by age.

#include "filewriter/inner/Inside.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "filewriter/Descriptor.h"
#include "filewriter/inner/BackupFolder.h"
#include "filewriter/inner/StateFolder.h"

namespace rw {

// True where a name made by EarlierName holds the path: the file system kept neither a
// birth time nor a generation, or fd was open as a path only, which gives none.
bool EarlierNameHasPath(const std::string& name);

// The name an earlier version gave the backup of the plain file open at fd (with its
// hint), reached by path.
std::string EarlierName(int fd, const std::filesystem::path& path);
std::string EarlierName(int fd, const FileHint& hint, const std::filesystem::path& path);

// Calls with for the backup called name in every place searched (or given) that holds one
// as a plain file of the user's own, open for reading, with what it is (st) and where
// (folder, in place).
using EarlierBackupCall =
    std::function<void(const StatePlace& place, const Descriptor& kept, const struct stat& st)>;
void ForEachEarlierBackup(const std::string& name, const EarlierBackupCall& with);
void ForEachEarlierBackup(const std::vector<StatePlace>& places, const std::string& name,
                          const EarlierBackupCall& with);

// Removes the backup called name from the place's backups folder.
void RemoveEarlierBackup(const StatePlace& place, const std::string& name);

// Removes every earlier version's backup of the file open (for reading or writing) at
// held, reached by path (with its hint), in the places given: after a save of it
// completed.
void EndEarlierBackupsOf(int held, const std::filesystem::path& path, const FileHint& hint,
                         const std::vector<StatePlace>& places);

} // namespace rw
