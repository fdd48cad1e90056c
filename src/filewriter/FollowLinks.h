#pragma once
// The file a path names, found as the kernel finds it for this user with its rules for
// shared folders on, whatever the system's settings: each folder of the path is opened
// and held in turn, never through a link the rule refuses (a link in a sticky folder
// that everyone may write is followed only when it is this user's or the folder
// owner's, fs.protected_symlinks), and an existing file in such a folder is written only
// when it is this user's or the folder owner's (fs.protected_regular).

#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "filewriter/Descriptor.h"

namespace rw {

// Where a path leads once its links are followed: the folder, held open (O_PATH), and
// the name in it, which need not be there yet.
struct Place {
    Descriptor folder;
    struct stat folderStat {};
    std::string name;
    std::filesystem::path path; // folder/name as a path, for messages and readers
};

// The place path names. Nothing, with errno set, for a link the rule refuses (EACCES),
// links in a ring (ELOOP) or a folder of the path that is missing or not a folder.
std::optional<Place> WalkTo(const std::string& path);

// The same as a path, for those that open it themselves.
std::optional<std::filesystem::path> FollowLinks(const std::string& path);

// Whether an existing file, st, in the place may be opened for writing by this user
// under the rule for sticky folders; EACCES where not.
bool MayWriteExisting(const Place& place, const struct stat& st);

} // namespace rw
