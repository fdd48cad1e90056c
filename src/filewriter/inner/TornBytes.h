#pragma once
// Whether a file is torn by a save that wrote over it in place: what its bytes are next
// to the content the save kept (the old) and the contents it was writing (the new).
// Judged by the bytes alone, never by a time, a name or an identity.

#include "filewriter/inner/Inside.h"

#include <vector>

namespace rw {

enum class FileBytes {
    Old,   // the old content, whole
    New,   // one of the new contents, whole
    Torn,  // what the write cut short could have left, and neither of those
    Other, // anything else: another set, a mend
};

// The file open at file against the old content open at kept and the new ones open at
// written. Torn is a length between theirs, and each byte as one of them has it at that
// place (or, past the old content's end, the zero of a file extended whose new bytes did
// not reach the disk). Each is read from its start, whatever its position.
FileBytes JudgeBytes(int file, int kept, const std::vector<int>& written);

} // namespace rw
