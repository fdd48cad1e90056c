#pragma once
// A folder of this user's own: owned by the effective user, mode 0700, not a link, and
// below folders no one else can change (each owned by the user or root, and writable by
// no one else unless sticky). The path is walked one folder at a time with openat on
// the descriptor held for the one before it, so nothing can be swapped between the check
// and the use; the descriptor of the folder itself is handed back for use. A folder that
// fails is never changed or repaired: the fault says why and where.

#include <string>
#include <vector>

#include "filewriter/Descriptor.h"

namespace rw {

enum class FolderFault {
    None,
    NotAbsolute,
    CantOpen,     // error holds errno (missing, no permission, ...)
    CantMake,     // error holds errno
    NotAFolder,   // a link, or some other kind of file
    OthersOwn,    // owned by another user
    OpenToOthers, // group or other bits set on the folder itself
    ParentOthersOwn,
    ParentOthersWrite,
};

enum class FolderMake { IfMissing, LookOnly };

struct OwnFolder {
    Descriptor fd; // open (O_RDONLY | O_DIRECTORY) only when the folder passed
    std::string path;
    FolderFault fault = FolderFault::None;
    std::string faultAt; // the folder at fault: path or one of its parents
    int error = 0;
};

// The folder at path, made (with its missing parents, each 0700) when make says so.
OwnFolder OpenOwnFolder(const std::string& path, FolderMake make = FolderMake::LookOnly);

// The folder name in parent, an own folder already held, checked the same way.
OwnFolder OpenOwnFolderAt(const OwnFolder& parent, const std::string& name,
                          FolderMake make = FolderMake::LookOnly);

// A folder of this user's own in base, a folder others may share (such as /tmp): base/name
// when it passes; where it does not (another user made it first, it is open to others, a
// link), the first in name order of base/name-XXXXXX that passes; where none does and make
// says so, the first of base/name-000001, -000002, ... that is the user's or can be made
// (a random suffix once others hold all of them). So every call of the same user with
// the same base and name comes to one folder, launches at the same moment included.
// base itself must pass as a parent would. When the folder given is not base/name, taken
// says why base/name was passed over.
OwnFolder OpenOwnFolderIn(const std::string& base, const std::string& name, FolderMake make,
                          OwnFolder* taken = nullptr);

// For reading what this user keeps there, also where it is no longer private: the
// folder at path (or name in parent, a folder held) when it is a folder of the user's
// own and no link, whatever its mode and its parents'. fault and faultAt then say why it
// is not private (None where it is). Nothing is made.
OwnFolder OpenOwnFolderToRead(const std::string& path);
OwnFolder OpenOwnFolderAtToRead(const OwnFolder& parent, const std::string& name);

// base's entries name-XXXXXX that are folders of the user's own, private or not, in
// name order.
std::vector<std::string> OwnAlternativesToRead(const std::string& base, const std::string& name);

} // namespace rw
