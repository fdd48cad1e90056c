#pragma once
// The one program-wide buffer every incoming document passes through (file reads, bulk
// dumps, downloads, unzipped entries) and the owner that holds it now.

#include <cstdint>
#include <vector>

namespace rw {

enum BufferOwner : int32_t {
    BufferIdle = 0,
    BufferFileRead = 1,
    BufferMidiIn = 2,
    BufferWebDownload = 3,
    BufferUnzip = 4,
};

extern std::vector<uint8_t> FileBuffer;
extern int32_t BufferState;

// Frees the buffer, its memory too, and gives it back to nobody.
void ReleaseFileBuffer();

} // namespace rw
