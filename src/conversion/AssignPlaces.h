#pragma once
// Where assign k (1 to 8) starts in each model's patch record: the GT-3's and the GT-6's at
// their switch byte, the GT-5's (its switches are bits of bytes 4 and 5) at its target.

namespace rw {

constexpr int GT3AssignBase(int k) {
    return 246 + 16 * (k - 1);
}

constexpr int GT5AssignBase(int k) {
    return 214 + 16 * (k - 1);
}

constexpr int GT6AssignBase(int k) {
    return 298 + 12 * (k - 1);
}

} // namespace rw
