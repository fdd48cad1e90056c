#include "shell/FileBuffer.h"

namespace rw {

std::vector<uint8_t> FileBuffer;
int32_t BufferState = BufferIdle;

void ReleaseFileBuffer() {
    FileBuffer = {};
    BufferState = BufferIdle;
}

} // namespace rw
