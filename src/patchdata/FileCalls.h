#pragma once
// The system calls every save is made of, done whole: a write that goes on after a short
// one, and the flush of a folder that makes a new name in it durable.

#include <cstdint>
#include <filesystem>
#include <span>

namespace rw {

// Writes all of bytes at fd's position; false with errno set.
bool WriteAll(int fd, std::span<const uint8_t> bytes);

// Flushes the folder itself, so that a file made, renamed or removed in it stays so after
// a power cut; a folder that can't be opened or flushed is passed over.
void SyncFolder(const std::filesystem::path& folder);

} // namespace rw
