#pragma once
// The file a save makes whole before it takes its last name (see WorkFiles.h for how it
// is made and named, and what a killed save leaves). A new file gets the rights the kernel
// gives any new file in its folder, or those of the file it copies, and its name by a call
// that fails where the name appeared meanwhile, whichever of them the file system takes;
// the target's replacement gets the target's owner, group, extended attributes and mode,
// and is renamed over it. In a folder where a name can be made but not removed
// (append-only), no work file is given a name of its own: a new file is made at its name,
// and a file there is written in place.

#include "filewriter/inner/Inside.h"

#include <filesystem>
#include <optional>
#include <string>

#include "filewriter/SafeFileWrite.h"
#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/FileRights.h"
#include "filewriter/inner/FollowLinks.h"

namespace rw {

enum class Flush { ToDisk, No };

// The save of what fill writes as a file of its own at the target's place, on disk with
// its folder flushed where it can be (unless flush says not): a new file where none is
// there (EEXIST where the name was taken, whenever it was taken), else the target's
// replacement, with the stamp of the file made. Nothing where a file renamed over the target would
// differ from it (other names, an owner, group or attributes this user can't give, a folder this
// user may not write or where no name can be removed): the target is then to be written in place.
std::optional<SaveOutcome> WriteNewFile(const Target& target, const Fill& fill,
                                        const NewFileRights& rights, Flush flush = Flush::ToDisk);

// The new file name in folder (folderPath for the list of work files), as above, its
// folder not yet flushed; written, where given, gets the stamp of the file made.
bool MakeNewFile(int folder, const std::filesystem::path& folderPath, const std::string& name,
                 const Fill& fill, const NewFileRights& rights, Flush flush = Flush::ToDisk,
                 FileStamp* written = nullptr);

} // namespace rw
