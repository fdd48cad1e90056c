// Pedal edit, driven by CTL and EXP messages on the loopback input, and the mouse wheel,
// driven by wheel and mouse-move events delivered to the page's widgets as the window
// system delivers them.

#include "EditorFixture.h"

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/BlockRow.h"
#include "editor/ClickImage.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>

namespace rw::test {
namespace {

// Opens a patch, selects a block and then drives the editor either with controller messages or
// with mouse events sent straight to its widgets. The outcome is read in three places: the
// controls, State().WorkData and the messages that went out. Drain and Decoded take the outgoing
// messages, so a call whose result is dropped clears earlier traffic and lets the next comparison
// see just the step under test. Time moves when a test advances the fixture's clock, which is how
// a tap differs from a hold.
constexpr uint8_t CtlController = 80;
constexpr uint8_t ExpController = 7;

class PedalEditTest : public EditorTest {
  protected:
    // The base SetUp has to run first, because editor and midi are used right after it. The single
    // input device and port 0 give pedal edit something to open.
    void SetUp() override {
        EditorTest::SetUp();
        in.devices = {{"unit"}};
        midi->Settings().MidiInPortID = 0;
        host.target = editor.get();
    }

    // Opens p, selects block and switches pedal edit on; what went out before is taken.
    void StartPedalEdit(const cPatch& p, int16_t block) {
        // The order matters: pedal edit acts on the page that is showing, so the block is selected
        // before the switch. The ASSERT at the end leaves just this helper; a calling test carries
        // on after a failure.
        Open(p);
        editor->OnOff2_Click(block);
        Drain();
        editor->GTEdit_Click();
        ASSERT_TRUE(midi->GTEditMode());
    }

    // 0xB0 is a control change on the first MIDI channel, followed by controller number and value.
    // Deliver puts the bytes on the loopback input, and ProcessMidiInput then has the MIDI side
    // handle them.
    void Pedal(uint8_t controller, uint8_t value) {
        in.Deliver({0xB0, controller, value});
        midi->ProcessMidiInput();
    }
    // Press and release come without any time between them, which makes this a tap: it moves the
    // edit on to the next shown knob. The clock runs on afterwards so that timed work is done
    // before the caller checks.
    void TapCtl() {
        Pedal(CtlController, 127);
        Pedal(CtlController, 0);
        clock.AdvanceByMs(25);
    }
    void HoldCtl() {
        Pedal(CtlController, 127);
        // The 1100 ms between press and release are what makes this a hold, which steps back to
        // the previous shown knob instead of on to the next.
        clock.AdvanceByMs(1100);
        Pedal(CtlController, 0);
        clock.AdvanceByMs(25);
    }
    // The pedal value runs from 0 to 127 and is scaled to the range of the knob being edited.
    void MoveExp(uint8_t value) {
        Pedal(ExpController, value);
        clock.AdvanceByMs(25);
    }

