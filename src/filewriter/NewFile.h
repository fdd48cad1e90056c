#pragma once
// The file a save makes whole before it takes its last name, unnamed while it is written
// where the system allows (else a listed work file, see WorkFile.h): a new file, with
// the rights the kernel gives any new file in its folder or those of the file it copies,
// named by a call that fails where the name appeared meanwhile; or the target's
// replacement, with the target's owner, group, attributes and mode, renamed over it.

#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>

#include "filewriter/FollowLinks.h"

namespace rw {

// Writes the whole new content at fd's position; false with errno set.
using Fill = std::function<bool(int fd)>;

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

// The file name in folder (folderPath for the record of a named work file), holding
// what fill writes, on disk, its folder flushed where it can be. False with errno set:
// EEXIST where the name was taken, whenever it was taken.
bool MakeNewFile(int folder, const std::filesystem::path& folderPath, const std::string& name,
                 const Fill& fill, const NewFileRights& rights);

enum class Replaced {
    Done,
    Failed,  // errno says why
    InPlace, // a file renamed over the target would differ from it: write the target itself
};

// The target at place, open at file as old, replaced by a file holding what fill writes.
Replaced ReplaceFile(const Place& place, int file, const struct stat& old, const Fill& fill);

} // namespace rw
