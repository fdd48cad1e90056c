/*
 * Converts a case's source patch in place, then compares each listed run of bytes and finally the
 * whole flag word.
 */
#include "Golden.h"

namespace rw::test {

// Without this, a binary that instantiates no table would fail.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);

TEST_P(Golden, ConversionLeavesTheseBytesAndFlags) {
    const GoldenCase& c = GetParam();
    cPatch p = c.source();
    c.convert(p);
    for (const At& at : c.expect) {
        std::vector<int> got;
        for (std::size_t k = 0; k < at.values.size(); ++k) {
            got.push_back(p.Data(at.position + static_cast<int>(k)));
        }
        EXPECT_EQ(got, at.values) << "from position " << at.position;
    }
    EXPECT_EQ(p.ErrorFlags(), c.flags) << std::hex << p.ErrorFlags();
}

} // namespace rw::test
