// The file-information payload readers on arbitrary bytes at every position.
#include "patchdata/FileInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> buffer(data, size);
    for (std::size_t p = 0; p <= size + 1 && p < 64; ++p) {
        (void)rw::ReadInfoDate(buffer, p);
        const std::string text = rw::ReadInfoString(buffer, p);
        (void)rw::EncodeString7Bit(text);
    }
    return 0;
}
