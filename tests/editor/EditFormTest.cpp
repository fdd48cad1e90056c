// The editor window: binding a patch per model, the patch name, and the three ways out
// (Exit, Cancel, Restore), with every send read back from the loopback port.

#include "EditorFixture.h"

#include "controls/DblVSlider.h"
#include "editor/ClickImage.h"
#include "patchdata/BlockTables.h"
#include "patchdata/cPatch.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace rw::test {
namespace {

// Counts the block buttons in use out of 15, the longest row (the GT-5's). isHidden asks about the
// button's own state, whereas isVisible would also depend on its parents being shown.
int VisibleBlocks(const EditForm& e) {
    int n = 0;
    for (int i = 0; i < 15; ++i) n += !e.OnOff2(i)->isHidden();
    return n;
}

TEST_F(EditorTest, SetSourceReconfiguresTheWindowForEachModel) {
    struct Case {
        int model;
        int32_t baseAddr;
        int16_t wideLabels;
        int blocks;
        int nameLimit;
        int16_t sourceFormat;
        const char* firstTarget;
        int triggers; // Combo5 items: the GT-6 leaves the list as it was
        int16_t firstPage;
        const char* firstBlock;
    };
    // The order of the rows matters. The GT-6 expects 9 triggers because the GT-3 before it left 9
    // in the list; placed after the GT-5 it would find 10.
    const Case cases[] = {
        {FormatGT3, 0x0C000000, 1, 12, 11, 2, "SFX", 9, 0, "SFX"},
        {FormatGT6, 0x0B000000, 1, 11, 16, 3, "FX1", 9, 600, "FX1"},
        {FormatGT5, 0x0B000000, 0, 15, 11, 25, "FB/SG", 10, 500, "FB/SG"},
    };
    for (const Case& c : cases) {
        Open(PatchOf(c.model));
        const EditorState& s = editor->State();
        EXPECT_EQ(s.PatchFormat, c.model);
        EXPECT_EQ(s.BaseAddr, c.baseAddr) << c.model;
        EXPECT_EQ(s.WideLabels, c.wideLabels) << c.model;
        EXPECT_EQ(VisibleBlocks(*editor), c.blocks) << c.model;
        EXPECT_EQ(editor->NameEntry()->maxLength(), c.nameLimit) << c.model;
        EXPECT_EQ(editor->DblVSlider1()->TFormat(), c.sourceFormat) << c.model;
        EXPECT_EQ(editor->Combo(1)->itemText(0), c.firstTarget) << c.model;
        EXPECT_EQ(editor->Combo(5)->count(), c.triggers) << c.model;
        // The editor always opens on the model's first block.
        EXPECT_EQ(s.CurFx, 0) << c.model;
        EXPECT_EQ(s.PageCode, c.firstPage) << c.model;
        EXPECT_EQ(editor->FxSelLabel(1)->text(), c.firstBlock) << c.model;
        // Update mode is on while a patch is open; the Exit test below checks that leaving turns
        // it off.
        EXPECT_TRUE(midi->GTUpdateMode()) << c.model;
        editor->Cancel_Click();
    }
}

// Reads each name as text, stores that same text back and compares the bytes. Bytes 0x7E and 0x7F
// stand for » and « and survive the round trip. Byte 255 reads as a question mark and is stored as
// one, so setting the whole name loses the original byte, unlike typing in the name box, which a
// later test covers.
TEST_F(EditorTest, PatchNameReadsAndStoresTheGuillemetsAndReadsUnreadableBytesAsQuestionMarks) {
    struct Case {
        int model;
        std::vector<uint8_t> bytes; // from the name's first position
        QString text;
        std::vector<uint8_t> storedBack;
    };
    const Case cases[] = {
        {FormatGT3,
         {'A', 0x7E, 0x7F, 255, 'B', ' ', ' ', ' ', ' ', ' ', ' '},
         QString::fromUtf8("A»«?B      "),
         {'A', 0x7E, 0x7F, '?', 'B', ' ', ' ', ' ', ' ', ' ', ' '}},
        {FormatGT6, std::vector<uint8_t>(16, ' '), QString(16, ' '), std::vector<uint8_t>(16, ' ')},
        {FormatGT5,
         {'x', 'y', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x7E},
         QString::fromUtf8("xy        »"),
         {'x', 'y', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x7E}},
    };
    for (const Case& c : cases) {
        cPatch p = PatchOf(c.model);
        // The name starts at a different position in each model's record, so the bytes are placed
        // and checked relative to the field's start.
        const NameField f = PatchNameField(c.model);
        for (std::size_t k = 0; k < c.bytes.size(); ++k) p.Data(f.start + int(k), c.bytes[k]);
        Open(p);
        EXPECT_EQ(editor->PatchName(), c.text) << c.model;
        editor->SetPatchName(editor->PatchName());
        for (std::size_t k = 0; k < c.storedBack.size(); ++k)
            EXPECT_EQ(editor->State().WorkData[std::size_t(f.start) + k], c.storedBack[k])
                << c.model << " byte " << k;
        editor->Cancel_Click();
    }
}

// The box and PatchName differ on purpose: the box shows "Lead", while PatchName returns the full
// GT-3 field of 11 characters, "Lead" and seven spaces.
TEST_F(EditorTest, SettingTheNameFillsTheBoxWithoutTrailingSpacesAndSendsNothing) {
    Open(PatchOf(FormatGT3));
    Drain();
    editor->SetPatchName("Lead");
    EXPECT_EQ(editor->NameEntry()->text(), "Lead");
    EXPECT_EQ(editor->PatchName(), "Lead       ");
    EXPECT_TRUE(Drain().empty());
    editor->Cancel_Click();
}

TEST_F(EditorTest, TheNameBoxTakesOnlyWhatTheUnitsNameFieldHolds) {
    Open(PatchOf(FormatGT3));
    QLineEdit* box = editor->NameEntry();
    box->clear();
    box->setFocus();
    // Typed one character at a time, as a keyboard with those characters would.
    for (QChar ch : QString::fromUtf8("Ab~}é€ü1»«")) {
        // The key code is 0 and the character travels in the event's text, which is what a line
        // edit inserts. This reaches characters that have no plain key code.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
    }
    // The tilde is refused although it is ASCII, because its code 0x7E is the unit's ». The
    // accented letters and the euro sign have no byte in the field and are dropped too.
    EXPECT_EQ(box->text(), QString::fromUtf8("Ab}1»«"));
    editor->Cancel_Click();
}

// Puts each byte from 0x80 to 0xFF third in the name "AB?CD" and edits through the box. The box
// can't show such a byte faithfully, so storing its whole text would turn the byte into a question
// mark; an edit must change only the positions it touched.
TEST_F(EditorTest, ANameEditKeepsTheBytesOfTheCharactersItDidNotTouch) {
    struct Model {
        int model;
        int16_t master; // the master block, whose page holds the name box
    };
    for (const Model& m : {Model{FormatGT3, 10}, Model{FormatGT5, 13}, Model{FormatGT6, 9}}) {
        const int start = PatchNameField(m.model).start;
        for (int b = 0x80; b <= 0xFF; ++b) {
            SCOPED_TRACE(testing::Message() << "model " << m.model << " byte " << b);
            cPatch p = PatchOf(m.model);
            const uint8_t name[] = {'A', 'B', uint8_t(b), 'C', 'D'};
            for (int k = 0; k < PatchNameField(m.model).length; ++k)
                p.Data(start + k, k < 5 ? name[k] : uint8_t(' '));
            // Typed at the end, the byte the box may not show stays.
            Open(p);
            editor->OnOff2_Click(m.master);
            QLineEdit* box = editor->NameEntry();
            box->setFocus();
            // Moves the cursor to the end without selecting. The box holds no trailing spaces, so
            // the Z lands at offset 5, right after the D.
            box->end(false);
            QTest::keyClicks(box, "Z");
            EXPECT_EQ(editor->State().WorkData[std::size_t(start + 2)], b);
            EXPECT_EQ(editor->State().WorkData[std::size_t(start + 5)], 'Z');
            editor->Save_Click();
            // A single write shows that the odd byte at offset 2 wasn't rewritten along with the
            // new letter.
            EXPECT_EQ(owner.writes, (std::vector<std::pair<int, uint8_t>>{{start + 5, 'Z'}}));
            owner.writes.clear();
            // Typed over, it takes the character typed.
            Open(p);
            editor->OnOff2_Click(m.master);
            box->setFocus();
            // Selects just the odd character. One character replaces one, so the C behind it stays
            // at offset 3.
            box->setSelection(2, 1);
            QTest::keyClicks(box, "Y");
            EXPECT_EQ(editor->State().WorkData[std::size_t(start + 2)], 'Y');
            EXPECT_EQ(editor->State().WorkData[std::size_t(start + 3)], 'C');
            editor->Cancel_Click();
        }
    }
}

// The edit in these tests: the first GT-3 page is the SFX page of type 0, and a click on
// the type row's second item chooses type 1, a type byte stored and sent.

TEST_F(EditorTest, ExitWritesBackExactlyTheChangedBytesAndNothingWithoutEdits) {
    Open(PatchOf(FormatGT3, {{1, 0}, {5, 40}}));
    editor->Save_Click();
    EXPECT_TRUE(owner.writes.empty());
    EXPECT_FALSE(owner.saveStatus);
    EXPECT_FALSE(editor->isVisible());

    Open(PatchOf(FormatGT3, {{1, 0}, {5, 40}}));
    // Discards what opening sent, so the next check sees the edit alone.
    Drain();
    emit editor->SubFxImage(1)->Clicked();
    // The address is the GT-3 base 0x0C000000 plus the type byte's position, 1, and the data is
    // the new type.
    EXPECT_EQ(Drain(), (std::vector<Sent>{{0x0C000001, {1}}}));
    EXPECT_TRUE(owner.writes.empty()); // the owner is untouched until Exit
    editor->Save_Click();
    // Position 5 keeps its 40 and is therefore not written, even though the patch was opened with
    // it set.
    EXPECT_EQ(owner.writes, (std::vector<std::pair<int, uint8_t>>{{1, 1}}));
    EXPECT_TRUE(owner.saveStatus);
    EXPECT_FALSE(midi->GTUpdateMode());
}

TEST_F(EditorTest, EscapeAndACloseRequestLeaveTheEditorOpenWithItsEdits) {
    Open(PatchOf(FormatGT3));
    emit editor->SubFxImage(1)->Clicked();
    Drain();
    editor->OnOff2_Click(10); // the master page, with the name box
    // Escape is tried from the window and from the name box, because Qt passes a key that the
    // focused child doesn't accept on to its parent.
    for (QWidget* focus :
         {static_cast<QWidget*>(editor.get()), static_cast<QWidget*>(editor->NameEntry())}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_TRUE(editor->isVisible()) << focus->objectName().toStdString();
    }
    // QWidget::close returns false when the widget refuses the close event.
    EXPECT_FALSE(editor->close());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->State().WorkData[1], 1);
    EXPECT_EQ(owner.reSends, 0);
    EXPECT_TRUE(Drain().empty());
    editor->Save_Click();
    EXPECT_EQ(owner.writes, (std::vector<std::pair<int, uint8_t>>{{1, 1}}));
}

