#pragma once
// The monotonic clock in microseconds: the clock of the MIDI scheduler, of the output's
// sender thread and of the JACK process cycle alike.

#include <chrono>
#include <cstdint>

namespace rw {

inline int64_t SteadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace rw