    // Gives the indexes in rising order, so front() is the first shown knob and back() the last.
    // isHidden() asks for the widget's own flag and so does not depend on the window being on
    // screen.
    std::vector<int> ShownKnobs() const {
        std::vector<int> shown;
        for (int i = 0; i < 13; ++i)
            if (!editor->RKnob1(i)->isHidden()) shown.push_back(i);
        return shown;
    }
    // The knobs whose value label shows the blink colour.
    std::vector<int> Blinking() const {
        std::vector<int> lit;
        for (int i = 0; i < 13; ++i)
            if (editor->RKnob1(i)->Model().LabelBack() == KnobModel::LightRed) lit.push_back(i);
        return lit;
    }
};

// The events the window system gives the widget under the pointer.
void MoveOver(QWidget* w) {
    // The centre is surely inside the widget. The event carries it both in the widget's and in
    // screen coordinates.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // No button is held, so this is hovering and not a drag.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // sendEvent delivers before it returns, so the caller can check the effect on the next line.
    QApplication::sendEvent(w, &e);
}

// The event goes straight to w whether or not the pointer was moved there, so a test can hover one
// control and send the wheel to another. Only the vertical angle is set: 120 is one notch, and a
// positive delta turns away from the user.
void WheelOver(QWidget* w, int delta) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

TEST_F(PedalEditTest, WheelDeltasCountInNotchesAndWhatIsShortOfANotchWaits) {
    struct Step {
        int delta;
        int moved; // the knob's value from where it started, after this delta
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The remainder is carried between events with its sign. After 200, one step is made and 80 is
    // kept, so 40 more completes the second; -100 and -140 add up to -240, which is two steps
    // down.
    const Case cases[] = {
        {"a notch away from the user steps up", {{120, 1}}},
        {"a notch toward the user steps down", {{-120, -1}}},
        {"two half notches make one step", {{60, 0}, {60, 1}}},
        {"200 is one step and 80 waits for the next 40", {{200, 1}, {40, 2}}},
        {"three notches in one event", {{360, 3}}},
        {"parts toward the user add up too", {{-100, 0}, {-140, -2}}},
        {"half a notch each way is nothing", {{60, 0}, {-60, 0}}},
    };
    // Far enough from the low end that the steps down are not cut off.
    constexpr int Start = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(PatchOf(FormatGT3, {{50, Start}}));
        editor->OnOff2_Click(3); // OD/DS: knob 0 edits position 50
        // Takes what opening the patch and selecting the block sent, so that the comparison below
        // holds the wheel's messages alone.
        Decoded(FormatGT3);
        RKnob* k = editor->RKnob1(0);
        ASSERT_EQ(k->TFormat(), 50);
        // The wheel acts on what was last hovered, so without this move the knob would stay still.
        MoveOver(k);
        for (const Step& s : c.steps) {
            WheelOver(k, s.delta);
            EXPECT_EQ(k->Value(), Start + s.moved) << "after " << s.delta;
        }
        // The moved values count from the start and not from the step before, so the last one
        // gives the end value.
        const int end = Start + c.steps.back().moved;
        EXPECT_EQ(editor->State().WorkData[50], end);
        // One message with the end value is expected even where two events each moved the knob:
        // 200 and then 40 pass through 61, yet just 62 is sent.
        const auto sent = Decoded(FormatGT3);
        // Two halves that cancel out never change the value, so nothing may go out.
        if (end == Start)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<Sent>{{EditAddress(50, FormatGT3), {uint8_t(end)}}}));
        // Each case opens its own patch, so the editor is closed here and whatever that sends is
        // taken before the next case.
        editor->Cancel_Click();
        Decoded(FormatGT3);
    }
}

TEST_F(PedalEditTest, TheWheelGoesToTheHoveredKnobBeforeTheSliderAndNothingAfterTheBackground) {
    Open(PatchOf(FormatGT3, {{49, 5}, {50, 60}}));
    editor->OnOff2_Click(3); // OD/DS: slider 0 on position 49, knob 0 on 50
    RKnob* knob = editor->RKnob1(0);
    VSlider* slider = editor->VSlider1(0);
    ASSERT_FALSE(knob->isHidden());
    ASSERT_FALSE(slider->isHidden());
    Decoded(FormatGT3);

    // The knob receives the event itself, yet must not turn, because no mouse move has marked it
    // as hovered.
    WheelOver(knob, 120);
    EXPECT_EQ(knob->Value(), 60) << "nothing hovered since the window showed";

    MoveOver(slider);
    WheelOver(slider, 120);
    EXPECT_EQ(slider->Value(), 6);
    EXPECT_EQ(Decoded(FormatGT3), (std::vector<Sent>{{EditAddress(49, FormatGT3), {6}}}));

    MoveOver(knob); // the slider stays set as well, but the knob comes first
    // Sent to the slider on purpose: the knob turns, which shows that the hovered control and not
    // the receiver of the event decides.
    WheelOver(slider, -120);
    EXPECT_EQ(knob->Value(), 59);
    EXPECT_EQ(slider->Value(), 6);
    EXPECT_EQ(Decoded(FormatGT3), (std::vector<Sent>{{EditAddress(50, FormatGT3), {59}}}));

    // The background clears both the knob and the slider, so neither takes the two wheel events
    // that follow.
    MoveOver(editor->BackImage());
    WheelOver(knob, 120);
    WheelOver(slider, 120);
    EXPECT_EQ(knob->Value(), 59);
    EXPECT_EQ(slider->Value(), 6);
    EXPECT_TRUE(Decoded(FormatGT3).empty());

    MoveOver(knob);
    // The knob is hovered before the window goes, so a value of 59 afterwards shows that the mark
    // did not outlive the showing.
    editor->hide();
    editor->show();
    WheelOver(knob, 120);
    EXPECT_EQ(knob->Value(), 59) << "showing the window again clears what was hovered";
    editor->Cancel_Click();
}

