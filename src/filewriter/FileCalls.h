#pragma once
// Small file operations every part of the writer uses, each done whole: writes that go
// on after a short one, a copy between descriptors, the flush of a folder, a plain file
// opened without following a link or waiting on a pipe, and the random part of a name.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include <sys/stat.h>

#include "filewriter/Descriptor.h"

namespace rw {

// Writes all of bytes at fd's position; false with errno set.
bool WriteAll(int fd, std::span<const uint8_t> bytes);

// Copies what is left of from, at its position, to to at its position.
bool CopyAll(int from, int to);

// Writes what fill writes at fd's position over the file at fd from its start, and ends
// the file there, on disk.
bool FillFromStart(int fd, const std::function<bool(int fd)>& fill);

// Flushes the folder itself, so that a name made, renamed or removed in it stays so after
// a power cut; a folder that can't be opened or flushed is passed over.
void SyncFolder(const std::filesystem::path& folder);

// Opens name in dir (AT_FDCWD for a path) when it is a plain file with one name, owned
// by this process's user: never through a symbolic link, never waiting on a FIFO. st is
// what the open file is. Not open when any of that fails.
Descriptor OpenOwnPlainFile(int dir, const char* name, int flags, struct stat& st);

// Twelve random hexadecimal digits, for names no one can guess.
std::string RandomHex();

std::filesystem::path FolderOf(const std::filesystem::path& file);

} // namespace rw
