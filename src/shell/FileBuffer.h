#pragma once
// The one program-wide buffer every incoming document passes through (file reads, bulk
// dumps, downloads, unzipped entries) and the owner that holds it now.

#include <cstdint>
#include <vector>

#include "filewriter/FileStamp.h"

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
// The file on disk the buffer was read from, as it stood then: the window made from
// the buffer keeps it to see whether the file changes before it saves over it. Not
// there while the buffer holds a document of another filler.
extern FileStamp FileBufferStamp;

// Frees the buffer, its memory too, and gives it back to nobody.
void ReleaseFileBuffer();

} // namespace rw
