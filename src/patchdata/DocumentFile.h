#pragma once
// A document the user named (a patch set, a text, an archive) taken from disk: only a
// regular file of a size the program can hold, and nothing on the way waits on what
// is not one (a named pipe, a device, a socket).

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "filewriter/FileStamp.h"

namespace rw {

enum class DocumentKind { Set, Text, Archive };

// The largest file of a kind the program opens. A set or a text is read whole, as a
// download or an archive entry is, under the same cap; an archive on disk is read
// entry by entry, never whole, so only a zip past what its plain format can address
// is refused.
uint64_t LargestBytes(DocumentKind kind);

struct DocumentFile {
    bool ok = false;
    std::string error;          // why not: follows the path and ": " in a message
    std::vector<uint8_t> bytes; // the whole file, when read
    FileStamp stamp;            // the file read, as it stood when it was opened
};

// Checks, without opening it, that path is a regular file of at most the kind's
// largest size.
DocumentFile CheckDocumentFile(const std::string& path, DocumentKind kind);

// The same checks, then the whole file, which must not be empty. The stamp is taken
// from the file opened, so a file changed while it is read differs from it.
DocumentFile ReadDocumentFile(const std::string& path, DocumentKind kind);

// True when bytes begin as a zip archive does (an entry, or the end record of an
// archive with none).
bool BeginsAsZipArchive(std::span<const uint8_t> bytes);

// A size as a user reads it: "1,099,511,627,776 bytes (1 TB)", "700 bytes".
std::string SizeInWords(uint64_t bytes);

// Two sizes that a text compares, each in words; where they differ, their short forms
// do too: "33,554,433 bytes" against "33,554,432 bytes (32 MB)", not "(32 MB)" twice.
std::pair<std::string, std::string> TwoSizesInWords(uint64_t a, uint64_t b);

} // namespace rw
