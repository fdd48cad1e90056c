#pragma once
// Small file operations every part of the writer uses, each done whole: writes that go
// on after a short one, a copy between descriptors (keeping holes where asked), the flush of a
// folder, a plain file opened without following a link or waiting on a pipe, whether another
// holds a write lock on a file, and the random part of a name and the digest a name can hold.

#include "filewriter/inner/Inside.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "filewriter/Descriptor.h"

namespace rw {

// Writes all of bytes at fd's position; false with errno set.
bool WriteAll(int fd, std::span<const uint8_t> bytes);
bool WriteAll(int fd, std::string_view text);

// Copies what is left of from, at its position, to to at its position.
bool CopyAll(int from, int to);

// Writes the whole new content at fd's position; false with errno set.
using Fill = std::function<bool(int fd)>;

// The fill that copies all of from, from its start.
Fill CopyOf(int from);

// The same into a new, empty file, leaving holes where from has holes or zeros, so that
// a sparse file takes no more room in its copy than in itself.
Fill SparseCopyOf(int from);

// Flushes the folder open at folder (an O_PATH descriptor will do), so that a name made,
// renamed or removed in it stays so after a power cut; false with errno set.
bool SyncFolder(int folder);

// Opens name in dir when it is a plain file with one name, owned by this process's
// user: never through a symbolic link, never waiting on a FIFO. st is what the open file
// is. Not open when any of that fails.
Descriptor OpenOwnPlainFile(int dir, const char* name, int flags, struct stat& st);

// Twelve random hexadecimal digits, for names of the writer's own; where the system
// gives no random bytes, digits from the clock and a count.
std::string RandomHex();

// Whether another open file description holds a write lock on the file (a probe with a
// read lock, which conflicts with write locks only); nothing where the kernel can't say.
std::optional<bool> WriteLockedByAnother(int fd);

// The 64-bit FNV-1a digest of text.
uint64_t Fnv1a(std::string_view text);

} // namespace rw
