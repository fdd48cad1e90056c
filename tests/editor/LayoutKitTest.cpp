// The layout kit on the editor window: the page frame's size and place, knobs, sliders,
// switch groups bound to patch positions, headings and rules, all in twips.

#include "EditorFixture.h"

#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/PageSteps.h"
#include "editor/RuleLine.h"
#include "editor/TwipsPlace.h"

#include <QFrame>
#include <QLabel>

namespace rw::test {
namespace {

class LayoutKitTest : public EditorTest {
  protected:
    // Builds page code from rows of the model.
    void Build(int model, int16_t code, std::vector<PageStep> rows,
               std::initializer_list<std::pair<int, uint8_t>> bytes = {}) {
        // The rows are set before Open and the bytes after it: Open loads the patch into WorkData,
        // so bytes written earlier would be lost. For the same model with the window still shown,
        // Open is skipped and the bytes of an earlier Build stay.
        pages = std::move(rows);
        editor->SetPageTable([this](int) { return std::span<const PageStep>(pages); });
        if (editor->State().PatchFormat != model || editor->isHidden()) Open(PatchOf(model));
        for (const auto& [i, b] : bytes) editor->State().WorkData[std::size_t(i)] = b;
        editor->State().PageCode = code;
        editor->BuildEffectPage(-1);
    }
    // The table callback hands out a span over this vector, so it must outlive every page build.
    std::vector<PageStep> pages;
};

TEST_F(LayoutKitTest, SetupPageSizesTheFrameAndCentresItInThePageArea) {
    struct Case {
        int model;
        int16_t code;
        int16_t width, height;
        QRect frame;
    };
    const Case cases[] = {
        {FormatGT3, 0, 2835, 1800, {2910, 1800, 2835, 1800}},
        {FormatGT3, 13, 2835, 1800, {2910, 1950, 2835, 1800}},  // many-type page
        {FormatGT6, 621, 2835, 1800, {2910, 1950, 2835, 1800}}, // FX2 page
        {FormatGT3, 29, 2835, 1800, {2910, 1950, 2835, 1800}},  // assign page
        {FormatGT5, 525, 2835, 1800, {2910, 2580, 2835, 1800}}, // master page
        {FormatGT3, 12, 4875, 3721, {1890, 840, 4875, 3721}},   // (3720 - 3721) \ 2 = 0
        {FormatGT3, 12, 4875, 3900, {1890, 750, 4875, 3900}},
    };
    for (const Case& c : cases) {
        Build(c.model, c.code,
              {Page(c.code, "AC: Acoustic Guitar Simulator", c.width, c.height, 0)});
        EXPECT_EQ(TwipsRectOf(editor->FXFrame()), c.frame) << c.code << " " << c.height;
    }
    // The && of the title becomes a single & in the label, and 0x400 is an offset that is added to
    // 0x0C000000 for this model.
    Build(FormatGT3, 0, {Page(0, "PRE: Pre-Amp && Speaker Simulator", 2835, 1800, 0x400)});
    EXPECT_EQ(editor->FxSelLabel(0)->text(), "PRE: Pre-Amp & Speaker Simulator");
    // Places inside the frame are relative to it. The right and bottom corner pictures start 180
    // before the edges: 2835 - 180 = 2655 and 1800 - 180 = 1620.
    EXPECT_EQ(TwipsRectOf(editor->BackImage()), QRect(30, 120, 2775, 1650));
    EXPECT_EQ(TwipsRectOf(editor->Image1(0)).topLeft(), QPoint(90, 180));
    EXPECT_EQ(TwipsRectOf(editor->Image1(1)).top(), 1620);
    EXPECT_EQ(TwipsRectOf(editor->Image1(2)).topLeft(), QPoint(2655, 1620));
    EXPECT_EQ(TwipsRectOf(editor->Image1(3)).left(), 2655);
    EXPECT_EQ(editor->State().CurBlockAddr, 0x0C000400);
    EXPECT_TRUE(editor->FXFrame()->isVisible());
}

TEST_F(LayoutKitTest, KnobsTakeTheirValueRangeAndCaptionFromThePosition) {
    struct Case {
        int model;
        int16_t code;
        int16_t pos;
        std::pair<int, uint8_t> hi, lo;
        int32_t value;
        int16_t max;
        const char* caption;
    };
    // A two-byte position carries seven bits a byte: 0x0E and 0x10 make 14 x 128 + 16 = 1808, and
    // the top is 127 x 128 + 127 = 16383. Position 166 is wide on the GT-5 but one byte on the
    // GT-3, where only 0x0E counts.
    const Case cases[] = {
        {FormatGT5, 500, 166, {166, 0x0E}, {167, 0x10}, 1808, 16383, "Wide166"},
        {FormatGT3, 0, 166, {166, 0x0E}, {167, 0x10}, 14, 127, "P166"},
        {FormatGT6, 600, 135, {135, 0x02}, {136, 0x05}, 261, 16383, "Wide135"},
        {FormatGT6, 600, 128, {128, 0x02}, {129, 0x05}, 261, 16383, "Wide128"},
    };
    for (const Case& c : cases) {
        Build(c.model, c.code,
              {Page(c.code, "T", 5000, 1800, 0), Knob(3, c.pos, 2, 1020, 660, Wide)}, {c.hi, c.lo});
        RKnob* k = editor->RKnob1(3);
        EXPECT_EQ(k->Value(), c.value) << c.model << " " << c.pos;
        EXPECT_EQ(k->Max(), c.max);
        EXPECT_EQ(k->TFormat(), c.pos);
        EXPECT_EQ(k->Color(), 2);
        EXPECT_EQ(k->LabelWidth(), 1);
        EXPECT_EQ(editor->Label1(3)->text(), c.caption);
        EXPECT_EQ(TwipsRectOf(k).topLeft(), QPoint(1035, 660));
        EXPECT_EQ(TwipsRectOf(editor->Label1(3)).topLeft(), QPoint(960, 390));
        EXPECT_TRUE(k->isVisible());
        EXPECT_FALSE(editor->RKnob1(0)->isVisible()); // the page's other knobs stay hidden
    }
    // A MIDI CC# knob keeps the value it had.
    editor->RKnob1(0)->SetMax(127);
    // The GT-6 window is already open, so Build does not reopen it and 40 is still there when the
    // page is placed. Position 824 is 800 + 12 x 2, the CC form for assign index 2.
    editor->RKnob1(0)->SetValue(40);
    Build(FormatGT6, 600, {Page(600, "T", 5000, 1800, 0), Knob(0, 824, 0, 180, 2340)});
    EXPECT_EQ(editor->RKnob1(0)->Max(), 62);
    EXPECT_EQ(editor->RKnob1(0)->Value(), 40);
    EXPECT_EQ(editor->Label1(0)->text(), "MIDI CC#");
}

TEST_F(LayoutKitTest, SlidersKeepTheirPositionInTheirTag) {
    Build(FormatGT3, 0, {Page(0, "T", 5025, 1800, 0), Slider(1, 49, 3, 270, 480)}, {{49, 7}});
    VSlider* v = editor->VSlider1(1);
    EXPECT_EQ(v->Value(), 7);
    EXPECT_EQ(v->LabelWidth(), 3);
    EXPECT_EQ(TagOf(v), "49");
    EXPECT_EQ(TwipsRectOf(v).topLeft(), QPoint(270, 480));
    EXPECT_EQ(TwipsRectOf(editor->Label3(1)).topLeft(), QPoint(315, 210));
    EXPECT_EQ(editor->Label3(1)->text(), "Type49");
}

TEST_F(LayoutKitTest, SwitchGroupsShowTheBytesOptionAndTheNamesParts) {
    struct Case {
        SwitchGroup group;
        int16_t pos;
        uint8_t byte;
        int16_t selected;
        std::vector<QString> texts; // box labels, then the caption
    };
    // A one-box group works as a check box: byte 0 gives -1, nothing selected, while 1 and 2 both
    // give 0. With more boxes the byte is the option's index, held to the last one: 5 on three
    // boxes gives 2.
    const Case cases[] = {
        {G1a, 9, 0, -1, {"Box9"}},
        {G1b, 9, 1, 0, {"Box9"}},
        {G1c, 9, 2, 0, {"Box9"}},
        {G3a, 19, 5, 2, {"O0", "O1", "O2", "G19"}},
        {G2b, 10, 1, 1, {"O0", "O1", "G10"}},
        // A name with more separators than options: the last option keeps the rest.
        {G3b, 80, 1, 1, {"O0", "O1", "O2!O3!O4", "G80"}},
        {G5a, 80, 4, 4, {"O0", "O1", "O2", "O3", "O4", "G80"}},
    };
    for (const Case& c : cases) {
        Build(FormatGT3, 0, {Page(0, "T", 5000, 1800, 0), Group(c.group, c.pos, 210, 390)},
              {{c.pos, c.byte}});
        cCheckRadio* g = editor->CheckGroup(c.group);
        EXPECT_EQ(g->Selected(), c.selected) << c.group;
        const int boxes = GroupBoxes(c.group);
        for (int i = 0; i < boxes; ++i) {
            EXPECT_EQ(g->BoxLabel(i)->text(), c.texts[std::size_t(i)]) << c.group << " " << i;
            EXPECT_TRUE(g->Box(i)->isVisible());
        }
        // A one-box group has no separate caption to check, so its position is tagged on the box
        // label; larger groups carry it on the caption.
        QLabel* tagged = boxes == 1 ? g->BoxLabel(0) : g->Caption();
        if (boxes > 1) {
            EXPECT_EQ(tagged->text(), c.texts.back());
        }
        EXPECT_EQ(TagOf(tagged), QString::number(c.pos));
        EXPECT_EQ(TwipsRectOf(g->Box(0)).left(), 210);
    }
}

TEST_F(LayoutKitTest, HeadingsAreCentredWithARuleOnEitherSide) {
    // The fixture's text width is 60 twips a character: "Fundamental" is 660 wide.
    Build(FormatGT3, 3,
          {Page(3, "FB: Feedbacker", 7455, 1800, 0), Heading(0, "Fundamental", 270, 300, 1485)});
    // Half the spare room is rounded down to whole steps of 15 twips: 810 / 30 = 27, 27 x 15 =
    // 405, and 405 + 270 = 675. The rules stop 60 short of the text, and heading 0 uses Line1(10)
    // for the right one.
    const int left = int((1485 - 660 - 15) / 30) * 15 + 270; // 675
    EXPECT_EQ(TwipsRectOf(editor->Label2(0)).topLeft(), QPoint(left, 210));
    EXPECT_EQ(editor->Line1(0)->Line(), QLine(270, 300, left - 60, 300));
    EXPECT_EQ(editor->Line1(10)->Line(), QLine(left + 660 + 60, 300, 1755, 300));

    // A text 795 wide: d = 675, 675 \ 30 = 22, 22 x 15 = 330.
    editor->SetTextWidth([](const QString&) { return 795; });
    editor->PlaceSectionLabel(0, 270, 1485, 300, "Fundamental");
    EXPECT_EQ(TwipsRectOf(editor->Label2(0)).left(), 600);
    EXPECT_EQ(editor->Line1(0)->Line(), QLine(270, 300, 540, 300));
    EXPECT_EQ(editor->Line1(10)->Line(), QLine(1455, 300, 1755, 300));
}

TEST_F(LayoutKitTest, VerticalRulesMeetTheHorizontalRuleOnlyWhenItCameFirst) {
    Build(FormatGT3, 3,
          {Page(3, "T", 7455, 1800, 0), HRule(45, 1800, 1020), VRule(0, 2820), VRule(2, 2820)});
    // The horizontal rule ends at 7455 - 30 - 1020 = 6405. Vertical rule 0 comes down from 120 to
    // meet it; rule 2 runs from it to 45 short of the frame's height, which on this 1800 high page
    // is 1755, above its start.
    EXPECT_EQ(editor->Line3()->Line(), QLine(45, 1800, 6405, 1800));
    EXPECT_EQ(editor->Line2(0)->Line(), QLine(2820, 120, 2820, 1800));
    EXPECT_EQ(editor->Line2(2)->Line(), QLine(2820, 1800, 2820, 1800 - 45));

    Build(FormatGT3, 18,
          {Page(18, "T", 4785, 3525, 0), VRule(0, 1200), HRule(1200, 1800, 0), VRule(3, 3000)});
    // Rule 0 came before the horizontal rule, so it takes the full height. It also shows that the
    // 1800 of the page before is forgotten when a new page starts.
    EXPECT_EQ(editor->Line2(0)->Line(), QLine(1200, 120, 1200, 3525 - 45));
    EXPECT_EQ(editor->Line2(3)->Line(), QLine(3000, 1800, 3000, 3525 - 45));

    Build(FormatGT3, 12, {Page(12, "T", 4875, 3525, 0), VRule(3, 3810)});
    EXPECT_EQ(editor->Line2(3)->Line(), QLine(3810, 1995, 3810, 3525 - 45));
    EXPECT_FALSE(editor->Line3()->isVisible());
}

TEST_F(LayoutKitTest, ACodeWithoutAPageShowsNoPageAndNothingOfThePageBefore) {
    Build(FormatGT3, 0, {Page(0, "T", 2835, 1800, 0), Knob(0, 2, 3, 180, 660)});
    // Without these two, the hidden checks below could pass for a page that never appeared.
    ASSERT_TRUE(editor->RKnob1(0)->isVisible());
    ASSERT_TRUE(editor->SubFxFrame()->isVisible());
    // Code 27 has no row in the table Build left, so the build finds no page; it must still hide
    // the old one and clear Updating on its way out.
    editor->State().PageCode = 27;
    editor->BuildEffectPage(-1);
    EXPECT_FALSE(editor->RKnob1(0)->isVisible());
    EXPECT_FALSE(editor->FXFrame()->isVisible());
    EXPECT_FALSE(editor->SubFxFrame()->isVisible());
    EXPECT_EQ(editor->FxSelLabel(0)->text(), "");
    EXPECT_FALSE(editor->State().Updating);
}

} // namespace
} // namespace rw::test