TEST_F(EditorTest, CancelResendsTheStoredPatchOnceAndPutsTheSaveStatusBack) {
    struct Case {
        bool edit;
        bool savedBefore;
        int reSends;
    };
    // With an edit, Cancel resends once whatever the save status was; without one it resends
    // nothing.
    for (const Case c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, true, 0}}) {
        owner.reSends = 0;
        // Set before Open, because this is the value Cancel has to bring back after the flip
        // below.
        owner.saveStatus = c.savedBefore;
        Open(PatchOf(FormatGT3));
        Drain();
        if (c.edit) emit editor->SubFxImage(1)->Clicked();
        owner.saveStatus = !c.savedBefore; // something else changed it meanwhile
        editor->Cancel_Click();
        EXPECT_EQ(owner.reSends, c.reSends);
        EXPECT_EQ(owner.saveStatus, c.savedBefore);
        EXPECT_TRUE(owner.writes.empty());
        // The edit, and the stored patch block by block to the edit buffer.
        const std::size_t blocks = MessageBlocks(FormatGT3).size();
        // An edited patch gives one message for the edit plus one per block of the stored patch.
        // The unedited case gives none at all.
        EXPECT_EQ(Drain().size(), (c.edit ? 1u : 0u) + (c.reSends ? blocks : 0u));
        EXPECT_FALSE(editor->isVisible());
    }
}

