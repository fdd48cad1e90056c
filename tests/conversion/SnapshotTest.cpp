#include "Snapshot.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

using namespace rw;
using namespace rw::test;

namespace {

struct Triangle {
    const char* name;
    int from;
    void (*direct)(cPatch&);
    void (*first)(cPatch&);
    void (*second)(cPatch&);
    const char* changed;
    int32_t directFlags;
    int32_t viaFlags;
};

// Reviewed differences, each a rule of one of the conversions:
// - GT5ToGT6 against GT5ToGT3ToGT6: 22, the FB value the GT-5 to GT-6 conversion sets
//   to 1 and the GT-3 sets to 0; 57-58, the GT-6 wah's second pair, which only the GT-3
//   conversion fills; 297, the CTL byte only the GT-3 carries.
const Triangle Triangles[] = {
    {"GT5ToGT6AgainstGT5ToGT3ToGT6", FormatGT5, ConvertGT5ToGT6, ConvertGT5ToGT3, ConvertGT3ToGT6,
     "22 57-58 297", 0, 0},
};

} // namespace

TEST(Snapshots, TwoWaysToTheSameModelDifferOnlyAtTheReviewedPositions) {
    for (const Triangle& t : Triangles) {
        for (int seed : {11, 53}) {
            const cPatch source = MarkerPatch(t.from, seed);
            cPatch direct = source;
            t.direct(direct);
            cPatch via = source;
            t.first(via);
            t.second(via);
            EXPECT_EQ(ChangedPositions(direct, via), t.changed) << t.name << " seed " << seed;
            EXPECT_EQ(direct.ErrorFlags(), t.directFlags) << t.name;
            EXPECT_EQ(via.ErrorFlags(), t.viaFlags) << t.name;
        }
    }
}
