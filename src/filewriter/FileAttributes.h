#pragma once
// A file's extended attributes, its access control list among them, given to the new
// file that takes its place, and no others (not those the folder's defaults gave it).

namespace rw {

// Gives the file open at to exactly the extended attributes of the file open at from.
// False when one could not be read, set or removed: the new file would then not be what
// the old one was.
bool MatchAttributes(int from, int to);

} // namespace rw
