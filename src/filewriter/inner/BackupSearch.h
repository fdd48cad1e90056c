#pragma once
// What the backups' units share: every backup of every place searched, what the bytes
// at each name a backup was recorded by say of it, the end of a file's backups once no
// name needs them, and the sweep before each save. A backup goes once a save of its file
// completes or its file holds the old or the new content, as long as no name it was
// recorded by is torn; one whose file was mended otherwise, or is gone at every name,
// goes a month after that was first seen. One whose file is torn stays, whatever the
// clock says.

#include "filewriter/inner/Inside.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filewriter/inner/BackupFolder.h"
#include "filewriter/inner/StateFolder.h"
#include "filewriter/inner/TornBytes.h"

namespace rw {

constexpr const char* kBackupsFolder = "backups";

// path, made absolute by the working folder, as backups record it.
std::string AbsolutePath(const std::filesystem::path& path);

// The bytes of the file open at file, against what the backup holds.
FileBytes JudgeFile(int file, const StoredBackup& backup);

// What the names of a backup show.
struct NamesLook {
    bool keep = false;  // a name is torn, or can't be judged now (held by a save, unreadable)
    bool whole = false; // a name holds the old content or a new one whole
};

// The backup's names, and path too, judged; a name that leads to the file open at held
// (a file this process holds locked) is judged through held.
NamesLook LookAtNames(const StoredBackup& backup, const std::string& path = {}, int held = -1);

// Calls with for every backup of every place (StateFoldersToRead's), the private state
// folder's first; or of the places given, where a caller reads more than once.
void ForEachBackup(const std::function<void(const StatePlace&, StoredBackup&)>& with);
void ForEachBackup(const std::vector<StatePlace>& places,
                   const std::function<void(const StatePlace&, StoredBackup&)>& with);

// Ends every backup of the file open at held (reached by path, with its hint) that none
// of its names needs any more: after a save of it completed, or its old content was put
// back.
void EndBackupsOf(int held, const std::string& path);
void EndBackupsOf(int held, const std::string& path, const FileHint& hint,
                  const std::vector<StatePlace>& places);

// True when folder is the backups folder of the state folder itself, not a fallback's.
bool IsPrimary(const StateSubfolder& folder);

// A copy of the backup in to, made whole before it has its name.
std::optional<StoredBackup> CopyBackup(const StoredBackup& backup, const StateSubfolder& to);

// Before a save: removes the backups no file needs any more and what killed saves left
// of backups half made, and moves the backups of torn files that a fallback holds into
// the state folder once it is there to be had.
void SweepBackups();

} // namespace rw