TEST_F(EditorTest, RestoreUndoesTheEditsOnTheUnitAndSendsNothingWithoutThem) {
    Open(PatchOf(FormatGT3));
    Drain();
    editor->Restore_Click();
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(owner.reSends, 0);

    emit editor->SubFxImage(1)->Clicked();
    // Confirms that the edit really moved to page 1, so that page 0 after Restore proves a change
    // back.
    EXPECT_EQ(editor->State().PageCode, 1);
    Drain();
    editor->Restore_Click();
    // Restore shares the single resend with Cancel, but the window stays open and the owner's
    // patch is not written.
    EXPECT_EQ(owner.reSends, 1);
    EXPECT_EQ(editor->State().WorkData[1], 0);
    // The page follows the restored type byte.
    EXPECT_EQ(editor->State().PageCode, 0);
    EXPECT_EQ(editor->SubFxChecks()->Selected(), 0);
    EXPECT_FALSE(Drain().empty());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(owner.writes.empty());
    editor->Cancel_Click();
}

TEST_F(EditorTest, ThePedalEditLampShowsWhenOpenedInPedalEditAndExitEndsPedalEdit) {
    in.devices = {{"unit"}};
    midi->Settings().MidiInPortID = 0;
    Open(PatchOf(FormatGT3));
    EXPECT_FALSE(editor->LED()->isVisible());
    // Pedal edit is switched on while the window is hidden, so the lamp has to pick the mode up
    // when the window is shown again.
    editor->hide();
    bool on = true;
    midi->SetGTEditMode(on, editor->State().WorkData, FormatGT3);
    // Asserted, since the lamp and Exit checks mean nothing if the mode was refused.
    ASSERT_TRUE(midi->GTEditMode());
    editor->show();
    EXPECT_TRUE(editor->LED()->isVisible());
    // Clears the messages from entering pedal edit, leaving those of Exit for the last check.
    Drain();
    editor->Save_Click();
    EXPECT_FALSE(midi->GTEditMode());
    EXPECT_FALSE(editor->LED()->isVisible());
    EXPECT_FALSE(Drain().empty()); // the pedal switches go back to the patch's
}

