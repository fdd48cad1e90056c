#pragma once
// How long bytes take on a MIDI cable: 31 250 baud, ten bits a byte.

#include <cstddef>
#include <cstdint>

namespace rw {

constexpr int64_t WireUsPerByte = 320;

constexpr int64_t WireTimeUs(std::size_t bytes) {
    return static_cast<int64_t>(bytes) * WireUsPerByte;
}

} // namespace rw
