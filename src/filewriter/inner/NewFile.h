#pragma once
// The file a save makes whole before it takes its last name. It is written unnamed
// (O_TMPFILE) where the file system and the process allow, else under a hidden random
// name, made with O_EXCL and listed in the state folder before it is made, so that the
// next save removes what a killed one left (nothing the list does not name is ever
// removed). A new file gets the rights the kernel gives any new file in its folder, or
// those of the file it copies, and its name by a call that fails where the name appeared
// meanwhile; the target's replacement gets the target's owner, group, extended
// attributes and mode, and is renamed over it.

#include "filewriter/inner/Inside.h"

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "filewriter/SafeFileWrite.h"
#include "filewriter/inner/FileCalls.h"
#include "filewriter/inner/FollowLinks.h"

namespace rw {

// What a new file is given besides its content.
struct NewFileRights {
    enum Kind {
        AnyNewFile, // what the kernel gives a new file there (umask, default access list)
        Like,       // the group, attributes and mode of the open file like, stat likeStat
        Private,    // mode 0600 and nothing more: the writer's own
    } kind = AnyNewFile;
    int like = -1;
    struct stat likeStat {};
};

// The save of what fill writes as a file of its own at the target's place, on disk with
// its folder flushed where it can be: a new file where none is there (EEXIST where the
// name was taken, whenever it was taken), else the target's replacement. Nothing where
// a file renamed over the target would differ from it (other names, an owner, group or
// attributes this user can't give, a folder this user may not write): the target is
// then to be written in place.
std::optional<SaveOutcome> WriteNewFile(const Target& target, const Fill& fill,
                                        const NewFileRights& rights);

// The new file name in folder (folderPath for the list of named work files), as above,
// its folder not yet flushed.
bool MakeNewFile(int folder, const std::filesystem::path& folderPath, const std::string& name,
                 const Fill& fill, const NewFileRights& rights);

// Removes the work files killed saves left: a file the list names is removed only while
// it is the very file that save made (by device and inode), this user's, and no running
// save holds its entry.
void RemoveLeftovers();

} // namespace rw
