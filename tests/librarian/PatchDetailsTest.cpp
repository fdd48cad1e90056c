// The details lines of each model and the user scales and phrase a patch uses.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "librarian/PatchDetails.h"
#include "patchdata/ModelData.h"

namespace rw {
namespace {

// Builds single patches byte by byte and compares what DetailsOf, NoticeOf and CaptionsFor make of
// them with the texts and numbers expected. With writes one model number into both format fields,
// so a patch counts as imported only where a test changes the original format afterwards. Name
// reads its texts from the model data, so the tests that use it call NeedModelData first; the
// other tests compare plain numbers and texts and do without that call.
cPatch With(int model, std::initializer_list<std::pair<int, int>> bytes) {
    cPatch p;
    p.PatchFormat(int16_t(model));
    p.OriginalPatchFormat(int16_t(model));
    for (const auto& [pos, value] : bytes) p.Data(pos, uint8_t(value));
    return p;
}

std::string Name(int table, int i) {
    return *ModelData().Entry(table, i);
}

TEST(PatchDetails, EachModelsLinesFromItsSwitchesAndTypes) {
    test::NeedModelData();
    const PatchDetails gt3 = DetailsOf(With(3, {{0, 1}, {1, 2}, {67, 1}, {193, 0}}), 3);
    EXPECT_EQ(gt3.lines[0], Name(SfxTypeNamesGT3, 2));
    EXPECT_EQ(gt3.lines[1], "Off");
    EXPECT_EQ(gt3.lines[5], Name(OnOffNames, 1));
    EXPECT_EQ(gt3.lines[9], "Off");

    const PatchDetails gt5 = DetailsOf(With(5, {{3, 1}, {24, 1}, {2, 8}, {1, 4}, {0, 1}}), 5);
    EXPECT_EQ(gt5.lines[0], Name(FbSgTypeNamesGT5, 1));
    EXPECT_EQ(gt5.lines[1], "Off") << "bit 1 of byte 3 is clear";
    EXPECT_EQ(gt5.lines[5], Name(OnOffNames, 1));
    EXPECT_EQ(gt5.lines[8], Name(OnOffNames, 1));
    EXPECT_EQ(gt5.lines[7], Name(OnOffNames, 0));
    EXPECT_EQ(DetailsOf(With(5, {{2, 7}}), 5).lines[5], Name(OnOffNames, 0));

    const PatchDetails gt6 = DetailsOf(With(6, {{93, 1}, {95, 3}}), 6);
    EXPECT_EQ(gt6.lines[1], "-");
    EXPECT_EQ(gt6.lines[6], Name(Fx2TypeNamesGT6, 3));
}

TEST(PatchDetails, GT6WahByItsMode) {
    test::NeedModelData();
    struct Case {
        int sw, mode;
        std::string line;
    };
    // Bytes 45 and 56 hold different values, 1 and 0, so a mode that reads the wrong one names the
    // wrong entry. The last row keeps mode 1 with byte 42 at 0: the switch wins over the mode.
    const Case cases[] = {
        {1, 0, Name(WahTypeNamesGT6, 1)},
        {1, 1, "Auto-Wah"},
        {1, 2, Name(WahTypeNamesGT6, 0)},
        {0, 1, "Off"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetailsOf(With(6, {{42, c.sw}, {44, c.mode}, {45, 1}, {56, 0}}), 6).lines[2],
                  c.line)
            << c.sw << " " << c.mode;
}

TEST(PatchDetails, ANameTheTableLacksReadsAQuestionMark) {
    test::NeedModelData();
    // The table's size is the first index without an entry, the nearest value that can miss.
    const int beyond = int(ModelData().Strings(SfxTypeNamesGT3).size());
    const PatchDetails d = DetailsOf(With(3, {{0, 1}, {1, beyond}, {54, 1}, {55, 0}}), 3);
    EXPECT_EQ(d.lines[0], "?");
    EXPECT_EQ(d.lines[4], Name(PreampTypeNamesGT3, 0));
    // The on/off names are bounded too: 2 is not taken for on.
    EXPECT_EQ(DetailsOf(With(3, {{67, 2}}), 3).lines[5], "?");
}

TEST(PatchDetails, UserScalesAndPhrasesInTheirRanges) {
    struct Case {
        int model;
        std::initializer_list<std::pair<int, int>> bytes;
        int scale1, scale2, phrase;
    };
    // Results count from 0, and -1 means none. In the GT-3 rows the user scales start at 29, so 28
    // gives none, 29 gives 0 and 57 gives 28; the phrases start at 30. In the GT-5 rows the byte
    // is the index itself: 4 gives 4, and 29 is one too many. In the GT-6 rows scales and phrases
    // both start at 29, so 39 gives phrase 9.
    const Case cases[] = {
        {3, {{77, 1}, {78, 0}, {83, 28}}, -1, -1, -1},
        {3, {{77, 1}, {78, 0}, {83, 29}, {91, 30}}, 0, 1, -1},
        {3, {{77, 0}, {78, 0}, {83, 29}}, -1, -1, -1},
        {3, {{77, 1}, {78, 0}, {83, 57}, {91, 58}}, 28, -1, -1}, // 29 scales only
        {3, {{77, 1}, {78, 3}, {111, 29}}, -1, -1, -1},
        {3, {{77, 1}, {78, 3}, {111, 30}}, -1, -1, 0},
        {3, {{77, 1}, {78, 3}, {111, 40}}, -1, -1, -1}, // 10 phrases only
        {5, {{1, 1}, {81, 0}, {86, 1}, {87, 4}}, 4, -1, -1},
        {5, {{1, 1}, {0, 1}, {81, 0}, {95, 1}, {96, 7}}, -1, 7, -1},
        {5, {{1, 0}, {81, 0}, {86, 1}, {87, 4}}, -1, -1, -1},
        {5, {{1, 1}, {81, 0}, {86, 1}, {87, 29}}, -1, -1, -1},
        {6, {{93, 1}, {95, 2}, {113, 29}, {118, 31}}, 0, 2, -1},
        {6, {{93, 1}, {95, 13}, {182, 39}}, -1, -1, 9},
        {6, {{93, 1}, {95, 12}, {182, 39}}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const PatchDetails d = DetailsOf(With(c.model, c.bytes), c.model);
        EXPECT_EQ(d.userScale1, c.scale1) << c.model;
        EXPECT_EQ(d.userScale2, c.scale2) << c.model;
        EXPECT_EQ(d.userPhrase, c.phrase) << c.model;
    }
}

TEST(PatchDetails, ImportNoticeAndModelCaptions) {
    cPatch own = With(6, {});
    // Problem flags alone raise no notice while both formats are the same.
    own.ErrorFlags(0x20);
    EXPECT_EQ(NoticeOf(own).fromModel, 0);
    EXPECT_FALSE(NoticeOf(own).details);
    cPatch imported = With(6, {});
    imported.OriginalPatchFormat(5);
    EXPECT_EQ(NoticeOf(imported).fromModel, 5);
    EXPECT_FALSE(NoticeOf(imported).details);
    imported.ErrorFlags(0x1);
    EXPECT_TRUE(NoticeOf(imported).details);
    // 7 is not a model the notice knows, so it names none, although the flag set above is still
    // there.
    imported.OriginalPatchFormat(7);
    EXPECT_EQ(NoticeOf(imported).fromModel, 0);

    EXPECT_EQ(CaptionsFor(6).block1, "");
    EXPECT_EQ(CaptionsFor(6).block0, "FX1");
    EXPECT_EQ(CaptionsFor(5).block0, "FB/SG");
    EXPECT_EQ(CaptionsFor(3).model, "GT-3");
}

} // namespace
} // namespace rw
