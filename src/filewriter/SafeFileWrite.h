#pragma once
// Saving without ever losing the previous file, keeping what the file was. The new
// content goes to a file private to the user, is flushed to disk, and only then renamed
// over the target, with the target's owner, group, mode and extended attributes. Where
// a rename would change the file (another owner, a group or attributes it can't be
// given, other hard links, a folder the user may not write), the old content is first
// backed up (see Backups.h) and the new written over the file itself.
//
// On failure the file is as it was, or its error says where its old content is; no
// work file is left. Symbolic links are kept and written through (see FollowLinks.h).

#include <cstdint>
#include <span>
#include <string>

namespace rw {

// True when path holds exactly bytes. A file this process may not write is refused.
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// The same save with the content of the file at from, read as it is written; a file at
// from that can't be read fails the save before anything is made.
bool CopyFileSafely(const std::string& from, const std::string& path, std::string& error);
// The same from the open file from, from its start.
bool CopyFileSafely(int from, const std::string& path, std::string& error);

} // namespace rw
