#include "shell/FileBuffer.h"

namespace rw {

std::vector<uint8_t> FileBuffer;
int32_t BufferState = BufferIdle;
FileStamp FileBufferStamp;

void ReleaseFileBuffer() {
    // Emptying alone would keep the capacity of the largest document the buffer ever
    // held for the rest of the run.
    std::vector<uint8_t>().swap(FileBuffer);
    BufferState = BufferIdle;
    FileBufferStamp = {};
}

} // namespace rw
