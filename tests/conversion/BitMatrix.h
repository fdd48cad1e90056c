#pragma once
// One row per (problem bit, direction): a minimal patch with the conflict, the exact
// ErrorFlags it must give, and its twin without the conflict, which must give 0. Each
// direction's test file instantiates the suite with its own rows.

#include "patchdata/cPatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace rw::test {

struct BitCase {
    const char* name;
    void (*convert)(cPatch&);
    int32_t flags;
    cPatch (*conflict)();
    cPatch (*twin)();
};

class BitMatrix : public ::testing::TestWithParam<BitCase> {};

inline std::string BitCaseName(const ::testing::TestParamInfo<BitCase>& info) {
    return info.param.name;
}

inline void PrintTo(const BitCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace rw::test
