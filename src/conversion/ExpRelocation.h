#pragma once
// The GT-6 EXP pedal function only drives the foot volume. An EXP function of another
// model with any other target moves into a GT-6 assign: into the assign that carried
// the foot volume on the EXP pedal, or else into the first assign that is off.

#include "conversion/TargetRanges.h"
#include "patchdata/cPatch.h"

#include <array>
#include <cstdint>
#include <optional>

namespace rw {

constexpr int GT6FootVolume = 226;

struct ExpFunction {
    uint8_t on;
    // Already the GT-6 target number, or NoTarget.
    int target;
    // Minimum high, minimum low, maximum high, maximum low, as the source holds them.
    std::array<uint8_t, 4> range;
};

// A source assign that works the foot volume from the EXP pedal: it becomes the GT-6
// EXP pedal function, and its GT-6 assign takes the EXP function instead.
struct FootVolumeAssign {
    int k; // 1 to 8
    uint8_t on;
    uint8_t minimumLow;
    uint8_t maximumLow;
};

// Runs after the assigns are written: whether the EXP function is on or not, it ends
// in the EXP pedal function (foot volume), in the foot-volume assign's place, or in
// the first GT-6 assign that is off; with none off it is dropped with bit 800h.
void MoveExpFunctionToGT6(cPatch& patch, const ExpFunction& exp,
                          const std::optional<FootVolumeAssign>& footVolume);

} // namespace rw
