// Each value, chain, source and target map of the six conversions against the map of
// the way back, which another conversion gives:
// every number the forward map keeps must come back as itself, except the entries
// listed with their reason.

#include "conversion/GT3ToGT5Maps.h"
#include "conversion/GT3ToGT6Maps.h"
#include "conversion/GT5ToGT3Maps.h"
#include "conversion/GT5ToGT6Maps.h"
#include "conversion/GT6ToGT3Maps.h"
#include "conversion/GT6ToGT5Maps.h"
#include "conversion/TargetRanges.h"

#include <gtest/gtest.h>

#include <set>

using namespace rw;

namespace {

struct Inverse {
    const char* name;
    int last;
    int (*there)(int);
    int (*back)(int);
    std::set<int> exceptions;
};

template <uint8_t (*Map)(uint8_t)> int Byte(int v) {
    return Map(static_cast<uint8_t>(v));
}

// The MOD switch comes back as the switch of the patch's MOD type, here a flanger.
constexpr GT3SwitchContext Gt3Flanger{3, 0, 0, 1};
constexpr GT6SwitchContext Gt6Flanger{6, 0, 1};

// Block switches that several source targets share come back as one of them.
const std::set<int> Gt5SwitchFolds = {5, 8, 13, 36, 44, 59, 66, 72, 75, 82, 86, 90, 94, 112};

const Inverse Inverses[] = {
    {"GT3ToGT6SfxType", 5, Byte<MapGT3SfxTypeToGT6>, Byte<MapGT6SfxTypeToGT3>, {}},
    {"GT3ToGT6OdDsType", 11, Byte<MapGT3OdDsTypeToGT6>, Byte<MapGT6OdDsTypeToGT3>, {}},
    {"GT3ToGT6PreampType", 13, Byte<MapGT3PreampTypeToGT6>, Byte<MapGT6PreampTypeToGT3>, {}},
    {"GT3ToGT6ModType", 11, Byte<MapGT3ModTypeToGT6>, Byte<MapGT6ModTypeToGT3>, {}},
    // The CS/LM and the SFX share FX1.
    {"GT3ToGT6Chain", 11, Byte<MapGT3ChainToGT6>, Byte<MapGT6ChainToGT3>, {1}},
    {"GT3ToGT6AssignSource", 80, Byte<MapGT3AssignSourceToGT6>, Byte<MapGT6AssignSourceToGT3>, {}},
    // The CS/LM switch and type are FX1's, which come back as the SFX's.
    {"GT3ToGT6AssignTarget", 206, MapGT3AssignTargetToGT6, MapGT6AssignTargetToGT3, {26, 27}},
    // The AC is an SFX type on the GT-3.
    {"GT5ToGT3ModType", 9, Byte<MapGT5ModTypeToGT3>, Byte<MapGT3ModTypeToGT5>, {8}},
    // Loop, SP and TR fold into OD/DS, PRE and SFX.
    {"GT5ToGT3Chain", 14, Byte<MapGT5ChainToGT3>, Byte<MapGT3ChainToGT5>, {3, 6, 11}},
    {"GT5ToGT3DelayNote", 10, Byte<MapGT5DelayNoteToGT3>, Byte<MapDelayNoteToGT5>, {}},
    {"GT5ToGT3AssignSource", 80, Byte<MapGT5AssignSourceToGT3>, Byte<MapGT3AssignSourceToGT5>, {}},
    {"GT5ToGT3PedalTrigger", 80, Byte<MapGT5PedalTriggerToGT3>, Byte<MapGT3PedalTriggerToGT5>, {}},
    {"GT5ToGT3AssignTarget", 125, MapGT5AssignTargetToGT3,
     [](int t) { return MapGT3AssignTargetToGT5(t, Gt3Flanger); }, Gt5SwitchFolds},
    {"GT5ToGT6OdDsType", 12, Byte<MapGT5OdDsTypeToGT6>, Byte<MapGT6OdDsTypeToGT5>, {}},
    {"GT5ToGT6PreampType", 13, Byte<MapGT5PreampTypeToGT6>, Byte<MapGT6PreampTypeToGT5>, {}},
    // The AC is an FX1 type on the GT-6.
    {"GT5ToGT6ModType", 9, Byte<MapGT5ModTypeToGT6>, Byte<MapGT6ModTypeToGT5>, {8}},
    // CS/LM and FB/SG share FX1, Loop and OD/DS, SP and PRE, TR and MOD FX2.
    {"GT5ToGT6Chain", 14, Byte<MapGT5ChainToGT6>, Byte<MapGT6ChainToGT5>, {1, 3, 6, 11}},
    // Source 3 among them: the GT-6's 5 comes back as 3.
    {"GT5ToGT6AssignSource", 80, Byte<MapGT5AssignSourceToGT6>, Byte<MapGT6AssignSourceToGT5>, {}},
    // With the harmonist voices at harmony 4. Besides the switch folds (and 6, the
    // GT-6 has one FX1 switch): 19, which the GT-6 to GT-5 map pairs with the byte
    // before the OD/DS type instead.
    {"GT5ToGT6AssignTarget",
     125,
     [](int t) { return MapGT5AssignTargetToGT6(t, 0, 4, 4); },
     [](int t) { return MapGT6AssignTargetToGT5(t, Gt6Flanger); },
     {5, 6, 8, 13, 19, 44, 59, 66, 72, 75, 82, 86, 90, 94, 112}},
    // The way from the GT-6 side.
    // LM, like CS, goes to the GT-3's CS/LM block (128), no SFX type.
    {"GT6ToGT3SfxType", 8, Byte<MapGT6SfxTypeToGT3>, Byte<MapGT3SfxTypeToGT6>, {1}},
    // GT-6 types that share one GT-3 type come back as the first of them; type 8 is
    // the GT-3's 7 and comes back.
    {"GT6ToGT3OdDsType", 17, Byte<MapGT6OdDsTypeToGT3>, Byte<MapGT3OdDsTypeToGT6>, {5, 6, 11, 13}},
    {"GT6ToGT3PreampType",
     32,
     Byte<MapGT6PreampTypeToGT3>,
     Byte<MapGT3PreampTypeToGT6>,
     {1, 5, 6, 8, 10, 11, 13, 14, 16, 17, 21, 22, 23, 25, 26, 29}},
    // The pitch shifter becomes the GT-3 harmonist.
    {"GT6ToGT3ModType", 15, Byte<MapGT6ModTypeToGT3>, Byte<MapGT3ModTypeToGT6>, {3}},
    {"GT6ToGT3Chain", 10, Byte<MapGT6ChainToGT3>, Byte<MapGT3ChainToGT6>, {}},
    {"GT6ToGT3AssignSource", 80, Byte<MapGT6AssignSourceToGT3>, Byte<MapGT3AssignSourceToGT6>, {}},
    // 30-33: the AFB's second and third pairs, the GT-3's one pair; 113-125: pitch
    // shifter values on the GT-3 harmonist's places, which come back as the HR's; 135-137:
    // the pan values, the GT-3 tremolo's, which come back as the FX1 tremolo's.
    {"GT6ToGT3AssignTarget",
     236,
     MapGT6AssignTargetToGT3,
     MapGT3AssignTargetToGT6,
     {30, 31, 32, 33, 113, 114, 117, 118, 119, 120, 123, 124, 125, 135, 136, 137}},
    {"GT3ToGT5ModType", 11, Byte<MapGT3ModTypeToGT5>, Byte<MapGT5ModTypeToGT3>, {}},
    {"GT3ToGT5Chain", 11, Byte<MapGT3ChainToGT5>, Byte<MapGT5ChainToGT3>, {}},
    // Codes 91 to 103; 93 and 96 share a GT-5 note with 94 and 95.
    {"GT3ToGT5DelayNote",
     12,
     [](int v) -> int { return MapDelayNoteToGT5(static_cast<uint8_t>(91 + v)); },
     [](int n) -> int { return MapGT5DelayNoteToGT3(static_cast<uint8_t>(n)) - 91; },
     {2, 5}},
    // 3 shares the GT-5's 2; from 70 the GT-5 lacks the source and takes 0 (kept).
    {"GT3ToGT5AssignSource",
     80,
     Byte<MapGT3AssignSourceToGT5>,
     Byte<MapGT5AssignSourceToGT3>,
     {3, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}},
    // 6 shares the GT-5's 5; from 71 the GT-5 lacks the trigger and takes 0 (kept).
    {"GT3ToGT5PedalTrigger",
     80,
     Byte<MapGT3PedalTriggerToGT5>,
     Byte<MapGT5PedalTriggerToGT3>,
     {6, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}},
    {"GT3ToGT5AssignTarget",
     206,
     [](int t) { return MapGT3AssignTargetToGT5(t, Gt3Flanger); },
     MapGT5AssignTargetToGT3,
     {}},
    // Shared types as to the GT-3; 17, the external loop, is the GT-5's Loop block.
    {"GT6ToGT5OdDsType",
     17,
     Byte<MapGT6OdDsTypeToGT5>,
     Byte<MapGT5OdDsTypeToGT6>,
     {5, 6, 11, 13, 17}},
    // Shared types as to the GT-3, with 2 (the speaker type, the GT-5's custom 13), 28
    // and 32 among them.
    {"GT6ToGT5PreampType",
     32,
     Byte<MapGT6PreampTypeToGT5>,
     Byte<MapGT5PreampTypeToGT6>,
     {1, 2, 5, 6, 8, 10, 11, 13, 14, 16, 17, 21, 22, 23, 25, 26, 28, 29, 32}},
    // The pitch shifter becomes the harmonist, the pan the TR block's pan mode.
    {"GT6ToGT5ModType", 15, Byte<MapGT6ModTypeToGT5>, Byte<MapGT5ModTypeToGT6>, {3, 6}},
    {"GT6ToGT5Chain", 10, Byte<MapGT6ChainToGT5>, Byte<MapGT5ChainToGT6>, {}},
    // 1 and from 69: sources the GT-5 lacks, which take 0 (kept); 4 shares the GT-5's 2
    // with 3, as on the way through the GT-3.
    {"GT6ToGT5AssignSource",
     80,
     Byte<MapGT6AssignSourceToGT5>,
     Byte<MapGT5AssignSourceToGT6>,
     {1, 4, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}},
    {"GT6ToGT5AssignTarget",
     236,
     [](int t) { return MapGT6AssignTargetToGT5(t, Gt6Flanger); },
     [](int t) { return MapGT5AssignTargetToGT6(t, 0, 4, 4); },
     // 119, 124, 125: pitch shifter values on the harmonist's places; 136, 137: pan
     // values on the TR block's, which come back as the FX1 tremolo's. The harmonist's
     // 104 and 107 come back.
     {119, 124, 125, 136, 137}},
};

} // namespace

TEST(MapInverses, EveryKeptNumberComesBackThroughTheOtherWaysMap) {
    for (const Inverse& m : Inverses) {
        std::set<int> differ;
        for (int v = 0; v <= m.last; ++v) {
            const int there = m.there(v);
            if (there == 255 || there == NoTarget) continue; // the other model lacks it
            if (m.back(there) != v) differ.insert(v);
        }
        EXPECT_EQ(differ, m.exceptions) << m.name;
    }
}
