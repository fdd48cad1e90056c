#pragma once
// What the backups' units share: every backup of every place searched, what the bytes
// at each name a backup was recorded by say of it, and the end of a file's backups once
// no name needs them.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "filewriter/BackupFolder.h"
#include "filewriter/StateFolder.h"
#include "filewriter/TornBytes.h"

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

// Calls with for every backup of every place, the private state folder's first.
void ForEachBackup(const std::function<void(const StatePlace&, StoredBackup&)>& with);

// Ends every backup of the file open at held (reached by path) that none of its names
// needs any more: after a save of it completed, or its old content was put back.
void EndBackupsOf(int held, const std::string& path);

// A copy of the backup in to, made whole before it has its name.
std::optional<StoredBackup> CopyBackup(const StoredBackup& backup, const StateSubfolder& to);

} // namespace rw
