#pragma once
// The system data image a patch set keeps beside its patches: indexes 1 to 2360
// in one layout for all three models; FFh marks a byte not present.

#include <array>
#include <cstdint>

namespace rw {

constexpr int SysDataLast = 2360;
constexpr uint8_t SysDataAbsent = 0xFF;

// Index 0 is unused so that indexes read as the layout gives them.
using SysDataImage = std::array<uint8_t, SysDataLast + 1>;

inline SysDataImage EmptySysData() {
    SysDataImage s;
    s.fill(SysDataAbsent);
    return s;
}

namespace sysdata {
constexpr int GlobalFirst = 1;
constexpr int ScaleFirst = 7; // 29 user harmonist scales of 12 bytes
constexpr int ScaleBytes = 12;
constexpr int ScaleCount = 29;
constexpr int PhraseFirst = 355; // 10 user auto-riff phrases of 192 bytes
constexpr int PhraseBytes = 192;
constexpr int PhraseCount = 10;
constexpr int GT5OdDsFirst = 2275;   // 2 parts of 7
constexpr int GT5PreampFirst = 2289; // 2 parts of 10
constexpr int GT6PreampFirst = 2309; // 3 parts of 9
constexpr int GT6OdDsFirst = 2336;   // 2 parts of 5
constexpr int GT6WahFirst = 2346;    // 3 parts of 5
} // namespace sysdata

} // namespace rw
