#pragma once
// Golden cases: a source patch, the bytes the conversion must leave at named positions
// (a run of values from one position on) and the exact ErrorFlags. Each direction's
// test file instantiates the suite with its own table.

#include "patchdata/cPatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace rw::test {

struct At {
    int position;
    std::vector<int> values;
};

struct GoldenCase {
    const char* name;
    void (*convert)(cPatch&);
    cPatch (*source)();
    std::vector<At> expect;
    int32_t flags = 0;
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

inline std::string GoldenName(const ::testing::TestParamInfo<GoldenCase>& info) {
    return info.param.name;
}

inline void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace rw::test
