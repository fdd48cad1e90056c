#pragma once
// Where assign k (1 to 8) lies in each model's patch record: the generated position
// names give assign 1; added to one of them, the offset gives that position of assign k
// (Gt3::AssignSource + GT3AssignOffset(k) is assign k's source).

#include "positions/GT3Positions.h"
#include "positions/GT5Positions.h"
#include "positions/GT6Positions.h"

namespace rw {

constexpr int GT3AssignOffset(int k) {
    return Gt3::AssignStride * (k - 1);
}

constexpr int GT5AssignOffset(int k) {
    return Gt5::AssignStride * (k - 1);
}

constexpr int GT6AssignOffset(int k) {
    return Gt6::AssignStride * (k - 1);
}

} // namespace rw
