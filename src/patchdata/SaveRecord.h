#pragma once
// The program's own record of what its saves leave where nothing else marks it: a work
// file on a file system that takes no tags (a FAT stick, ramfs), and the old content of
// a file written in place, kept aside until a save of that file has completed. It lives
// in the per-user state folder the program names at start-up, one small entry per file;
// without that folder nothing is recorded, and what would need a record is kept.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace rw {

// The folder of the program's own state ("" keeps no record). The record and the old
// content kept there live in folders of their own below it, made when first needed.
void SetSaveStateFolder(const std::string& folder);

enum class RecordKind { Work, Kept };

struct RecordEntry {
    RecordKind kind = RecordKind::Work;
    std::string target; // the file saved, as SaveKey gives it
    std::string file;   // the work file, or the old content kept
    // Work: the most bytes it will hold (-1 when not known) and when the entry was made,
    // before the file; Kept: the file's size and time once it was whole on disk.
    int64_t size = -1;
    int64_t timeNs = 0;
    std::string entry; // the entry's own file
};

// The name a target is recorded under: its absolute path, the folders resolved.
std::string SaveKey(const std::filesystem::path& target);

// Adds an entry (its entry field is ignored) and returns the entry's file, "" when no
// record can be kept. A Kept entry is flushed to disk before this returns.
std::string AddRecord(const RecordEntry& entry);
void DropRecord(const std::string& entry);
// The entries of the target given (as SaveKey gives it).
std::vector<RecordEntry> RecordsFor(const std::string& target);

// A new file in the state folder for old content kept aside, named after target, open
// for reading and writing and locked while this process holds it; until the content is
// whole, record names its entry as a work file of at most mostBytes (so that a save cut
// short meanwhile leaves nothing the next one keeps). -1 with errno set when there is
// none.
int MakeKeptFile(const std::filesystem::path& target, int64_t mostBytes,
                 std::filesystem::path& made, std::string& record);

// The time of a file's last change of content, in nanoseconds.
int64_t ModifiedNs(const struct stat& st);
int64_t NowNs();

} // namespace rw
