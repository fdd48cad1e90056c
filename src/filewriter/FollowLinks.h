#pragma once
// The file a path names once its symbolic links are followed, as the kernel follows them
// for this user with its rule for shared folders on: a link in a sticky folder that
// everyone may write is followed only when it is this user's or the folder owner's.

#include <filesystem>
#include <optional>
#include <string>

namespace rw {

// The end of the chain of links at path, also when that file is not there yet, else
// path itself. Nothing, with errno set, for a link the rule refuses (EACCES) or links in
// a ring (ELOOP).
std::optional<std::filesystem::path> FollowLinks(const std::string& path);

} // namespace rw
