#pragma once
// An entry's path as the archive stores it, split into the directory it shows under and
// the name it is listed by.

#include <string>
#include <string_view>

namespace rw {

struct ZipPathParts {
    std::string Directory; // without its last "/"; empty at the top level
    std::string Name;      // empty for a directory entry, whose path ends in "/"
};

// Cut at the first NUL, then split at the last "/". A path with a "/" only at its
// start ("/abs.syx") has an empty directory.
ZipPathParts SplitZipPath(std::string_view path);

} // namespace rw
