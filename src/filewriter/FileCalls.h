#pragma once
// Small file operations every part of the writer uses, each done whole: writes that go
// on after a short one, a copy between descriptors, the flush of a folder, a plain file
// opened without following a link or waiting on a pipe, a lock held for a whole write,
// and the random part of a name.

#include <cstdint>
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

// Flushes the folder open at folder (an O_PATH descriptor will do), so that a name made,
// renamed or removed in it stays so after a power cut; false with errno set.
bool SyncFolder(int folder);

// Opens name in dir when it is a plain file with one name, owned by this process's
// user: never through a symbolic link, never waiting on a FIFO. st is what the open file
// is. Not open when any of that fails.
Descriptor OpenOwnPlainFile(int dir, const char* name, int flags, struct stat& st);

// Takes a write lock on all of the file open at fd, held by this open file (an OFD lock)
// until it is closed, waiting while another holds one, but not for ever (another user
// may hold one for as long as she likes): false with errno set, EAGAIN when it waited
// too long.
bool LockWhole(int fd);

// The number of names the open file has, asked of the file system itself rather than a
// cache (a network or FUSE mount); -1 with errno set.
int64_t LinkCount(int fd);

// Twelve random hexadecimal digits, for names of the writer's own; where the system
// gives no random bytes, digits from the clock and a count.
std::string RandomHex();

} // namespace rw
