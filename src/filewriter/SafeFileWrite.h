#pragma once
// Saving without ever losing the previous file, keeping what the file was. The new
// content goes to a file no one else can open, is flushed to disk, and only then takes
// the target's name: a new file by a link that fails where a file has the name
// meanwhile, with the mode and access list the kernel gives any new file there; a
// replaced one by a rename over it, with the target's owner, group, mode and extended
// attributes. Where a rename would change the file (another owner, a group or
// attributes it can't be given, other hard links, a folder the user may not write), the
// old content is first backed up (see Backups.h) and the new written over the file
// itself. The file stays locked (an open-file-description lock) for the whole write, so
// that saves of one file follow one another.
//
// On failure the file is as it was, or its error says where its old content is; no
// work file is left. Links on the path are followed as the kernel's rules for shared
// folders allow (see FollowLinks.h).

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

// A copy of the open file from, from its start, as a new file at path with from's
// group, mode and extended attributes from its first byte. Fails, with taken set, where
// path is taken, whenever it was taken.
bool CopyToNewFile(int from, const std::string& path, std::string& error, bool& taken);

} // namespace rw
