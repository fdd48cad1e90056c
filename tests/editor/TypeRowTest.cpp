// The effect type row: its families and the ten-slot window of the many-type blocks,
// the selection after page changes, and a click that writes, sends and builds.

#include "EditorFixture.h"

#include "controls/RKnob.h"
#include "editor/ClickImage.h"
#include "editor/PageSteps.h"
#include "editor/TwipsPlace.h"
#include "editor/TypeRow.h"
#include "patchdata/ParamAddress.h"

#include <QFrame>
#include <QLabel>

namespace rw::test {
namespace {

TEST(TypeRow, TheWindowFollowsThePageAndKeepsItsOffsetOnTheSharedPages) {
    struct Case {
        // The offset goes in and comes out through the same variable. Page 23 moves it from 0 to 2
        // and page 16 from 2 to 0, while page 622 leaves both 0 and 6 as they were.
        int16_t offsetBefore;
        int16_t page;
        int16_t model;
        int16_t family;
        int16_t offset;
        int16_t selected; // the item, by the window where the row has one
        int16_t shift;
    };
    const Case cases[] = {
        {0, 23, FormatGT3, 8, 2, 8, 150},       {2, 16, FormatGT3, 8, 0, 3, 150},
        {0, 13, FormatGT3, 8, 0, 0, 150},       {6, 622, FormatGT6, 10, 6, 1, 150},
        {0, 622, FormatGT6, 10, 0, 7, 150},     {0, 630, FormatGT6, 10, 6, 9, 150},
        {2, 515, FormatGT5, 9, 0, 4, 150},      {0, 4, FormatGT3, 0, 0, 4, 0},
        {0, 611, FormatGT6, 7, 0, 2, 0},        {0, 28, FormatGT3, NoFamily, 0, -1, 780},
        {0, 10, FormatGT3, NoFamily, 0, -1, 0}, {3, 636, FormatGT6, AssignFamily, 3, 1, 150},
    };
    for (const Case& c : cases) {
        // A copy for each case, because ChooseTypeRow may change the offset it is given.
        int16_t offset = c.offsetBefore;
        const RowChoice row = ChooseTypeRow(c.page, 0, offset);
        EXPECT_EQ(row.family, c.family) << c.page;
        EXPECT_EQ(offset, c.offset) << c.page;
        EXPECT_EQ(row.shift, c.shift) << c.page;
        // SelectByWindow means that the item depends on the offset, so it is worked out after
        // ChooseTypeRow has settled that. Page 622 is type 7: item 7 with the window at 0, item 1
        // with it at 6.
        const int16_t selected = row.selected == SelectByWindow
                                     ? WindowSelection(c.page, offset, c.model)
                                     : row.selected;
        EXPECT_EQ(selected, c.selected) << c.page;
    }
    int16_t offset = 0;
    // The assign number counts from 0 and the first assign is item 2, so number 5 gives 5 + 2 = 7.
    EXPECT_EQ(ChooseTypeRow(31, 5, offset).selected, 7); // assign 6 on the assign row
}

class TypeRowTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Pages with one knob each, so a built page shows.
        for (int16_t code : {0, 1, 13, 18, 23, 24, 511, 600, 603, 615, 621, 622, 630})
            rows.insert(rows.end(), {Page(code, "T", 2835, 1800, 0), Knob(0, 2, 3, 180, 660)});
        // The assign pages are procedures of their own; empty pages stand for them here.
        for (int16_t code : {29, 31, 635, 637}) rows.push_back(Page(code, "T", 7875, 3570, 0));
        // The same steps serve whatever number the editor asks with. The span points into rows, so
        // rows is filled beforehand and must not grow while the editor may still read it.
        editor->SetPageTable([this](int) { return std::span<const PageStep>(rows); });
    }
    std::vector<QString> Captions() const {
        std::vector<QString> v;
        for (int i = 0; i < 10; ++i) v.push_back(editor->SubFxLabel(i)->text());
        return v;
    }
    std::vector<PageStep> rows;
};

