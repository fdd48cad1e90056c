/*
 * Runs each BitCase on both of its patches and compares the flags as hexadecimal text, so a
 * failure reads like 200000h.
 */
#include "BitMatrix.h"

#include <iomanip>
#include <sstream>

namespace rw::test {

namespace {

std::string Hex(int32_t flags) {
    std::ostringstream s;
    s << std::hex << std::uppercase << flags << "h";
    return s.str();
}

} // namespace

// googletest fails a parameterized suite without rows, as happens when no direction's test file is
// linked in.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BitMatrix);

TEST_P(BitMatrix, ConflictSetsExactlyItsBitsAndTheTwinNone) {
    const BitCase& c = GetParam();
    cPatch conflict = c.conflict();
    c.convert(conflict);
    EXPECT_EQ(Hex(conflict.ErrorFlags()), Hex(c.flags));
    cPatch twin = c.twin();
    c.convert(twin);
    EXPECT_EQ(Hex(twin.ErrorFlags()), Hex(0));
}

} // namespace rw::test