TEST_F(EditorTest, ALeftPressOnTheTitleOrNearAnEdgeMovesTheWindow) {
    int moves = 0;
    // Replaces the real window move with a counter, so the test needs no window system to carry
    // one out.
    editor->SetMoveStarter([&moves] { ++moves; });
    Open(PatchOf(FormatGT3));
    struct Case {
        QWidget* target;
        Qt::MouseButton button;
        QPoint twips; // inside target
        int moves;
    };
    // Points are in twips, 15 to a pixel. The window is 5025 / 15 = 335 pixels high, so 5025 - 10
    // falls on its last row, 334, and x 10 on column 0. The last row's x 100 is column 6, already
    // too far in to count as an edge.
    const Case cases[] = {
        {editor->FxSelLabel(0), Qt::LeftButton, {300, 100}, 1},
        {editor->FxSelLabel(0), Qt::RightButton, {300, 100}, 0},
        {editor->FxSelLabel(1), Qt::LeftButton, {100, 100}, 0},
        {editor.get(), Qt::LeftButton, {10, 2500}, 1},
        {editor.get(), Qt::LeftButton, {4000, 5025 - 10}, 1},
        {editor.get(), Qt::LeftButton, {100, 4000}, 0},
    };
    for (const Case& c : cases) {
        moves = 0;
        QTest::mousePress(c.target, c.button, Qt::NoModifier,
                          QPoint(c.twips.x() / 15, c.twips.y() / 15));
        // Releases the button so that the next case starts with none held.
        QTest::mouseRelease(c.target, c.button, Qt::NoModifier,
                            QPoint(c.twips.x() / 15, c.twips.y() / 15));
        EXPECT_EQ(moves, c.moves) << c.target->objectName().toStdString() << " " << c.twips.x();
    }
    editor->Cancel_Click();
}

// The window is 8655 by 5025 twips, or 577 by 335 pixels. At column 2 the mask includes the middle
// height, row 168, while the corners at both ends are cut away, which a plain rectangle would
// fail.
TEST_F(EditorTest, TheWindowIsShapedWithRoundEnds) {
    editor->ApplyShape();
    const QRegion mask = editor->mask();
    EXPECT_TRUE(mask.contains(QPoint(8655 / 30, 5025 / 30))); // the middle
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));                // outside the left end
    EXPECT_TRUE(mask.contains(QPoint(2, 2520 / 15)));         // the left end's middle
    EXPECT_FALSE(mask.contains(QPoint(8655 / 15 - 2, 2)));    // the top right corner
}

} // namespace
} // namespace rw::test