TEST_F(TypeRowTest, AClickWritesTheTypeByteSendsItAndBuildsTheNewTypesPage) {
    // Sets byte 78, the GT-3 MOD type, to 10.
    Open(PatchOf(FormatGT3, {{78, 10}}));
    emit editor->OnOff2(6)->Clicked(); // MOD, type 10: page 23
    EXPECT_EQ(editor->State().PageCode, 23);
    EXPECT_EQ(editor->State().SubFxOffset, 2);
    // Type 10 in a window starting at 2 is item 10 - 2 = 8, and the first label likewise shows
    // entry 2.
    EXPECT_EQ(editor->SubFxChecks()->Selected(), 8);
    EXPECT_EQ(editor->SubFxLabel(0)->text(), "ModTypeLabelsGT3[2]");
    EXPECT_TRUE(editor->LeftScroll()->isVisible());
    EXPECT_EQ(TwipsRectOf(editor->SubFxFrame()).width(), 7875);
    // Discards what was sent so far, so that the comparison below sees the click's message alone.
    Drain();

    // The item is relative to the window: 3 + 2 = type 5. Its page is 18, as the types' pages run
    // on from 13.
    emit editor->SubFxImage(3)->Clicked();
    EXPECT_EQ(editor->State().WorkData[78], 5);
    EXPECT_EQ(editor->State().PageCode, 18);
    // Comparing the whole list also proves that building the new page sent nothing more.
    EXPECT_EQ(Drain(),
              (std::vector<Sent>{{uint32_t(ParamAddress(78, 0x0C000000, FormatGT3)), {5}}}));
    EXPECT_TRUE(editor->RKnob1(0)->isVisible());

    // Page 18 lies in the window's first place: the current type is item 5 there, and a
    // click on it sends and builds nothing.
    EXPECT_EQ(editor->State().SubFxOffset, 0);
    EXPECT_EQ(editor->SubFxChecks()->Selected(), 5);
    emit editor->SubFxImage(5)->Clicked();
    EXPECT_TRUE(Drain().empty());
    editor->Cancel_Click();
}

TEST_F(TypeRowTest, TheArrowsMoveTheWindowAndOnlyBetweenItsTwoPlaces) {
    Open(PatchOf(FormatGT6, {{95, 0}}));
    emit editor->OnOff2(5)->Clicked(); // FX2, page 615
    ASSERT_EQ(editor->State().PageCode, 615);
    // The window already stands at its first place, so the left arrow must leave it there.
    editor->LeftScroll_Click();
    EXPECT_EQ(editor->State().SubFxOffset, 0);
    editor->RightScroll_Click();
    // The ten items now show types 6 to 15, the second of the two places.
    EXPECT_EQ(editor->State().SubFxOffset, 6);
    // Type 0 would be item 0 - 6, which is outside the row, so no item is marked.
    EXPECT_EQ(editor->SubFxChecks()->Selected(), -1); // the current type lies outside
    EXPECT_EQ(editor->SubFxLabel(0)->text(), "ModTypeLabelsGT6[6]");
    editor->RightScroll_Click();
    EXPECT_EQ(editor->State().SubFxOffset, 6);
    editor->LeftScroll_Click();
    EXPECT_EQ(editor->State().SubFxOffset, 0);
    // Back at the first place, the mark returns to type 0 without any click on a type.
    EXPECT_EQ(editor->SubFxChecks()->Selected(), 0);
    EXPECT_EQ(editor->State().PageCode, 615); // scrolling changes no page
    editor->Cancel_Click();
}

