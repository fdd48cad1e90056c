#pragma once
// How long bytes take on a MIDI cable: 31 250 baud, ten bits a byte; and when a message
// may start on it.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace rw {

constexpr int64_t WireUsPerByte = 320;

constexpr int64_t WireTimeUs(std::size_t bytes) {
    return static_cast<int64_t>(bytes) * WireUsPerByte;
}

// The soonest a message may start: not before earliestUs, once the line is idle after
// the one before, and, with a pace (paceUs above 0), no sooner than that after the last
// paced message started. The rule holds on any clock (the JACK output keeps it in frames).
constexpr int64_t PacedStartUs(int64_t earliestUs, int64_t wireFreeUs, int64_t lastPacedUs,
                               int64_t paceUs) {
    return std::max({earliestUs, wireFreeUs, paceUs > 0 ? lastPacedUs + paceUs : earliestUs});
}

} // namespace rw