TEST_F(PedalEditTest, TheRangeSliderTakesTheWheelWhenNoKnobIsHovered) {
    Open(PatchOf(FormatGT3, {{253, 5}})); // assign 1's source, the internal pedal
    editor->OnOff2_Click(11);             // Assign, the EXP page: lists and the target range
    DblVSlider* range = editor->DblVSlider2();
    ASSERT_FALSE(range->isHidden());
    // Two values well apart, so that moving one by a few steps does not run into the other.
    range->SetMinValue(20);
    range->SetMaxValue(80);
    MoveOver(range);
    // The slider has two values and the wheel moves the active one. The test follows whichever
    // that is instead of assuming a side.
    const int active = range->Model().Active();
    const int32_t before = active == 0 ? range->MinValue() : range->MaxValue();
    WheelOver(range, -120);
    const int32_t after = active == 0 ? range->MinValue() : range->MaxValue();
    EXPECT_EQ(after, before - 1);
    // Two notches in one event. From 80, for example, the first wheel leads to 79 and this one to
    // 81.
    WheelOver(range, 240);
    EXPECT_EQ(active == 0 ? range->MinValue() : range->MaxValue(), after + 2);

    emit editor->SubFxImage(2)->Clicked(); // assign 1: its time knob beside the ranges
    RKnob* knob = editor->RKnob1(1);
    ASSERT_FALSE(knob->isHidden());
    ASSERT_FALSE(knob->Off());
    // Set again after the page change, so that the last checks compare with known numbers.
    range->SetMinValue(20);
    range->SetMaxValue(80);
    // The range is hovered first and the knob second, so both are marked and the knob has to win,
    // even though the wheel event goes to the range.
    MoveOver(range);
    MoveOver(knob);
    const int32_t value = knob->Value();
    WheelOver(range, 120);
    EXPECT_EQ(knob->Value(), value + 1);
    EXPECT_EQ(range->MinValue(), 20);
    EXPECT_EQ(range->MaxValue(), 80);
    editor->Cancel_Click();
}

TEST_F(PedalEditTest, AWheelOverAListLeavesItsChoice) {
    Open(PatchOf(FormatGT3));
    editor->OnOff2_Click(11); // Assign, the EXP page
    QComboBox* list = editor->Combo(1);
    ASSERT_FALSE(list->isHidden());
    // With three entries, choice 1 has a neighbour on each side, so a step in either direction
    // would show.
    ASSERT_GE(list->count(), 3);
    list->setCurrentIndex(1);
    Decoded(FormatGT3);
    const auto work = editor->State().WorkData;

    // The background clears anything hovered earlier, so no other control can take the wheel in
    // the loop.
    MoveOver(editor->BackImage());
    MoveOver(list);
    // A QComboBox would normally change its choice on the wheel. The deltas do not cancel out, so
    // a change would remain visible at the end.
    for (int delta : {120, -120, -120}) WheelOver(list, delta);
    EXPECT_EQ(list->currentIndex(), 1);
    EXPECT_EQ(editor->State().WorkData, work);
    EXPECT_TRUE(Decoded(FormatGT3).empty());

    // What was hovered before still takes the wheel.
    DblVSlider* range = editor->DblVSlider2();
    range->SetMinValue(20);
    range->SetMaxValue(80);
    MoveOver(range);
    const int32_t top = range->MaxValue(), bottom = range->MinValue();
    // Unlike the background, a list does not clear what was hovered, so the range stays marked.
    MoveOver(list);
    WheelOver(list, 120);
    EXPECT_EQ(list->currentIndex(), 1);
    // The sum rises by one whichever of the two values is active: 20 and 80 go from 100 to 101.
    EXPECT_EQ(range->MaxValue() + range->MinValue(), top + bottom + 1);
    editor->Cancel_Click();
}

