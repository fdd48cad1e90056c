// Live edits: each page control's change stored in the working copy and sent to the unit's
// edit buffer, read back from the loopback port as model byte, address, data and checksum.

#include "EditorFixture.h"

#include "controls/LabelText.h"
#include "controls/RKnob.h"
#include "editor/ClickImage.h"
#include "editor/EditorPictures.h"
#include "editor/PageSteps.h"
#include "librarian/ValueSign.h"
#include "patchdata/ValueText.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace rw::test {
namespace {

using LiveEditTest = EditorTest;

TEST_F(LiveEditTest, EachEditIsStoredAndSentToItsAddress) {
    struct Case {
        const char* name;
        int model;
        std::vector<std::pair<int, uint8_t>> bytes;
        std::function<void(EditForm&)> edit;
        // Lists only the bytes the edit changes. The whole of WorkData is compared, so a stray
        // write to another position fails the case as well.
        std::vector<std::pair<int, uint8_t>> stored; // WorkData after the edit
        std::vector<Sent> sent;
    };
    // Gives knob 0 its position and calls the change handler directly, so the case does not depend
    // on which page is shown. Two-byte values split at seven bits: 300 = 2 x 128 + 44, sent as 02
    // 2C, and 200 = 1 x 128 + 72.
    const auto knob = [](int16_t format, int32_t value) {
        return [=](EditForm& e) {
            e.RKnob1(0)->SetTFormat(format);
            e.RKnob1_Change(0, value);
        };
    };
    // A CC knob's position is 800 plus the assign's offset, 12 positions an assign on the GT-6 and
    // 16 on the others, so assign index 2 on the GT-3 gives 832. The source list decides what the
    // value means: with source 7, CC 5 is stored as 12, and with a source that is not MIDI nothing
    // is stored or sent.
    const auto ccKnob = [](int16_t assign, int source, int32_t value) {
        return [=](EditForm& e) {
            e.State().AssignNo = assign;
            e.Combo(4)->setCurrentIndex(source);
            const int stride = e.State().PatchFormat == FormatGT6 ? 12 : 16;
            e.RKnob1(0)->SetTFormat(int16_t(800 + stride * assign));
            e.RKnob1_Change(0, value);
        };
    };
    // The first click on a block that is not selected only brings up its page; the switch moves on
    // the second.
    const auto clickTwice = [](int16_t block) {
        return [=](EditForm& e) {
            e.OnOff2_Click(block); // selects
            e.OnOff2_Click(block); // switches
        };
    };
    // The GT-5 packs several switches into one byte and sends five bytes for one change. Setting
    // bit 2 turns byte 2 from 1 into 1 + 4 = 5, and the distinct values around it show that the
    // neighbours go out unchanged.
    const Case cases[] = {
        {"GT-3 two-byte position 84 = 300",
         FormatGT3,
         {},
         knob(84, 300),
         {{84, 2}, {85, 44}},
         {{EditAddress(84, FormatGT3), {0x02, 0x2C}}}},
        {"GT-6 two-byte position 135 = 200",
         FormatGT6,
         {},
         knob(135, 200),
         {{135, 1}, {136, 72}},
         {{EditAddress(135, FormatGT6), {0x01, 0x48}}}},
        {"GT-3 one-byte position takes seven bits",
         FormatGT3,
         {},
         knob(5, 40),
         {{5, 40}},
         {{EditAddress(5, FormatGT3), {40}}}},
        {"GT-3 Mstr switched off",
         FormatGT3,
         {{204, 1}},
         clickTwice(10),
         {{204, 0}},
         {{0x0C000A03, {0x00}}}},
        {"GT-5 SP switch is bit 2 of byte 2",
         FormatGT5,
         {{0, 1}, {1, 2}, {2, 1}, {3, 8}, {4, 3}},
         clickTwice(6),
         {{2, 5}},
         {{0x0B000000, {1, 2, 5, 8, 3}}}},
        {"GT-5 assign 6 switch is bit 1 of byte 4",
         FormatGT5,
         {{4, 0}, {5, 1}, {6, 0}, {7, 0}, {8, 9}},
         [](EditForm& e) {
             e.OnOff2_Click(14);
             // The page and assign are set by hand after the selecting click, so that the second
             // click switches an assign. AssignNo counts from 0: 5 is assign 6.
             e.State().PageCode = 528;
             e.State().AssignNo = 5;
             e.OnOff2_Click(14);
         },
         {{4, 2}},
         {{0x0B000004, {2, 1, 0, 0, 9}}}},
        {"GT-3 assign 3 MIDI CC 5 into its source byte",
         FormatGT3,
         {},
         ccKnob(2, 7, 5),
         {{285, 12}},
         {{EditAddress(285, FormatGT3), {12}}}},
        {"GT-5 trigger CC 0 into the trigger byte",
         FormatGT5,
         {},
         ccKnob(0, 0, 0),
         {{224, 9}},
         {{EditAddress(224, FormatGT5), {9}}}},
        {"GT-6 CC knob of a source that is not MIDI", FormatGT6, {}, ccKnob(1, 0, 5), {}, {}},
        {"GT-3 per-assign group moves to assign 5",
         FormatGT3,
         {},
         [](EditForm& e) {
             // The group is placed with the position of the first assign, and the edit lands 16
             // bytes further for each assign after it: 259 + 16 x 4 = 323. Byte 259 itself must
             // stay 0.
             e.State().AssignNo = 4;
             e.PlaceCheck(G3a, 100, 100, 259);
             e.CheckGroup_Click(G3a, 2);
         },
         {{323, 2}, {259, 0}},
         {{EditAddress(323, FormatGT3), {2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPatch p = PatchOf(c.model);
        for (const auto& [i, b] : c.bytes) p.Data(i, b);
        Open(p);
        // Takes whatever opening the patch sent, so that the comparison after the edit sees the
        // edit's messages alone. The call after Cancel_Click does the same for the next case.
        Decoded(c.model);
        const auto before = editor->State().WorkData;
        c.edit(*editor);
        auto expected = before;
        for (const auto& [i, b] : c.stored) expected[std::size_t(i)] = b;
        EXPECT_EQ(editor->State().WorkData, expected);
        EXPECT_EQ(Decoded(c.model), c.sent);
        EXPECT_TRUE(owner.writes.empty()) << "the owner is untouched until Exit";
        editor->Cancel_Click();
        Decoded(c.model);
    }
}

TEST_F(LiveEditTest, OneNameKeystrokeQueuesTheWholeNameOnce) {
    cPatch p = PatchOf(FormatGT6);
    // The GT-6 name fills bytes 261 to 276, 16 characters. All blanks here, it leaves the cursor's
    // end position at the start of the name, so the typed Z becomes its first character.
    for (int i = 261; i <= 276; ++i) p.Data(i, ' ');
    Open(p);
    editor->OnOff2_Click(9); // the master page
    Decoded(FormatGT6);
    QLineEdit* box = editor->NameEntry();
    box->setFocus();
    box->end(false);
    // QLineEdit inserts the event's text, so key code 0 is enough, and sendEvent delivers it
    // before returning.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, "Z");
    QApplication::sendEvent(box, &press);
    const auto got = Decoded(FormatGT6);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].address, EditAddress(261, FormatGT6));
    ASSERT_EQ(got[0].data.size(), 16u);
    EXPECT_EQ(editor->PatchName(), "Z" + QString(15, ' '));
    EXPECT_EQ(got[0].data, std::vector<uint8_t>(editor->State().WorkData.begin() + 261,
                                                editor->State().WorkData.begin() + 277));
    editor->Cancel_Click();
}

TEST_F(LiveEditTest, WithoutAnOutputPortTheWorkingCopyStillChanges) {
    // Set before Open, so that opening finds no port either and Drain stays empty through the
    // whole test.
    midi->Settings().MidiOutPortID = -99;
    Open(PatchOf(FormatGT3, {{204, 1}}));
    editor->RKnob1(0)->SetTFormat(84);
    editor->RKnob1_Change(0, 300);
    editor->OnOff2_Click(10);
    editor->OnOff2_Click(10);
    EXPECT_EQ(editor->State().WorkData[84], 2);
    EXPECT_EQ(editor->State().WorkData[204], 0);
    EXPECT_TRUE(Drain().empty());
    editor->Save_Click();
    EXPECT_EQ(owner.patch.Data(204), 0);
}

TEST_F(LiveEditTest, MovesWithinTheDebounceSendTheLastValueAndAnotherControlFlushesAtOnce) {
    Open(PatchOf(FormatGT3));
    Decoded(FormatGT3);
    editor->RKnob1(0)->SetTFormat(5);
    editor->RKnob1(1)->SetTFormat(6);
    editor->RKnob1_Change(0, 10);
    clock.AdvanceByMs(60);
    editor->RKnob1_Change(0, 20);
    // 160 ms have now passed since the first move but only 100 since the second. Nothing has gone
    // out, so each move restarts the wait, and the 10 is never sent.
    clock.AdvanceByMs(100);
    EXPECT_EQ(out.sent.size(), taken) << "still within 125 ms of the last move";
    EXPECT_EQ(Decoded(FormatGT3), (std::vector<Sent>{{EditAddress(5, FormatGT3), {20}}}));

    editor->RKnob1_Change(0, 30);
    // A held value belongs to one position. When knob 1 moves, the 30 for position 5 is sent at
    // once and the 40 for position 6 starts its own wait; Decoded then collects both in order.
    editor->RKnob1_Change(1, 40); // the pending value goes out before the new one waits
    ASSERT_EQ(out.sent.size(), taken + 1);
    EXPECT_EQ(Decoded(FormatGT3), (std::vector<Sent>{{EditAddress(5, FormatGT3), {30}},
                                                     {EditAddress(6, FormatGT3), {40}}}));
    editor->Cancel_Click();
}

TEST_F(LiveEditTest, TheGT6AssignButtonShowsAnySwitchOfItsItemsByte280Too) {
    // Compares the button's picture with the lit one made for the same size and pixel ratio, and
    // checks that FxOn[10] agrees, so picture and state cannot drift apart.
    const auto lit = [this] {
        ClickImage* b = editor->OnOff2(10);
        const QImage on =
            EditorPixmap(EditorPicture::BlockOn, b->size(), b->devicePixelRatioF()).toImage();
        const bool shown = b->pixmap().toImage() == on;
        EXPECT_EQ(shown, editor->State().FxOn[10] != 0);
        return shown;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, uint8_t>> bytes;
        bool on;
    };
    const Case cases[] = {
        {"no switch set", {}, false},
        {"byte 280 alone", {{280, 1}}, true},
        {"the EXP pedal function", {{277, 1}}, true},
        {"the CTL pedal function", {{289, 1}}, true},
        {"assign 8", {{382, 1}}, true},
        {"bytes beside the switches", {{278, 1}, {281, 1}, {299, 1}, {381, 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPatch p = PatchOf(FormatGT6);
        for (const auto& [i, b] : c.bytes) p.Data(i, b);
        Open(p);
        EXPECT_EQ(lit(), c.on);
        editor->Cancel_Click();
    }

    // The EXP page's switch acts on byte 277 alone; byte 280 keeps the button on.
    Open(PatchOf(FormatGT6, {{280, 1}}));
    editor->OnOff2_Click(10);
    Decoded(FormatGT6);
    // The button is already lit by byte 280, yet this click sets byte 277 to 1: the toggle goes by
    // the page's own switch and not by what the button shows.
    editor->OnOff2_Click(10);
    EXPECT_EQ(editor->State().WorkData[277], 1);
    EXPECT_EQ(Decoded(FormatGT6), (std::vector<Sent>{{0x0B000C00, {1}}}));
    editor->OnOff2_Click(10);
    EXPECT_EQ(editor->State().WorkData[277], 0);
    EXPECT_EQ(editor->State().WorkData[280], 1);
    EXPECT_EQ(Decoded(FormatGT6), (std::vector<Sent>{{0x0B000C00, {0}}}));
    EXPECT_TRUE(lit());
    editor->Cancel_Click();
}

// The value sign is program-wide: each test leaves it as it found it.
struct SignKept {
    // The sign is held in two places and both go back to 1. In a destructor this also happens when
    // a failed ASSERT leaves the test early.
    ~SignKept() {
        ValueSign = 1;
        LabelTextContext().valueSign = 1;
    }
};

TEST_F(LiveEditTest, TheGT6PreampTypeSetsTheValueSignWhenThePageIsBuiltAndAfterEachSliderChange) {
    SignKept kept;
    // The preamp page with its type slider, and knob 4 on a position shown with the sign.
    const std::vector<PageStep> rows = {Page(613, "PRE", 6195, 3525, 0x300),
                                        Knob(4, 30, 2, 3540, 660), Slider(0, 68, 3, 270, 2160),
                                        UpdateValueSign()};
    // The callback refers to the local rows and gives them for every model. Knob 4's row runs
    // before the sign row, yet the knob must show the new sign once the page is built.
    editor->SetPageTable([&rows](int) { return std::span<const PageStep>(rows); });
    const RKnob* k = editor->RKnob1(4);
    Open(PatchOf(FormatGT6, {{30, 5}, {68, 12}}));
    editor->OnOff2_Click(3);
    EXPECT_EQ(k->Model().Label(), "-5") << "preamp type 12";

    struct Case {
        int16_t type;
        const char* shown;
    };
    // Both edges of the range with a minus sign: 9 and 14 lie inside, 8 and 15 just outside. Type
    // 12 left the sign at -1, so starting with 8 also checks the way back to plus.
    for (const Case& c : {Case{8, "5"}, Case{9, "-5"}, Case{14, "-5"}, Case{15, "5"}}) {
        editor->VSlider1_Change(0, c.type);
        EXPECT_EQ(k->Model().Label(), c.shown) << "preamp type " << c.type;
        EXPECT_EQ(ValueSign, c.shown[0] == '-' ? -1 : 1);
    }
    editor->Cancel_Click();
}

TEST_F(LiveEditTest, ASliderChangeLeavesAnOffKnob4ShowingOff) {
    SignKept kept;
    // The harmonist: knob 4 applies only while the group on position 112 is not 0.
    Open(PatchOf(FormatGT6, {{95, 2}, {112, 0}, {118, 40}}));
    editor->OnOff2_Click(5);
    ASSERT_EQ(editor->State().PageCode, 617);
    const RKnob* k = editor->RKnob1(4);
    ASSERT_TRUE(k->Off());
    EXPECT_EQ(k->Model().Label(), "off");
    // A slider change refreshes knob 4's label, as the test above shows; here that must not
    // replace "off" with the number, while the value 40 stays.
    editor->VSlider1_Change(0, 30);
    EXPECT_EQ(k->Model().Label(), "off");
    EXPECT_EQ(k->Value(), 40);
    editor->Cancel_Click();
}

} // namespace
} // namespace rw::test

namespace rw::test {
namespace {

TEST_F(LiveEditTest, PedalEditStepsWithWrapAroundAndTheExpPedalSetsTheBlinkingKnob) {
    in.devices = {{"unit"}};
    midi->Settings().MidiInPortID = 0;
    host.target = editor.get();
    Open(PatchOf(FormatGT3));
    // The last visible knob is looked up rather than written down, since it depends on the page.
    // It must be above 0, or stepping back from the first knob would not show the wrap.
    int last = -1;
    for (int i = 0; i < 13; ++i)
        if (!editor->RKnob1(i)->isHidden()) last = i;
    ASSERT_GT(last, 0) << "the first page shows knobs";
    editor->GTEdit_Click();
    ASSERT_TRUE(midi->GTEditMode());
    EXPECT_FALSE(editor->LED()->isHidden());
    EXPECT_EQ(editor->State().EditKnob, 0);
    editor->EditBackwards(); // a held CTL on the first knob goes to the last
    EXPECT_EQ(editor->State().EditKnob, last);
    editor->EditForwards(); // a tap on the last goes to the first
    EXPECT_EQ(editor->State().EditKnob, 0);

    Decoded(FormatGT3);
    RKnob* k = editor->RKnob1(0);
    // A known range makes the result predictable: controller 7 at 64 of 127 is about half, so the
    // knob goes to 50 of 100.
    k->SetMax(100);
    k->SetOff(false);
    in.Deliver({0xB0, 7, 64});
    midi->ProcessMidiInput();
    clock.AdvanceByMs(25);
    EXPECT_EQ(k->Value(), 50);
    const auto sent = Decoded(FormatGT3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, std::vector<uint8_t>{50});

    k->SetOff(true);
    // Without Off, the full pedal value 127 would move the knob away from 50.
    editor->EditValue(127);
    EXPECT_EQ(k->Value(), 50) << "an Off knob ignores the pedal";
    EXPECT_TRUE(Decoded(FormatGT3).empty());

    editor->Save_Click(); // pedal edit ends first, putting the unit's pedal switches back
    EXPECT_FALSE(midi->GTEditMode());
    EXPECT_FALSE(Decoded(FormatGT3).empty());
}

} // namespace
} // namespace rw::test
