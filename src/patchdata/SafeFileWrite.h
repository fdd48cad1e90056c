#pragma once
// Saving without ever losing the previous file, and keeping what the file was: the new
// content goes to a file beside the target, is flushed to disk, and only then renamed
// over the target. Where a rename would change the file (another user's file, a group
// the saver can't give a new file, an extended attribute or access list that can't be
// given to a new file, a file with other hard links), or no file can be made beside it
// (a folder the saver may not write), the old content is kept aside first (beside it,
// else in the state folder) and the new bytes are written over the file itself.

#include <cstdint>
#include <span>
#include <string>

namespace rw {

// True when path holds exactly bytes. A file at path that this process may not write
// is refused, as writing into it would be. On failure the file at path is as it was,
// no work file is left behind, and error describes what went wrong.
//
// A symbolic link is kept and written through, also when it points to a file not there
// yet, which the save then makes. A replaced file keeps its owner, group and permission
// bits, its extended attributes (its access control list among them), and every name
// it has.
//
// Old content kept aside for an in-place write stays until a save of the same file has
// completed: a save cut short, or one that failed and could not put the old content
// back (its error then names where it is), leaves it for an open to tell of
// (OldContentKeptFor), and the saves after it keep it until one completes.
//
// The work file is one hidden file per target, ".name.save" beside it, tagged as this
// program's where the file system takes tags. A save killed part-way leaves that one
// file, and the next save of the same target removes it. Where the file system takes
// tags, a file of that name the program did not tag (and that is not empty) is never
// touched: the save then writes under a hidden name of its own, which a later save also
// finds. Where it takes none, only the program's record (SetSaveStateFolder) marks a
// file as its own: a file is never removed for its name alone.
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// The same save, with the content of the file at from (read as it is written, not held
// in memory). A file at from that can't be read fails the save before anything is made.
bool CopyFileSafely(const std::string& from, const std::string& path, std::string& error);

} // namespace rw
