/*
 * Checks that user slots map one to one onto preset slots within a model, that chosen slots land
 * where expected, and that names are looked up through that same mapping.
 */
#include "patchdata/PresetNames.h"

#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "patchdata/Models.h"

using namespace rw;

namespace {

// MapUserSlot writes its answer over the bank and number it is given, so they are copied into
// int16_t variables first and read back after the call.
std::pair<int, int> Mapped(int model, int bank, int num) {
    auto b = int16_t(bank), n = int16_t(num);
    MapUserSlot(model, b, n);
    return {b, n};
}

} // namespace

TEST(PresetNames, EveryUserSlotHoldsADistinctPresetSlot) {
    for (int model : {FormatGT3, FormatGT5, FormatGT6}) {
        const PresetRange r = PresetSlots(model);
        // Made anew for each model, so two models may use the same pair.
        std::set<std::pair<int, int>> seen;
        for (int bank = 0; bank < UserBanks(model); ++bank) {
            for (int num = 0; num < PatchesPerBank(model); ++num) {
                const auto slot = Mapped(model, bank, num);
                EXPECT_GE(slot.first, r.firstBank) << model << " " << bank << "-" << num;
                EXPECT_LT(slot.first, r.firstBank + r.banks) << model << " " << bank << "-" << num;
                EXPECT_GE(slot.second, 0);
                EXPECT_LT(slot.second, r.numbers);
                // The insert reports false when an earlier user slot already took this pair.
                EXPECT_TRUE(seen.insert(slot).second) << model << " " << bank << "-" << num;
            }
        }
    }
}

TEST(PresetNames, TheCopyPlansExamples) {
    struct Case {
        int model, bank, num, toBank, toNum;
    };
    // The last row expects its pair back unchanged.
    const Case cases[] = {
        {3, 0, 2, 35, 2},  {3, 3, 0, 38, 0},  {3, 34, 3, 81, 3}, {3, 4, 1, 50, 1}, {6, 4, 3, 78, 0},
        {6, 34, 3, 81, 3}, {6, 4, 2, 62, 1},  {6, 3, 3, 72, 0},  {6, 5, 3, 72, 1}, {6, 1, 3, 36, 3},
        {5, 0, 0, 20, 0},  {5, 17, 0, 26, 4}, {5, 19, 4, 49, 1}, {5, 6, 3, 35, 4}, {5, 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mapped(c.model, c.bank, c.num), std::make_pair(c.toBank, c.toNum))
            << c.model << " " << c.bank << "-" << c.num;
    }
}

TEST(PresetNames, NamesComeFromThePresetArrays) {
    ASSERT_TRUE(LoadFixture());
    EXPECT_EQ(PresetName(40, 0, 3), "Init 41-1"); // a preset slot, named directly
    EXPECT_EQ(PresetName(0, 2, 3), "Init 36-3");
    EXPECT_EQ(PresetName(0, 0, 5), "Init 5-1-1");
    // User slot 17, 0 maps to 26, 4 as in the table above; 26 is 5 * 5 + 1, which reads 6-2, and
    // number 4 reads 5.
    EXPECT_EQ(PresetName(17, 0, 5), "Init 6-2-5");
    EXPECT_EQ(PresetName(4, 3, 6), "Init 79-1");
    EXPECT_EQ(PresetName(0, 0, 4), "");
    EXPECT_EQ(PresetName(TempBank, 0, 3), "");
    // Number 4 gives an empty name here, while bank 40 with number 0 has one.
    EXPECT_EQ(PresetName(40, 4, 3), "");
}
