#pragma once
// The hidden file a save writes beside its target, ".name.save": made locked and tagged
// as this program's, and found again and removed after a save that was killed.

#include <filesystem>

namespace rw {

// Removes what killed saves of target left beside it: ".name.save", and the
// ".name.<12 hex digits>" files that saves wrote when that name was taken. Only a plain
// file with one name that no running save holds is removed, and only when it is this
// program's: tagged for this target, or empty, or on a file system that takes no tags
// (a FAT stick, ramfs), where the name is all that marks it.
void RemoveLeftovers(const std::filesystem::path& target);

// Opens a new work file beside target for reading and writing, locked while this
// process holds it and then tagged; made names it. When a file that is not a leftover
// (or a running save) holds ".name.save", the work file gets a name of its own with 12
// random hex digits. -1, with errno set, when no file can be made.
int CreateWorkFile(const std::filesystem::path& target, std::filesystem::path& made);

// Takes the tag off a work file that became the target.
void Untag(int fd);

std::filesystem::path FolderOf(const std::filesystem::path& target);

} // namespace rw