TEST_F(PedalEditTest, AHoveredKnobThatTheNextPageHidesTakesNoWheel) {
    Open(PatchOf(FormatGT3, {{53, 60}}));
    editor->OnOff2_Click(3); // OD/DS: knob 3 on position 53
    RKnob* k = editor->RKnob1(3);
    MoveOver(k);
    // The page change hides knob 3 while it is still the hovered one, which is the state under
    // test.
    editor->OnOff2_Click(2); // WAH, page 8: knobs 0 and 1 only
    ASSERT_TRUE(k->isHidden());
    Decoded(FormatGT3);
    const auto work = editor->State().WorkData;
    // Knob 0 is shown but was never hovered, so it must not turn in place of the hidden knob
    // either.
    WheelOver(editor->RKnob1(0), 120);
    EXPECT_EQ(editor->State().WorkData, work);
    EXPECT_TRUE(Decoded(FormatGT3).empty());
    editor->Cancel_Click();
}

TEST_F(PedalEditTest, PagesWithoutKnobZeroFollowThePedals) {
    struct Case {
        const char* name;
        int model;
        // Patch bytes that make the block open on the wanted page, such as byte 37 set to 1 for
        // the GT-3 page 9. The speaker simulator needs none.
        std::vector<std::pair<int, uint8_t>> bytes;
        int16_t block;
        int16_t page;
    };
    const Case cases[] = {
        {"GT-3 auto-wah", FormatGT3, {{37, 1}}, 2, 9},
        {"GT-5 auto-wah", FormatGT5, {{42, 1}}, 2, 505},
        {"GT-5 speaker simulator", FormatGT5, {}, 6, 509},
        {"GT-6 auto-wah", FormatGT6, {{44, 1}}, 1, 610},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPatch p = PatchOf(c.model);
        for (const auto& [i, b] : c.bytes) p.Data(i, b);
        StartPedalEdit(p, c.block);
        ASSERT_EQ(editor->State().PageCode, c.page);
        const std::vector<int> shown = ShownKnobs();
        // At least two knobs are needed for a tap to have somewhere to go, and the first must not
        // be knob 0, or the case would not test what it is for.
        ASSERT_GE(shown.size(), 2u);
        ASSERT_NE(shown.front(), 0);
        EXPECT_EQ(editor->State().EditKnob, shown.front());
        EXPECT_EQ(Blinking(), std::vector<int>{shown.front()});

        TapCtl();
        EXPECT_EQ(editor->State().EditKnob, shown[1]);
        EXPECT_EQ(Blinking(), std::vector<int>{shown[1]});
        HoldCtl();
        // On page 9 the edit goes from knob 2 to 3 with the tap, back to 2 with the first hold and
        // round to 7 with the second.
        HoldCtl(); // past the first shown knob round to the last
        EXPECT_EQ(editor->State().EditKnob, shown.back());
        EXPECT_EQ(Blinking(), std::vector<int>{shown.back()});

        Decoded(c.model);
        RKnob* k = editor->RKnob1(shown.back());
        // The pedal check needs a knob that is switched on.
        ASSERT_FALSE(k->Off());
        MoveExp(64);
        // Whole-number division drops the fraction: a maximum of 100 gives 6400 / 127, which is
        // 50.
        const int v = k->Max() * 64 / 127;
        EXPECT_EQ(k->Value(), v);
        // TFormat is the position the knob edits, so it indexes the patch data here and gives the
        // message address below.
        EXPECT_EQ(editor->State().WorkData[std::size_t(k->TFormat())], v);
        EXPECT_EQ(Decoded(c.model),
                  (std::vector<Sent>{{EditAddress(k->TFormat(), c.model), {uint8_t(v)}}}));
        editor->Cancel_Click();
        Decoded(c.model);
    }
}

