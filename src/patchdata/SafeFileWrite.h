#pragma once
// Saving without ever losing the previous file: the new content goes to a file
// beside the target, is flushed to disk, and only then renamed over the target.

#include <cstdint>
#include <span>
#include <string>

namespace rw {

// True when path holds exactly bytes. A file at path that this process may not write
// is refused, as writing into it would be. On failure the file at path is as it was,
// no temporary file is left behind, and error describes what went wrong. A symbolic
// link is kept: the file it points to is replaced. A replaced file keeps its
// permission bits.
//
// The new content is written to one hidden file per target, ".name.save" beside it,
// tagged as this program's. A save killed part-way leaves that one file, and the next
// save of the same target takes it over. A file of that name the program did not tag
// is never touched: the save then writes under a hidden name of its own.
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

} // namespace rw
