#pragma once
// A file a save makes in a folder it holds open, private while it is written: unnamed
// (O_TMPFILE) where the file system and the process allow, else made under a random
// name with mode 0600 and listed in the state folder first, so that the next save
// removes what a killed one left. Nothing else marks a file as the writer's, and
// nothing the record does not name is ever removed. Its last name is given by a call
// that never takes the place of a file it was not meant to replace.

#include <filesystem>
#include <string>

#include <sys/types.h>

#include "filewriter/Descriptor.h"
#include "filewriter/StateFolder.h"

namespace rw {

struct WorkFile {
    Descriptor fd;
    int folder = -1; // held by the caller while this lives
    std::filesystem::path folderPath;
    std::string name; // its own name in folder; empty while it has none
    // Its entry in the state folder, locked from before it is named until it goes.
    StateSubfolder entries;
    Descriptor entry;
    std::string entryName;
};

enum class Unnamed { Allowed, Refused };

// A new file in folder, open for reading and writing. Unnamed, it is made with mode,
// which the umask and the folder's default access list then shape as for any new file;
// named (like hint), with 0600. fd not open, errno set, when no file can be made.
WorkFile CreateWorkFile(int folder, const std::filesystem::path& folderPath,
                        const std::string& hint, mode_t mode, Unnamed unnamed);
// A named work file made with mode as given, shaped as for any new file: to learn what
// the kernel gives one, never to hold a byte.
WorkFile CreateNamedWorkFile(int folder, const std::filesystem::path& folderPath,
                             const std::string& name, mode_t mode);

// Gives the file the name to in its folder: a new name, failing with EEXIST when a file
// has it meanwhile, or (replace) over the file there. The file is then no longer a work
// file. False with errno set; ENOLINK when an unnamed file can't be given a name here.
bool PlaceWorkFile(WorkFile& work, const std::string& to, bool replace);

// A hidden name of its own beside the file named target, short enough for any target's
// name.
std::string NameBeside(const std::string& target);

// Removes the work file's name, if it has one, and closes it.
void DropWorkFile(WorkFile& work);

// Removes the work files killed saves left: a file the record names is removed only
// while it is the very file that save made (by device and inode), this user's, and no
// running save holds the entry.
void RemoveLeftovers();

} // namespace rw
