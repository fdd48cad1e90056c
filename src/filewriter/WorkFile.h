#pragma once
// A file a save makes, private from its first byte: unnamed (O_TMPFILE) where the file
// system allows, else made under a random name with mode 0600. While it has a name of
// its own, an entry in the state folder lists it, so that the next save removes what a
// killed one left; nothing else marks a file as the writer's, and nothing the record
// does not name is ever removed.

#include <filesystem>
#include <string>

#include "filewriter/Descriptor.h"
#include "filewriter/StateFolder.h"

namespace rw {

struct WorkFile {
    Descriptor fd;
    Descriptor folder;
    std::filesystem::path folderPath;
    std::string name; // its name in folder; empty while it has none
    // Its entry in the state folder, locked while this save runs.
    StateSubfolder entries;
    Descriptor entry;
    std::string entryName;
};

// A new file in folder, open for reading and writing; named like "name" where it can't
// be unnamed. fd not open, errno set, when no file can be made there.
WorkFile CreateWorkFile(const std::filesystem::path& folder, const std::string& name);

// Gives the file the name given in its folder (a new one); false with errno set.
bool NameWorkFile(WorkFile& work, const std::string& name);

// Renames the named file to to in its folder, over what is there; the file is then no
// longer a work file.
bool RenameWorkFile(WorkFile& work, const std::string& to);

// Removes the work file's name, if it has one, and closes it.
void DropWorkFile(WorkFile& work);

// Removes the work files killed saves left: a file the record names is removed only
// while it is the very file that save made (by device and inode, or still empty where
// the save was killed before it knew them), this user's, and no running save holds it.
void RemoveLeftovers();

} // namespace rw
