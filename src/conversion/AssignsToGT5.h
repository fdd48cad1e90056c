#pragma once
// The pedal functions and assigns of a GT-3 or GT-6 patch as the GT-5 holds them: a one-byte
// target with a two-byte range, and assign switches as bits.

#include "conversion/WorkingCopy.h"
#include "patchdata/cPatch.h"

#include <cstdint>
#include <functional>

namespace rw {

// How the source model's targets go into the GT-5's.
struct TargetsToGT5 {
    // The GT-5 target, or NoTarget when the GT-5 lacks it.
    std::function<int(int target)> map;
    // The range value as the GT-5 holds it for that target.
    void (*fixRange)(int target, int16_t& value);
};

// A source model's assigns: the positions of its first assign's switch, target and source
// byte, and how far assign k lies from the first.
struct SourceAssigns {
    int (*offset)(int k);
    int onOff;
    int target;
    int source;
    uint8_t (*mapSource)(uint8_t source);
};

// The 14-bit target at `source` and the two range words after it into the GT-5 target at
// `target` and its range; false, writing only the conversion flag, when the GT-5 lacks it.
bool WriteGT5Target(cPatch& p, const WorkingCopy& s, const TargetsToGT5& targets, int source,
                    int target);

// Every assign whose target the GT-5 has: its target and range, its switch, its mapped
// source and the three bytes after the source; then more(from, to), for what only the
// source model has, with the offsets of the source assign and of the GT-5 one.
void WriteGT5Assigns(cPatch& p, const WorkingCopy& s, const TargetsToGT5& targets,
                     const SourceAssigns& from,
                     const std::function<void(int from, int to)>& more = nullptr);

} // namespace rw
