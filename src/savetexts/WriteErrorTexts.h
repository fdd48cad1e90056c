#pragma once
// The file writer's saves as the program's windows and files make them, each with the
// text the program shows when one fails: the file's name, the system's reason, and what
// became of its old content.

#include <cstdint>
#include <span>
#include <string>

#include "filewriter/SafeFileWrite.h"

namespace rw {

// "Cannot save "<file>": <reason>", and where the old content is when that is not the
// file itself; for a link the save did not follow, the link, where it leads and who made
// it; for a file another program is using or replaced, that program's part.
std::string SaveErrorText(const SaveOutcome& outcome);

// The saves of SafeFileWrite.h, with error set to SaveErrorText when one fails.
bool WriteFileSafely(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
bool CopyFileSafely(int from, const std::string& path, std::string& error);
// The same from the file at from, which is read first: one that can't be read fails the
// save before anything is made.
bool CopyFileSafely(const std::string& from, const std::string& path, std::string& error);

} // namespace rw
