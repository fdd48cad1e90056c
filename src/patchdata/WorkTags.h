#pragma once
// The extended attributes that mark the files of the program's saves, their value the
// name of the file saved: a work file, and one that holds old content kept aside.

#include <filesystem>
#include <string>

namespace rw {

inline constexpr const char* kWorkTag = "user.rigwright.save";
inline constexpr const char* kKeptTag = "user.rigwright.kept";

enum class Tag { Ours, None, NotTakenHere };

// Whether an attribute call failed because the file system takes no attributes at all.
bool TagsNotTaken(int err);

// Whether the file open at fd carries the tag for the target named targetName.
Tag TagOf(int fd, const char* tag, const std::string& targetName);

// Whether files in folder take tags (FAT, exFAT and ramfs take none).
bool FolderTakesTags(const std::filesystem::path& folder);

} // namespace rw