TEST_F(PedalEditTest, PedalEditSwitchesTheUnitsPedalsOffAndExitSendsThePatchsOwnBack) {
    struct Case {
        const char* name;
        int model;
        std::vector<std::pair<int, uint8_t>> bytes; // the patch's pedal and assign switches
        std::vector<Sent> off;
        std::vector<Sent> back; // after the EXP pedal function was switched in the editor
    };
    // GT-3 and GT-6: one live value per pedal function and assign, each block's first byte.
    std::vector<std::pair<int, uint8_t>> gt3Bytes{{231, 0}, {238, 1}};
    // Byte 231 is 0 in the patch, but the first message expects 1, because the test switches the
    // EXP pedal function on in the editor. What goes back is therefore the edited state and not
    // the patch as opened.
    std::vector<Sent> gt3Off, gt3Back{{0x0C000D00, {1}}, {0x0C000E00, {1}}};
    // Ten blocks, two pedal functions and eight assigns, at 0x0C000D00 to 0x0C001600.
    for (uint32_t k = 0; k < 10; ++k) gt3Off.push_back({0x0C000D00 + k * 0x100, {0}});
    for (int k = 0; k < 8; ++k) {
        // The switches alternate, so a message built from a neighbouring assign's byte would carry
        // the wrong value.
        const uint8_t on = uint8_t(k % 2);
        gt3Bytes.emplace_back(246 + 16 * k, on);
        gt3Back.push_back({0x0C000F00 + uint32_t(k) * 0x100, {on}});
    }
    std::vector<std::pair<int, uint8_t>> gt6Bytes{{277, 0}, {280, 1}, {289, 1}};
    std::vector<Sent> gt6Off, gt6Back{{0x0B000C00, {1}}, {0x0B000D00, {1}}, {0x0B000E00, {1}}};
    // The GT-6 has one pedal function more, hence eleven blocks, from 0x0B000C00 to 0x0B001600.
    for (uint32_t k = 0; k < 11; ++k) gt6Off.push_back({0x0B000C00 + k * 0x100, {0}});
    for (int k = 0; k < 8; ++k) {
        // Begins with on, the reverse of the GT-3 pattern.
        const uint8_t on = uint8_t((k + 1) % 2);
        gt6Bytes.emplace_back(298 + 12 * k, on);
        gt6Back.push_back({0x0B000F00 + uint32_t(k) * 0x100, {on}});
    }
    // For the GT-5, byte 7 goes from 0x02 in the patch to 0x03 in the message: the function
    // switched on in the editor is its lowest bit, and the other bits come back as they were.
    const Case cases[] = {
        {"GT-3", FormatGT3, gt3Bytes, gt3Off, gt3Back},
        // The GT-5 keeps them as bits of bytes 4 to 7: one message of the four.
        {"GT-5",
         FormatGT5,
         {{4, 0x05}, {5, 0x0A}, {6, 0x01}, {7, 0x02}},
         {{0x0B000004, {0, 0, 0, 0}}},
         {{0x0B000004, {0x05, 0x0A, 0x01, 0x03}}}},
        {"GT-6", FormatGT6, gt6Bytes, gt6Off, gt6Back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPatch p = PatchOf(c.model);
        for (const auto& [i, b] : c.bytes) p.Data(i, b);
        Open(p);
        // The assign block is the last one in each model's row, so its index follows from the
        // length of the row.
        const int16_t assign = int16_t(BlockRow(c.model).size() - 1);
        editor->OnOff2_Click(assign); // the EXP pedal function's page
        Decoded(c.model);
        editor->GTEdit_Click();
        ASSERT_TRUE(midi->GTEditMode());
        EXPECT_EQ(Decoded(c.model), c.off);

        // The block is already selected, so this second click switches instead of opening the
        // page. Its own messages are taken before saving.
        editor->OnOff2_Click(assign); // switches the EXP pedal function on
        Decoded(c.model);
        // Saving also ends pedal edit: the mode goes off, the input port closes and the switches
        // are sent back.
        editor->Save_Click();
        EXPECT_FALSE(midi->GTEditMode());
        EXPECT_FALSE(in.IsOpen());
        EXPECT_EQ(Decoded(c.model), c.back);
    }
}

TEST_F(PedalEditTest, WithoutAPortPedalEditStaysOffNothingBlinksAndOneBoxSaysWhichPort) {
    struct Case {
        const char* name;
        bool output;
        bool input;
        const char* said;
    };
    const Case cases[] = {
        {"no input port", true, false, "MIDI input port"},
        {"no output port", false, true, "MIDI output port"},
    };
    const std::vector<LoopbackDevice> unit = {{"unit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty device list stands for the missing port; the other side keeps its one device,
        // so each case lacks exactly one.
        out.devices = c.output ? unit : std::vector<LoopbackDevice>{};
        in.devices = c.input ? unit : std::vector<LoopbackDevice>{};
        std::vector<QString> boxes;
        // Collects the texts and answers Ok at once, so no real box waits for a user.
        const MessageHandler previous = SetMessageHandler([&](const Message& m) {
            boxes.push_back(m.text);
            return MsgAnswer::Ok;
        });
        Open(PatchOf(FormatGT3));
        Drain();
        editor->GTEdit_Click();
        // Put back before the checks, because the handler refers to the local list boxes and a
        // failing ASSERT would leave the test with it still installed.
        SetMessageHandler(previous);
        EXPECT_FALSE(midi->GTEditMode());
        EXPECT_TRUE(editor->LED()->isHidden());
        EXPECT_TRUE(Blinking().empty());
        EXPECT_TRUE(Drain().empty());
        // Must be fatal, since the lines below read boxes[0].
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].contains(c.said)) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains("Tools > Connections"));
        editor->Cancel_Click();
    }
}

