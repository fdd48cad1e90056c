#pragma once
// Assign target maps as sorted ranges of source targets: each range either shifts the
// number by an offset or gives one fixed target. A number no range covers, or a range
// giving NoTarget, means the other model lacks the target.

#include <span>

namespace rw {

// No target number of any model: the other model lacks the target.
constexpr int NoTarget = 0x7FFF;

struct TargetRange {
    int first;
    int last;
    bool fixed;
    int value; // the offset, or the fixed target
};

constexpr TargetRange Shift(int first, int last, int offset) {
    return {first, last, false, offset};
}
constexpr TargetRange To(int first, int last, int target) {
    return {first, last, true, target};
}
constexpr TargetRange None(int first, int last) {
    return {first, last, true, NoTarget};
}

constexpr int LookupTarget(std::span<const TargetRange> ranges, int target) {
    for (const TargetRange& r : ranges) {
        if (target >= r.first && target <= r.last) return r.fixed ? r.value : target + r.value;
    }
    return NoTarget;
}

} // namespace rw
