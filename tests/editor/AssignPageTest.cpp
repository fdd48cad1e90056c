// The assign block's handlers through the loopback port: the send orders of the
// two range sliders, a target chosen in the lists going out with its range, and
// the items' on states.

#include "EditorFixture.h"

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "editor/RuleLine.h"
#include "editor/TwipsPlace.h"
#include "patchdata/AssignTargets.h"
#include "patchdata/ModelData.h"
#include "patchdata/ParamAddress.h"

#include <QComboBox>
#include <QLabel>

namespace rw::test {
namespace {

// Each test opens a patch, empties the port, changes something in the editor and compares the next
// Drain with the exact messages wanted, so anything left over from an earlier step would show up
// as a wrong send.
class AssignPageTest : public EditorTest {
  protected:
    // Opens a patch and shows assign n of it.
    void OpenAssign(const cPatch& p, int16_t n) {
        // Whatever opening the patch and showing the assign have sent is thrown away here, so a
        // caller's next Drain starts from its own change.
        Open(p);
        Drain();
        editor->State().AssignNo = n;
        editor->ShowAssign();
        Drain();
    }
    // The wanted messages are stated as patch positions and turned into addresses with the same
    // ParamAddress call for every model; the GT-3 differs in its base address.
    uint32_t At(int model, int pos) const {
        return uint32_t(ParamAddress(int16_t(pos), model == FormatGT3 ? 0x0C000000 : 0x0B000000,
                                     int16_t(model)));
    }
    // The user picks entry index of list combo.
    void Choose(int combo, int index) {
        // Qt emits activated for a user's pick but not for setCurrentIndex, so the signal is
        // emitted by hand. The index has to be set first, because a handler may read it from the
        // combo.
        QComboBox* c = editor->Combo(combo);
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
};

TEST_F(AssignPageTest, TheSourceRangeSendsALoweredMinimumBeforeTheMaximumAndARaisedOneAfter) {
    struct Case {
        uint8_t min, max;       // stored
        int newMin, newMax;     // moved to
        std::vector<int> order; // positions sent, in order (255 minimum, 256 maximum)
    };
    const Case cases[] = {
        {40, 100, 20, 100, {255}},
        {40, 50, 70, 71, {256, 255}},
        {40, 50, 30, 60, {255, 256}},
        {40, 50, 40, 50, {}},
    };
    for (const Case& c : cases) {
        OpenAssign(PatchOf(FormatGT3, {{255, c.min}, {256, c.max}}), 0);
        DblVSlider* s = editor->DblVSlider1();
        s->SetMax(127);
        // The maximum is set before the minimum, yet the third case wants 255 before 256: the
        // order under test comes from the handler, not from the order of these two calls.
        s->SetMaxValue(c.newMax);
        s->SetMinValue(c.newMin);
        editor->DblVSlider1_Change();
        std::vector<Sent> want;
        for (int pos : c.order)
            want.push_back({At(FormatGT3, pos), {uint8_t(pos == 255 ? c.newMin : c.newMax)}});
        EXPECT_EQ(Drain(), want) << int(c.min) << ".." << int(c.max) << " to " << c.newMin;
        // The working copy must hold both ends in every case, including the last one, where
        // nothing is sent.
        EXPECT_EQ(editor->State().WorkData[255], c.newMin);
        EXPECT_EQ(editor->State().WorkData[256], c.newMax);
        editor->Cancel_Click();
    }
}

// Each end of the target range takes two bytes of seven bits, high part first: 300 is 2 x 128 +
// 44, sent as 02 2C at 251, and 5 is sent as 00 05 at 249.
TEST_F(AssignPageTest, TheTargetRangeSendsTheMinimumFirstAsFourteenBits) {
    OpenAssign(PatchOf(FormatGT3, {{247, 0}, {248, 1}}), 0);
    DblVSlider* s = editor->DblVSlider2();
    // The limit is raised by hand so that 300 fits, whatever largest value the stored target gives
    // the slider.
    s->SetMax(1000);
    s->SetMaxValue(300);
    s->SetMinValue(5);
    editor->DblVSlider2_Change();
    EXPECT_EQ(Drain(), (std::vector<Sent>{{At(FormatGT3, 249), {0x00, 0x05}},
                                          {At(FormatGT3, 251), {0x02, 0x2C}}}));
    editor->Cancel_Click();
}

// Choosing a target resets its range to the full one before the target itself goes out, so the
// three messages are wanted in the order minimum, maximum, target.
TEST_F(AssignPageTest, AChosenTargetSendsItsRangeFromZeroToItsLargestValueThenTheTarget) {
    struct Case {
        int model;
        int16_t code; // the stored target
        int targetPos, rangePos;
    };
    const Case cases[] = {
        {FormatGT3, 1, 247, 249},
        {FormatGT3, 204, 247, 249}, // a switch target: the range 0 to 1
        {FormatGT6, 1, 300, 302},
        {FormatGT5, 1, 214, 216}, // one byte; the byte after it is left alone
    };
    for (const Case& c : cases) {
        cPatch p = PatchOf(c.model);
        if (c.model == FormatGT5) {
            p.Data(c.targetPos, uint8_t(c.code));
            p.Data(c.targetPos + 1, 0x55);
        } else {
            // A GT-3 or GT-6 target is split in the same way as a range value: 204 is stored as 1
            // and 76.
            p.Data(c.targetPos, uint8_t(c.code / 128));
            p.Data(c.targetPos + 1, uint8_t(c.code % 128));
        }
        // A range the new target replaces.
        p.Data(c.rangePos + 1, 3);
        OpenAssign(p, 0);
        QComboBox* params = editor->Combo(3);
        ASSERT_GT(params->count(), 0) << c.model << " " << c.code;
        // The wanted target is read from the list entry, not from c.code, so the expectations
        // follow what the page really offers.
        const int t = params->itemData(params->currentIndex()).toInt();
        const int pos = TargetToPos(t, c.model);
        // This test must come before the lookup below: a target without a position has a negative
        // pos, which as a size_t would index far outside the table. Such targets, and those of the
        // GT-3 from 204 up, run from 0 to 1.
        const bool twoValues = (c.model == FormatGT3 && t >= 204) || pos < 0;
        const int max = twoValues ? 1 : ModelData().ParamMax(int16_t(c.model))[std::size_t(pos)];
        // The entry picked is the one already shown; the pick must still send the new range and
        // the target.
        Choose(3, params->currentIndex());
        std::vector<Sent> want{{At(c.model, c.rangePos), {0, 0}}};
        // A largest value of 0 brings no message for the maximum. Otherwise it is split into
        // seven-bit halves, so a largest value of 100 goes out as 0 and 100.
        if (max != 0)
            want.push_back({At(c.model, c.rangePos + 2), {uint8_t(max / 128), uint8_t(max % 128)}});
        if (c.model == FormatGT5)
            want.push_back({At(c.model, c.targetPos), {uint8_t(t)}});
        else
            want.push_back({At(c.model, c.targetPos), {uint8_t(t / 128), uint8_t(t % 128)}});
        EXPECT_EQ(Drain(), want) << c.model << " target " << t;
        EXPECT_EQ(editor->DblVSlider2()->Max(), max) << c.model << " target " << t;
        if (c.model == FormatGT3 && c.code == 204) {
            EXPECT_EQ(max, 1);
        }
        // The marker 0x55 shows that a GT-5 target is written as a single byte: a two-byte write
        // would overwrite it.
        if (c.model == FormatGT5) {
            EXPECT_EQ(editor->State().WorkData[std::size_t(c.targetPos + 1)], 0x55);
        }
        editor->Cancel_Click();
    }
}

TEST_F(AssignPageTest, BuildingThePedalAndAssignPagesSendsNothing) {
    struct Case {
        int model;
        int16_t firstPage; // EXP, then CTL, then the assign page
    };
    for (const Case& c : {Case{FormatGT3, 29}, Case{FormatGT5, 526}, Case{FormatGT6, 635}}) {
        Open(PatchOf(c.model, {}));
        Drain();
        for (int16_t page = c.firstPage; page < c.firstPage + 3; ++page) {
            // The EXP and CTL pages are built once each and the assign page once for each of its
            // eight assigns, which is why AssignNo ends at 7.
            for (int16_t n = 0; n < (page == c.firstPage + 2 ? 8 : 1); ++n) {
                editor->State().AssignNo = n;
                editor->State().PageCode = page;
                editor->BuildEffectPage(-1);
                EXPECT_TRUE(editor->Combo(3)->isVisible()) << page;
                EXPECT_EQ(editor->Picture1()->isVisible(), page == c.firstPage + 2) << page;
            }
        }
        EXPECT_EQ(editor->State().AssignNo, 7);
        EXPECT_FALSE(editor->State().Updating);
        // One Drain covers all ten page builds of the model, so a message from any of them fails
        // here.
        EXPECT_TRUE(Drain().empty()) << c.model;
        editor->Cancel_Click();
    }
}

TEST_F(AssignPageTest, TheItemLabelsShowWhichItemsAreOn) {
    // Four bits are set over the three bytes, and four of the ten labels must be red; the rest are
    // grey.
    Open(PatchOf(FormatGT5, {{5, 0x05}, {4, 0x08}, {7, 0x02}}));
    editor->ShowAssignStates();
    // EXP, CTL, assigns 1 to 8.
    const bool on[10] = {false, true, true, false, true, false, false, false, false, true};
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(editor->SubFxLabel(i)->styleSheet().contains(on[i] ? "#c00000" : "#808080"))
            << i;
    editor->Cancel_Click();
}

TEST_F(AssignPageTest, TheTimeKnobTakesTheRangeOfThePositionItIsBoundTo) {
    // GT-5 assign 2: source 5 is the wave pedal (rate at 227 + 16), other sources the time.
    Open(PatchOf(FormatGT5, {{214 + 16 + 6, 5}}));
    Drain();
    editor->State().AssignNo = 1;
    editor->State().PageCode = 528;
    editor->BuildEffectPage(-1);
    const auto max = ModelData().ParamMax(FormatGT5);
    // TFormat gives the patch position the knob is bound to, so the knob must follow the source
    // from the rate at 243 to the time at 241 and take the largest value of each.
    EXPECT_EQ(editor->RKnob1(1)->TFormat(), 227 + 16);
    EXPECT_EQ(editor->RKnob1(1)->Max(), max[227 + 16]);
    Choose(4, 0);
    EXPECT_EQ(editor->RKnob1(1)->TFormat(), 225 + 16);
    EXPECT_EQ(editor->RKnob1(1)->Max(), max[225 + 16]);
    EXPECT_EQ(editor->State().WorkData[214 + 16 + 6], 0);
    // The source byte is the one message wanted: binding the knob to another position must not
    // send that position's value.
    EXPECT_EQ(Drain(), (std::vector<Sent>{{At(FormatGT5, 214 + 16 + 6), {0}}}));
    editor->Cancel_Click();
}

TEST_F(AssignPageTest, EachPageCaptionsItsListsAndSliders) {
    struct Case {
        int model;
        int16_t page;
        std::vector<int> shown; // AssLabel indexes
        const char* sourceCaption;
        int sourceLeft, listLeft; // twips of AssLabel(6) and of Combo1 with AssLabel(2)
    };
    const Case cases[] = {
        {FormatGT3, 29, {2, 3, 4, 5}, "Source", 4635, 2250},
        {FormatGT5, 527, {2, 3, 4, 5}, "Source", 4635, 2250},
        {FormatGT3, 31, {0, 1, 2, 3, 4, 5, 6, 7}, "Source", 4635, 2250},
        {FormatGT6, 637, {1, 2, 3, 4, 5, 6, 7}, "Source", 4635, 2250},
        {FormatGT6, 635, {2, 3, 4, 5, 6, 7, 8, 9}, "Target", 1290, 4200},
        // Leaving the GT-6 EXP page puts the moved controls back.
        {FormatGT6, 636, {2, 3, 4, 5}, "Source", 4635, 2250},
    };
    int open = -1;
    // The order of the cases matters. A patch stays open while the model stays the same, so page
    // 636 is built right after 635 in the same editor and has to undo its layout.
    for (const Case& c : cases) {
        if (c.model != open) {
            if (open >= 0) editor->Cancel_Click();
            Open(PatchOf(c.model, {}));
            open = c.model;
        }
        editor->State().AssignNo = 0;
        editor->State().PageCode = c.page;
        editor->BuildEffectPage(-1);
        for (int i = 0; i < 10; ++i) {
            const bool want = std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end();
            EXPECT_EQ(editor->AssLabel(i)->isVisible(), want) << c.page << " label " << i;
        }
        EXPECT_EQ(editor->AssLabel(6)->text(), c.sourceCaption) << c.page;
        // Positions are checked on hidden labels too: page 29 does not show labels 6 and 7, but
        // they must still stand at their usual place.
        EXPECT_EQ(TwipsRectOf(editor->AssLabel(6)).left(), c.sourceLeft) << c.page;
        EXPECT_EQ(TwipsRectOf(editor->AssLabel(7)).left(), c.sourceLeft) << c.page;
        const QWidget* moved[] = {editor->AssLabel(2), editor->AssLabel(3), editor->Combo(1),
                                  editor->Combo(3)};
        for (const QWidget* w : moved) EXPECT_EQ(TwipsRectOf(w).left(), c.listLeft) << c.page;
    }
    // An effect page shows none of them.
    editor->State().PageCode = 600;
    editor->BuildEffectPage(-1);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(editor->AssLabel(i)->isVisible()) << i;
    editor->Cancel_Click();
}

TEST_F(AssignPageTest, ANewSourceTurnsTheControllerKnobOnOrOff) {
    // Assign 1 of each model with the EXP pedal as its source; the source list's last
    // entry is "MIDI", which makes the controller number knob apply.
    for (int model : {FormatGT3, FormatGT5, FormatGT6}) {
        Open(PatchOf(model, {}));
        Drain();
        editor->State().AssignNo = 0;
        editor->State().PageCode = int16_t(model == FormatGT3   ? 31
                                           : model == FormatGT5 ? 528
                                                                : 637);
        editor->BuildEffectPage(-1);
        RKnob* cc = editor->RKnob1(0);
        EXPECT_TRUE(cc->Off()) << model;
        // The last entry is found by count, since the source lists need not be equally long on the
        // three models.
        Choose(4, editor->Combo(4)->count() - 1);
        EXPECT_FALSE(cc->Off()) << model;
        Choose(4, 0);
        EXPECT_TRUE(cc->Off()) << model;
        editor->Cancel_Click();
    }
}

TEST_F(AssignPageTest, TheRangeSlidersStandWholeInTheFrameAndTheRuleMissesTheirValueBoxes) {
    struct Case {
        int model;
        int16_t page;
    };
    const Case cases[] = {{FormatGT3, 29},  {FormatGT3, 30},  {FormatGT3, 31},
                          {FormatGT5, 526}, {FormatGT5, 527}, {FormatGT5, 528},
                          {FormatGT6, 635}, {FormatGT6, 636}, {FormatGT6, 637}};
    for (const Case& c : cases) {
        Open(PatchOf(c.model));
        editor->State().AssignNo = 0;
        editor->State().PageCode = c.page;
        editor->BuildEffectPage(-1);
        const QRect frame = TwipsRectOf(editor->FXFrame());
        for (DblVSlider* s : {editor->DblVSlider1(), editor->DblVSlider2()}) {
            // isHidden reads the slider's own flag and not that of its parents, so a slider the
            // page uses is still checked when its window is not on screen.
            if (s->isHidden()) continue;
            const QRect r = TwipsRectOf(s);
            EXPECT_EQ(r.size(), QSize(1800, 2790))
                << c.page << " " << s->objectName().toStdString();
            // Inside the page's background, which leaves 30 twips of the frame on each side.
            EXPECT_GE(r.left(), 30) << c.page;
            EXPECT_LE(r.left() + r.width(), frame.width() - 30) << c.page;
            EXPECT_LE(r.top() + r.height(), frame.height()) << c.page;
        }
        const DblVSlider* source = editor->DblVSlider1();
        if (source->isHidden()) continue;
        // The source slider's marker line carries on the page's rule, clear of both boxes.
        const int line = source->VLine();
        EXPECT_EQ(TwipsRectOf(source).left() + line, editor->Line2(0)->Line().x1()) << c.page;
        for (int k = 0; k < 2; ++k) {
            const int left = source->Model().LabelLeft(k);
            EXPECT_TRUE(line < left || line > left + source->Model().LabelWidthTwips())
                << c.page << " box " << k;
        }
        editor->Cancel_Click();
    }
}

} // namespace
} // namespace rw::test