TEST_F(TypeRowTest, AnOffsetLeftByAnotherPatchDoesNotCarryOver) {
    Open(PatchOf(FormatGT3, {{78, 10}}));
    emit editor->OnOff2(6)->Clicked(); // page 23 leaves the window at 2
    ASSERT_EQ(editor->State().SubFxOffset, 2);
    editor->Cancel_Click();

    Open(PatchOf(FormatGT6, {{95, 6}}));
    emit editor->OnOff2(5)->Clicked(); // FX2 page 621 keeps the offset it finds
    EXPECT_EQ(editor->State().PageCode, 621);
    // Had the 2 from the GT-3 patch survived, type 6 would be item 4 and the first label would
    // show entry 2. The offset must therefore start at 0 again when a patch is opened.
    EXPECT_EQ(editor->State().SubFxOffset, 0);
    EXPECT_EQ(editor->SubFxChecks()->Selected(), 6);
    EXPECT_EQ(editor->SubFxLabel(0)->text(), "ModTypeLabelsGT6[0]");
    editor->RightScroll_Click();
    EXPECT_EQ(editor->State().SubFxOffset, 6);
    editor->Cancel_Click();
}

TEST_F(TypeRowTest, FixedFamiliesAndTheGT5ModRowNeverScroll) {
    Open(PatchOf(FormatGT6, {{2, 3}}));
    // Byte 2 holds type 3, and its page 600 + 3 shows on opening, before any button is clicked.
    EXPECT_EQ(editor->State().PageCode, 603);
    EXPECT_EQ(editor->SubFxChecks()->Selected(), 3);
    EXPECT_EQ(editor->SubFxLabel(8)->text(), "FRT");
    // This family has nine items, 0 to 8, so the tenth is hidden and the frame is narrower than
    // the 7875 twips of the scrolling row.
    EXPECT_FALSE(editor->SubFxImage(9)->isVisible());
    EXPECT_FALSE(editor->LeftScroll()->isVisible());
    EXPECT_EQ(TwipsRectOf(editor->SubFxFrame()).width(), 6945);
    editor->Cancel_Click();

    Open(PatchOf(FormatGT5, {{81, 0}}));
    emit editor->OnOff2(8)->Clicked(); // MOD, page 511
    EXPECT_EQ(editor->State().PageCode, 511);
    EXPECT_FALSE(editor->RightScroll()->isVisible());
    // Item 9 shows entry 9, so the window starts at 0 and the row's ten items hold types 0 to 9
    // without arrows.
    EXPECT_EQ(editor->SubFxLabel(9)->text(), "ModTypeLabelsGT5[9]");
    EXPECT_EQ(editor->SubFxChecks()->Selected(), 0);
    editor->Cancel_Click();
}

TEST_F(TypeRowTest, TheAssignRowPicksTheAssignAndItsControlNumberKnob) {
    struct Case {
        int model;
        // The number of the button that opens the assign pages, which differs by model: 10 on the
        // GT-6 and 11 on the GT-3.
        int16_t block;
        int16_t tformat;
        int16_t page;
    };
    const Case cases[] = {{FormatGT6, 10, 824, 637}, {FormatGT3, 11, 832, 31}};
    for (const Case& c : cases) {
        Open(PatchOf(c.model));
        emit editor->OnOff2(c.block)->Clicked();
        EXPECT_EQ(editor->State().SubFxStyle, AssignFamily);
        EXPECT_EQ(editor->SubFxChecks()->Selected(), 0); // the EXP pedal page
        // Two items come before the assigns, so item 4 is assign number 4 - 2 = 2, counted from 0.
        emit editor->SubFxImage(4)->Clicked();
        EXPECT_EQ(editor->State().AssignNo, 2);
        // The click must also rebuild the page, because the knob's format depends on the model as
        // well: 824 on the GT-6, 832 on the GT-3.
        EXPECT_EQ(editor->RKnob1(0)->TFormat(), c.tformat);
        EXPECT_EQ(editor->State().PageCode, c.page);
        editor->Cancel_Click();
    }
}

} // namespace
} // namespace rw::test
