#pragma once
// The hidden file a save writes beside its target, ".name.save": made locked and marked
// as this program's (tagged, or recorded where the file system takes no tags), and
// found again and removed after a save that was killed. When it holds the old content
// of a file written in place, it is marked as kept instead, and only a completed save of
// that file removes it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw {

// The file a save of path writes: the end of a chain of symbolic links, also when that
// file is not there yet, else path itself. Nothing for links in a ring (errno ELOOP).
std::optional<std::filesystem::path> SaveTarget(const std::string& path);

std::filesystem::path FolderOf(const std::filesystem::path& target);

// What lies beside a target, looked at once a save: whether its folder takes tags, and
// the names there that a work file of it may have (".name.save", and the
// ".name.<12 hex digits>" there).
struct BesideTarget {
    bool tags = true;
    std::vector<std::filesystem::path> workNames;
};
BesideTarget LookBeside(const std::filesystem::path& target);

// Removes what killed saves of target left beside it: ".name.save", and the
// ".name.<12 hex digits>" files that saves wrote when that name was taken. Only a plain
// file with one name that no running save holds is removed, and only when it is this
// program's work file: tagged as one for this target, or empty where the folder takes
// tags; where it takes none, only a file the record lists, of no more than the bytes
// that save wrote and of a time since it began (so too an unfinished copy in the state
// folder). Old content kept is never a leftover.
void RemoveLeftovers(const std::filesystem::path& target, const BesideTarget& beside);

struct WorkFile {
    int fd = -1;
    std::filesystem::path path;
    bool tagged = false;
    bool kept = false;  // it holds the target's old content
    std::string record; // its entry, where the folder takes no tags
};

// Opens a new work file beside target for reading and writing, locked while this
// process holds it and then tagged where the folder takes tags (else first recorded, as a
// file of at most mostBytes, -1 for not known). When a file that is not a leftover (or a running
// save) holds
// ".name.save", the work file gets a name of its own with 12 random hex digits. fd -1,
// with errno set, when no file can be made.
WorkFile CreateWorkFile(const std::filesystem::path& target, bool tags, int64_t mostBytes);

// The work file holds target's old content, whole and on disk: from now on it is kept
// until a save of target completes. False when it would still be taken for a leftover.
bool MarkKept(WorkFile& work, const std::filesystem::path& target);

// Takes the tag off a work file that became the target.
void Untag(int fd);

// Closes the work file, removing it when asked; its entry in the record goes with it,
// and with a work file that is not kept.
void EndWorkFile(WorkFile& work, bool remove);

} // namespace rw
