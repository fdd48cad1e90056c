#include "PatchBuilder.h"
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

void Set14(cPatch& p, int position, int value) {
    p.Data(position, static_cast<uint8_t>(value / 128));
    p.Data(position + 1, static_cast<uint8_t>(value % 128));
}

// The marker patch with its controllers on targets each model's maps return to, ranges
// no range fixer cuts, and times given in milliseconds, so that what a round trip
// changes is what the conversions drop or rebuild.
cPatch RoundTripSource(int model, int seed) {
    cPatch p = MarkerPatch(model, seed);
    switch (model) {
    case FormatGT3:
        for (int k = 0; k < 8; ++k) {
            Set14(p, Gt3Assign(k + 1) + 1, 56 + k);
            Set14(p, Gt3Assign(k + 1) + 3, 10);
            Set14(p, Gt3Assign(k + 1) + 5, 90);
        }
        Set14(p, 232, 67);
        Set14(p, 239, 68);
        Set14(p, 84, 200);
        Set14(p, 92, 250);
        Set14(p, 138, 300);
        break;
    case FormatGT5:
        for (int k = 0; k < 8; ++k) {
            p.Data(Gt5Assign(k + 1), static_cast<uint8_t>(28 + k));
            Set14(p, Gt5Assign(k + 1) + 2, 10);
            Set14(p, Gt5Assign(k + 1) + 4, 90);
        }
        p.Data(200, 38);
        p.Data(206, 39);
        Set14(p, 88, 200);
        Set14(p, 98, 250);
        Set14(p, 124, 300);
        break;
    default:
        for (int k = 0; k < 8; ++k) {
            Set14(p, Gt6Assign(k + 1) + 2, 62 + k);
            Set14(p, Gt6Assign(k + 1) + 4, 10);
            Set14(p, Gt6Assign(k + 1) + 6, 90);
        }
        Set14(p, 291, 75);
        for (int at : {114, 119, 128, 135}) Set14(p, at, 200);
        Set14(p, 163, 300);
        break;
    }
    return p;
}

// The other three round trips start from that patch; the reviewed losses of each stand
// above its row. Nothing in the source competes, so the flags stay 0.
const RoundTrip TunedTrips[] = {
    // 7-10, 17-21: AFB, PIC and the FB's last values, which the GT-5 lacks (17 comes back
    // as 50 or the FB value); 23: the tremolo value, a switch on the GT-5; 102, 110, 203:
    // set to 100, 100 and 80 coming back; 110-119, 129-137, 175-177: AR, 2CE and SL, and
    // 202, which the GT-5 lacks.
    {"GT3ToGT5ToGT3", FormatGT3, ConvertGT3ToGT5, ConvertGT5ToGT3,
     "7-10 17-21 23 102 110-119 129-137 175-177 202-203", 0},
    // 31-41, 43, 45, 56, 60, 67, 78, 83, 94, 139-143, 160-162, 218, 227, 235, 281-288,
    // 290: what the GT-3 lacks (AFB and FRT values, PB, UV, the EXP pedal switch function
    // and single bytes); 57-58: the wah's third-mode pair; 104, 111: rebuilt as 100 less
    // the PH and FL values; 116-117, 121, 123: harmonist values, carried only for an HR;
    // 124: read by neither; 125, 132: voice modes capped at 3; 153-155: the pan values;
    // 273-276: the name's last characters; 279 and assign 1 (299-309): the EXP
    // function, which comes back as GT-6 assign 1; g+1 of every assign (299, 311, ...).
    {"GT6ToGT3ToGT6", FormatGT6, ConvertGT6ToGT3, ConvertGT3ToGT6,
     "31-41 43 45 56-58 60 67 78 83 94 104 111 116-117 121 123-125 132 139-143 153-155 "
     "160-162 218 227 235 273-276 279 281-288 290 299 301 303 305 307-309 311 323 335 347 359 "
     "371 383",
     0},
    // 14-16, 22, 29-41, 139-153, 160-162, 179-190, 247-248: PIC, AFB, FRT, PB, 2CE, UV,
    // SL, AR and master values the GT-5 lacks; 17-19: the FX1 tremolo values, which give
    // way to FX2's in the TR block; 43, 45, 56, 60, 67, 78, 83, 94, 218, 227, 235, 281-288,
    // 290: single bytes and the EXP pedal switch function; 57-58: the wah's third-mode
    // pair; 70-73, 75-76: the preamp values of type 2, the speaker alone, which come back
    // neutral; 103-104, 110-111:
    // the PH's and FL's last values (104 and 111 rebuilt as 100 less the others); 117,
    // 121, 123-125, 130, 132: harmonist and pitch shifter values carried only for their
    // own type or fitted coming back; 273-276: the name's last characters; 297: the CTL
    // byte the GT-5 lacks; 279 and assign 1 (299-309): the EXP function, which comes back
    // as GT-6 assign 1; g+1 of every assign.
    {"GT6ToGT5ToGT6", FormatGT6, ConvertGT6ToGT5, ConvertGT5ToGT6,
     "14-19 22 29-41 43 45 56-58 60 67 70-73 75-76 78 83 94 103-104 110-111 117 121 123-125 "
     "130 132 139-153 160-162 179-190 218 227 235 247-248 273-276 279 281-288 290 297 299 301 "
     "303 305 307-309 311 323 335 347 359 371 383",
     0},
};

void ExpectRoundTrip(const RoundTrip& t, const cPatch& source, int seed) {
    cPatch p = source;
    t.there(p);
    t.back(p);
    EXPECT_EQ(p.PatchFormat(), t.model) << t.name;
    EXPECT_EQ(ChangedPositions(source, p), t.changed) << t.name << " seed " << seed;
    EXPECT_EQ(p.ErrorFlags(), t.flags) << t.name;
}

} // namespace

TEST(RoundTrips, ThereAndBackChangesOnlyTheReviewedPositions) {
    for (const RoundTrip& t : Trips) {
        for (int seed : {11, 53}) ExpectRoundTrip(t, MarkerPatch(t.model, seed), seed);
    }
    for (const RoundTrip& t : TunedTrips) {
        for (int seed : {11, 53}) ExpectRoundTrip(t, RoundTripSource(t.model, seed), seed);
    }
}
