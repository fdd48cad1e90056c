#pragma once
// The old content of a file written in place, kept aside while its new content went
// over it: beside the file (".name.save", or a name of its own) or, where nothing could
// be made beside it, in the program's state folder. It is the only whole copy when that
// write was cut short, so it stays until a save of the file completes, and opening the
// file tells of it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "patchdata/WorkFile.h"

namespace rw {

struct KeptCopy {
    std::filesystem::path path;
    int64_t size = 0;
    std::string record; // its entry in the record, when it is recorded
};

// The old content kept for target (the file itself, links already followed), with what
// lies beside it.
std::vector<KeptCopy> KeptCopiesOf(const std::filesystem::path& target, const BesideTarget& beside);

// The same for the file a save of path writes (through its links), for an open.
std::vector<KeptCopy> OldContentKeptFor(const std::string& path);

// After a save of their file has completed.
void RemoveKeptCopies(const std::vector<KeptCopy>& copies);

// What an open tells of a copy kept for the file at path, with title its name.
std::string KeptCopyText(const std::string& title, const KeptCopy& copy);

} // namespace rw
