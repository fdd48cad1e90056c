#pragma once
// Every conversion built so far, with the problem bits its own rules may set.

#include "patchdata/cPatch.h"

#include <cstdint>
#include <vector>

namespace rw::test {

struct Direction {
    const char* name;
    void (*convert)(cPatch&);
    int from;
    int to;
    int32_t bits;
};

const std::vector<Direction>& Directions();

} // namespace rw::test
