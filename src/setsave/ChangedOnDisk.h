#pragma once
// The rule before a save over a file that changed on disk, or is gone, since the window
// read or last saved it: the user decides whether to write it anyway, save it under
// another name, or save nothing. Every window that saves a file of its own follows it;
// the windows ask the question in their own boxes.

#include <cstdint>
#include <functional>
#include <string>

#include "filewriter/FileStamp.h"

namespace rw {

// The answers to the question.
enum class ChangedFileAnswer { SaveAnyway, SaveAs, Cancel };

// What the question is asked with: the file's path, whether it is gone, its size where
// it grew past the largest file the program reads (0 where not): a save over it may keep
// a copy of all of it first; and where the name now leads to another file through a
// link, that file (else empty).
using ChangedFileAsk = std::function<ChangedFileAnswer(
    const std::string& path, bool gone, uint64_t grownTo, const std::string& leadsTo)>;

// Before a save over path, which stood as known when it was read or last saved: true
// when the save may go on. When the file is gone, another file, or of another size or time
// since (another program wrote, replaced or removed it), ask decides; its SaveAs sets
// saveAs. Without a known stamp there is nothing to compare.
bool MayWriteOver(const std::string& path, const FileStamp& known, bool& saveAs,
                  const ChangedFileAsk& ask);

} // namespace rw
