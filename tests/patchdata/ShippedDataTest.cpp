// The model data files the build writes into the program folder from data/.

#include <algorithm>

#include <gtest/gtest.h>

#include "patchdata/AssignTargets.h"
#include "patchdata/ModelData.h"
#include "patchdata/Models.h"
#include "patchdata/PresetNames.h"

using namespace rw;

namespace {

// The helpers below treat any model that is neither the GT-3 nor the GT-5 as the GT-6, so a model
// added here needs its own branch in each of them.
constexpr int kModels[] = {FormatGT3, FormatGT5, FormatGT6};

int ParamNamesOf(int model) {
    return model == FormatGT3 ? ParamNamesGT3 : model == FormatGT5 ? ParamNamesGT5 : ParamNamesGT6;
}

int TargetCount(int model) {
    return model == FormatGT3 ? 207 : model == FormatGT5 ? 126 : 237;
}

// Positions whose knob shows a value held in two bytes.
std::vector<int> TwoByte(int model) {
    // Each entry is the position of the high byte; the low byte sits at the next one. For the
    // GT-3, 84 stands for positions 84 and 85.
    switch (model) {
    case FormatGT3:
        return {84, 92, 138, 202};
    case FormatGT5:
        return {88, 98, 124, 166};
    default:
        return {114, 119, 128, 135, 163, 247};
    }
}

class ShippedDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const LoadResult r = LoadSysFiles(RIGWRIGHT_PROGRAM_DIR);
        // A fatal failure in SetUp keeps the test body from running, so no test reads tables that
        // failed to load.
        ASSERT_TRUE(r) << r.reason;
    }
};

} // namespace

TEST_F(ShippedDataTest, EveryPositionHasANameAndEveryControlARange) {
    for (int model : kModels) {
        const auto& names = ModelData().Strings(ParamNamesOf(model));
        const auto max = ModelData().ParamMax(model);
        // Fatal, because the loop below indexes names up to LastPosition.
        ASSERT_EQ(int(names.size()), LastPosition(model) + 1);
        for (int p = 0; p <= LastPosition(model); ++p) {
            EXPECT_FALSE(names[p].empty()) << model << " " << p;
            // Only the bytes no page edits may stay at 0; a knob divides by its range.
            if (names[p] != "Reserved") {
                EXPECT_GE(max[p], 1) << model << " " << p << " " << names[p];
            }
        }
        for (int t = 0; t < TargetCount(model); ++t) {
            const int p = TargetToPos(t, model);
            // A negative position marks a target without one and must not index max. A target that
            // has one needs a range even if its name is "Reserved".
            if (p >= 0) {
                EXPECT_GE(max[p], 1) << model << " target " << t;
            }
        }
    }
}

TEST_F(ShippedDataTest, EveryPresetPatchIsWithinItsMaxima) {
    for (int model : kModels) {
        const PresetRange r = PresetSlots(model);
        const auto max = ModelData().ParamMax(model);
        const auto wide = TwoByte(model);
        for (int bank = r.firstBank; bank < r.firstBank + r.banks; ++bank) {
            for (int num = 0; num < r.numbers; ++num) {
                auto at = [&](int p) { return int(*ModelData().PresetByte(model, bank, num, p)); };
                for (int p = 0; p < r.positions; ++p) {
                    // Every byte must fit in 7 bits; for a low byte this is the only check of its
                    // own.
                    EXPECT_LE(at(p), 127) << model << " " << bank << "-" << num << " @" << p;
                    const bool hi = std::find(wide.begin(), wide.end(), p) != wide.end();
                    const bool lo = std::find(wide.begin(), wide.end(), p - 1) != wide.end();
                    if (hi) {
                        // The pair is judged once, at its high byte: 2 then 10 gives 2 * 128 + 10
                        // = 266, held against the high position's maximum.
                        EXPECT_LE(at(p) * 128 + at(p + 1), max[p]) << model << " @" << p;
                    } else if (!lo) {
                        EXPECT_LE(at(p), max[p]) << model << " " << bank << "-" << num << " @" << p;
                    }
                }
            }
        }
    }
}

TEST_F(ShippedDataTest, PresetSlotsHoldInitPatchesNamedAfterTheirSlot) {
    EXPECT_EQ(PresetName(35, 0, FormatGT3), "Init 36-1");
    // Bank and number count from 0. The GT-5 name splits the bank by fives: 49 is 9 * 5 + 4, shown
    // as 10-5, and number 4 as 5.
    EXPECT_EQ(PresetName(49, 4, FormatGT5), "Init 10-5-5");
    EXPECT_EQ(PresetName(84, 3, FormatGT6), "Init 85-4");
}
