// A set written by the writer reads back to the same records, system data and file
// information, for each model.
#include "patchdata/SyxReader.h"
#include "patchdata/SyxWriter.h"

#include "SyxTestSupport.h"

#include <gtest/gtest.h>

using namespace rw;
using namespace rw::test;

namespace {

using Settings = std::vector<std::pair<int, uint8_t>>;

// The seed follows from the slot, so slot 3-2 gets 3 * 7 + 2 = 23. The settings are written
// afterwards and therefore win over the sample bytes.
PatchPtr Patch(int model, int bank, int num, const Settings& settings) {
    PatchPtr p = SamplePatch(model, bank, num, bank * 7 + num);
    for (auto [pos, value] : settings) p->Data(pos, value);
    return p;
}

struct ModelSet {
    const char* name;
    int16_t model;
    std::vector<PatchPtr> patches;              // in slot order, as a window holds them
    // Both ends are inclusive. Index 6 belongs to the GT-5 alone and is left out of the other two
    // models' ranges.
    std::vector<std::pair<int, int>> sysRanges; // the model's system areas
};

// Within a set the patches must stand in ascending slot order, the temporary bank last, because
// the test pairs written and read records by position.
std::vector<ModelSet> Sets() {
    return {
        {"GT-3",
         FormatGT3,
         {Patch(FormatGT3, 0, 0, {{77, 1}, {78, 0}, {83, 29}}),
          Patch(FormatGT3, 0, 3, {{77, 1}, {78, 3}, {111, 30}}), Patch(FormatGT3, 34, 3, {}),
          Patch(FormatGT3, TempBank, 0, {})},
         {{1, 5}, {7, 2274}}},
        {"GT-5",
         FormatGT5,
         {Patch(FormatGT5, 0, 4, {{1, 1}, {81, 0}, {86, 1}}),
          Patch(FormatGT5, 3, 2, {{2, 3}, {54, 11}, {59, 12}}), Patch(FormatGT5, 19, 4, {}),
          Patch(FormatGT5, TempBank, 0, {})},
         {{1, 6}, {7, 354}, {2275, 2308}}},
        {"GT-6",
         FormatGT6,
         {Patch(FormatGT6, 0, 0, {{93, 1}, {95, 2}, {113, 29}}),
          Patch(FormatGT6, 1, 1, {{93, 1}, {95, 13}, {182, 30}}),
          Patch(FormatGT6, 34, 3,
                {{66, 1}, {68, 30}, {59, 1}, {61, 15}, {42, 1}, {44, 2}, {56, 5}}),
          Patch(FormatGT6, TempBank, 0, {})},
         {{1, 5}, {7, 2274}, {2309, 2360}}},
    };
}

} // namespace

TEST(SyxRoundTrip, EachModelReadsBackWhatWasWritten) {
    for (const ModelSet& set : Sets()) {
        SysDataImage sysData = EmptySysData();
        // Only the model's own areas are filled. The rest keeps its empty value, and comparing the
        // whole image later shows that it comes back that way. Values stay below 80h: index 26
        // gives 130 % 128 = 2.
        for (auto [first, last] : set.sysRanges)
            for (int i = first; i <= last; ++i) sysData[i] = static_cast<uint8_t>((i * 5) % 0x80);
        SysInfo sysInfo;
        sysInfo.texts[InfoOther] = "Two lines\r\nand \xC3\xA9";
        // The call also updates sysInfo with the stamps of this save, so the comparison below has
        // to use sysInfo as it stands after the call.
        const Bytes file =
            BuildSyxImage(set.patches, sysData, sysInfo, true, 45000.25, "Tester", set.model, 0x10);

        std::vector<PatchPtr> read;
        SysDataImage readSys = EmptySysData();
        SysInfo readInfo;
        ParseSysExBuffer(file, read, readSys, readInfo);

        // Ends the test on a different count, since the loop indexes both lists with the same k.
        ASSERT_EQ(read.size(), set.patches.size()) << set.name;
        for (std::size_t k = 0; k < read.size(); ++k) {
            EXPECT_EQ(read[k]->Bank(), set.patches[k]->Bank()) << set.name << " " << k;
            EXPECT_EQ(read[k]->Num(), set.patches[k]->Num()) << set.name << " " << k;
            EXPECT_EQ(read[k]->PatchFormat(), set.model) << set.name << " " << k;
            EXPECT_EQ(read[k]->OriginalPatchFormat(), set.model) << set.name << " " << k;
            EXPECT_EQ(read[k]->Patch(), set.patches[k]->Patch()) << set.name << " " << k;
        }
        EXPECT_EQ(readSys, sysData) << set.name;
        EXPECT_EQ(readInfo, sysInfo) << set.name; // with this save's stamps
        // The name was not set in sysInfo beforehand, so it can only come from the writer's
        // argument.
        EXPECT_EQ(readInfo.texts[InfoCreatedBy], "Tester") << set.name;
    }
}
