#include "Snapshot.h"
#include "conversion/Conversions.h"
#include "patchdata/Models.h"

#include <gtest/gtest.h>

using namespace rw;
using namespace rw::test;

namespace {

struct RoundTrip {
    const char* name;
    int model;
    void (*there)(cPatch&);
    void (*back)(cPatch&);
    const char* changed;
    int32_t flags;
};

// Reviewed losses of each round trip, every one a rule of the two conversions:
// GT3ToGT6ToGT3
// - 9, 17-18: SFX bytes the GT-6 has no place for (the third AFB value, two FB values);
// - 22: the tremolo mode, which only a pan move carries; 27: the CS/LM type, which
//   reaches FX1 only when the CS/LM holds it;
// - 80, 88: the harmonist voices, which the GT-6 pitch-shift fields cut to 3;
// - 233, 237, 248-252, 254-256, 258-261: the EXP function, off and not on the foot
//   volume, moves into GT-6 assign 1 and comes back as GT-3 assign 1 (0, 0, 0, 127 in
//   its last bytes), the EXP function left on the foot volume;
// - 274-277, 290-293, ..., 370-373: the last four bytes of assigns 2 to 8, which the
//   GT-6 does not keep.
// GT5ToGT3ToGT5
// - 9-11, 13-19: the chain, where the way back puts TR, Loop and SP right behind the SFX,
//   OD/DS and PRE;
// - 53, 176, 187: bytes the GT-5 to GT-3 conversion does not read and the way back
//   sets (100, 100, 50); 68: the speaker type, derived from the preamp type.
// GT5ToGT6ToGT5
// - 11-12, 17-19: the chain, as above; 53: filled on the way back from the first OD/DS
//   value; 68: the speaker type; 176: set on the way back;
// - 200, 203, 205, 213: the EXP function moves into GT-6 assign 1 and comes back there,
//   the EXP function on the foot volume; the CTL's last byte has no GT-6 place;
// - 214, 217, 219, 221-223, 225-228: assign 1 holding the EXP function (target, range,
//   0, 0, 127), its trigger and last bytes gone;
// - 241-244, 257-260, ..., 337-340: the trigger's four further bytes of assigns 2 to 8.
const RoundTrip Trips[] = {
    {"GT3ToGT6ToGT3", FormatGT3, ConvertGT3ToGT6, ConvertGT6ToGT3,
     "9 17-18 22 27 80 88 233 237 248-252 254-256 258-261 274-277 290-293 306-309 322-325 "
     "338-341 354-357 370-373",
     0},
    {"GT5ToGT3ToGT5", FormatGT5, ConvertGT5ToGT3, ConvertGT3ToGT5, "9-11 13-19 53 68 176 187", 0},
    {"GT5ToGT6ToGT5", FormatGT5, ConvertGT5ToGT6, ConvertGT6ToGT5,
     "11-12 17-19 53 68 176 200 203 205 213-214 217 219 221-223 225-228 241-244 257-260 "
     "273-276 289-292 305-308 321-324 337-340",
     0},
};

} // namespace

TEST(RoundTrips, ThereAndBackChangesOnlyTheReviewedPositions) {
    for (const RoundTrip& t : Trips) {
        for (int seed : {11, 53}) {
            const cPatch source = MarkerPatch(t.model, seed);
            cPatch p = source;
            t.there(p);
            t.back(p);
            EXPECT_EQ(ChangedPositions(source, p), t.changed) << t.name << " seed " << seed;
            EXPECT_EQ(p.ErrorFlags(), t.flags) << t.name;
        }
    }
}
