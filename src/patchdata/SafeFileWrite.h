#pragma once
// Saving without ever losing the previous file: the new content goes to a file
// beside the target, is flushed to disk, and only then renamed over the target.

#include <cstdint>
#include <span>
#include <string>

namespace rw {

// True when path holds exactly bytes. On failure the file at path is as it was, no
// temporary file is left behind, and error describes what went wrong. A symbolic
// link is kept: the file it points to is replaced. A replaced file keeps its
// permission bits.
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

} // namespace rw