TEST_F(PedalEditTest, AfterThePageChangesInPedalEditItsFirstShownKnobBlinks) {
    // The type row: the wah page shows knobs 0 and 1, the auto-wah page 2 to 7.
    StartPedalEdit(PatchOf(FormatGT3), 2);
    ASSERT_EQ(editor->State().PageCode, 8);
    EXPECT_EQ(editor->State().EditKnob, 0);
    // Signals the click on the second type picture, which changes the page while pedal edit stays
    // on.
    emit editor->SubFxImage(1)->Clicked();
    ASSERT_EQ(editor->State().PageCode, 9);
    EXPECT_EQ(editor->State().EditKnob, 2);
    EXPECT_EQ(Blinking(), std::vector<int>{2});
    Decoded(FormatGT3);
    MoveExp(127);
    // Knob 2 edits position 42 on this page, and the pedal's top value of 127 gives exactly the
    // knob's maximum.
    EXPECT_EQ(editor->State().WorkData[42], editor->RKnob1(2)->Max());
    EXPECT_EQ(Decoded(FormatGT3).size(), 1u);
    editor->OnOff2_Click(11); // the Assign block's EXP page shows no knob
    // The knobs run from 0 to 12, so 13 stands for no knob.
    EXPECT_EQ(editor->State().EditKnob, 13);
    EXPECT_TRUE(Blinking().empty());
    // With no knob to edit, the pedal must send nothing.
    MoveExp(0);
    EXPECT_TRUE(Decoded(FormatGT3).empty());
    editor->Cancel_Click();
    Decoded(FormatGT3);

    // The assign row: the EXP page shows no knob, an assign's page shows its CC knob.
    StartPedalEdit(PatchOf(FormatGT3), 11);
    ASSERT_TRUE(ShownKnobs().empty());
    // The LED shows that pedal edit is on even though this page has no knob to blink.
    EXPECT_FALSE(editor->LED()->isHidden());
    EXPECT_EQ(editor->State().EditKnob, 13);
    EXPECT_TRUE(Blinking().empty());
    emit editor->SubFxImage(2)->Clicked(); // assign 1
    const std::vector<int> shown = ShownKnobs();
    // Guards front() below against an empty list.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(editor->State().EditKnob, shown.front());
    EXPECT_EQ(Blinking(), std::vector<int>{shown.front()});
    editor->Cancel_Click();
}

} // namespace
} // namespace rw::test
