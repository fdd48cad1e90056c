#pragma once
// Before the first save over a set's file that was not read whole (patches or messages
// were left out), a backup of its original is made, byte for byte, in a file beside it,
// so that what the program could not read (and the unit's own tools still might) is
// never written over. The copy goes through the file writer.

#include <optional>
#include <string>

namespace rw {

// The name of the copy of path beside it: "x (original).syx", or "x (original 2).syx"
// and on while that name is taken.
std::string OriginalCopyName(const std::string& path);

// Copies the file at path to OriginalCopyName(path); the copy's path, or nothing with
// error saying why.
std::optional<std::string> BackUpOriginal(const std::string& path, std::string& error);

} // namespace rw
