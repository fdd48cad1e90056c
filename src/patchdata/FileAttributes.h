#pragma once
// A file's extended attributes, its access control list among them, carried over to the
// new file that takes its place.

#include <filesystem>

namespace rw {

// Gives the file open at to every extended attribute of the file at from, but the
// program's own marks. False when one of them could not be read or set (the new file
// would then be less than the old one was); true when there were none.
bool CopyAttributes(const std::filesystem::path& from, int to);

} // namespace rw
