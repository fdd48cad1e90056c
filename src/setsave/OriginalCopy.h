#pragma once
// Before the first save over a set's file that was not read whole (patches or messages
// were left out), a backup of its original is made, byte for byte, in a file beside it,
// so that what the program could not read (and the unit's own tools still might) is
// never written over. The copy goes through the file writer as a new file only, with
// the original's group, mode and access list from its first byte. A set torn by a save
// that did not complete has its original in that save's backup: the copy is of that.

#include <optional>
#include <string>

namespace rw {

struct Backup;

// The name of the nth copy of path beside it: "x (original).syx", then
// "x (original 2).syx" and on; the name's stem is shortened where the whole would be
// longer than a folder takes.
std::string OriginalCopyName(const std::string& path, int n = 1);

// Copies the file at path to the first OriginalCopyName(path, n) not taken when the copy
// takes it; where torn is given (the backup of a save of the file that did not complete),
// what that backup holds: the file's content before that save. The copy's path, or
// nothing with error saying why.
std::optional<std::string> BackUpOriginal(const std::string& path, std::string& error,
                                          const Backup* torn = nullptr);

} // namespace rw
