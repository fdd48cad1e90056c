// The librarian window on the offscreen platform: documents opened through the one
// document-opening code path into the main window, real mouse and key events, and every message the
// selected patch sends arriving at a loopback MIDI port.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "WindowFixture.h"
#include "controls/WinColour.h"
#include "conversion/ConversionErrors.h"
#include "conversion/Conversions.h"
#include "librarian/DetailsPanel.h"
#include "librarian/GridGeometry.h"
#include "librarian/SideButton.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "librarian/ValueSign.h"
#include "midi/MidiTransport.h"
#include "patchdata/BlockTables.h"
#include "platform/MessageBox.h"
#include "platform/MidiLoopback.h"
#include "platform/RegistryStore.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"
#include "shell/MDI.h"
#include "shell/OpenDocument.h"
#include "shell/ScreenTwips.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"
#include "shell/WindowLimits.h"
#include "shell/WindowTile.h"

namespace rw {
namespace {

// Opens a set of each model, clicks its second patch and compares what reaches the loopback port.
// The address and the number of messages depend on the model, so each case names its own.
TEST_F(SyxFormTest, AClickSendsThePatchOfEachModelToTheEditBuffer) {
    struct Case {
        int model;
        uint32_t base;
        std::size_t messages;
    };
    for (const Case c :
         {Case{6, 0x0B000000, 23}, Case{3, 0x0C000000, 23}, Case{5, 0x0B000000, 6}}) {
        // The three filled cells get the indexes 1, 2 and 3 in this order, so the patch at (0, 1)
        // is OnePatch(2).
        SyxForm* form =
            Open(QString("set%1.syx").arg(c.model), SetOf(c.model, {{0, 0}, {0, 1}, {2, 3}}));
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(Sent().empty()) << "opening sends nothing";
        Click(form, 0, 1);
        // Sent hands over what has arrived since the last call, so the result is kept here for
        // both checks below.
        const auto sent = Sent();
        EXPECT_EQ(sent.size(), c.messages) << c.model;
        ExpectPatchAt(sent, *form->OnePatch(2), c.model, c.base);
        EXPECT_EQ(form->Set().CurrentPatch(), 2);
        EXPECT_EQ(
            form->Details()->OriPatchNum(),
            QString::fromStdString(form->OnePatch(2)->Number() + ": " + form->OnePatch(2)->Name()));
        EXPECT_EQ(form->Details()->ModelCaption(), QString("GT-%1").arg(c.model));
    }
}

TEST_F(SyxFormTest, ARepeatedClickSpaceAndEnterEachSendOnceMore) {
    SyxForm* form = Open("a.syx", SetOf(6, {{0, 0}, {0, 1}, {1, 2}}));
    form->setFocus();
    Click(form, 0, 0);
    ASSERT_EQ(Sent().size(), 23u);
    // Clicking the patch that is already selected must send it again in full, as must Space.
    // Neither moves the selection.
    Click(form, 0, 0);
    EXPECT_EQ(Sent().size(), 23u);
    QTest::keyClick(form, Qt::Key_Space);
    EXPECT_EQ(Sent().size(), 23u);
    // Return goes on to the next patch in the set and sends that one.
    QTest::keyClick(form, Qt::Key_Return);
    const auto next = Sent();
    EXPECT_EQ(form->Set().CurrentPatch(), 2);
    ExpectPatchAt(next, *form->OnePatch(2), 6, 0x0B000000);
    Click(form, 0, 2); // an empty cell: the factory copy, not sent
    EXPECT_TRUE(Sent().empty());
    // Three patches were opened, and the click on the empty cell stored a fourth, which also makes
    // the set one that needs saving.
    EXPECT_EQ(form->Set().Count(), 4);
    EXPECT_TRUE(form->SaveStatus());
    Click(form, 0, 1, Qt::RightButton); // the editor is not there yet: nothing
    // The second right click is on an empty cell, where a left click would have stored a patch.
    Click(form, 0, 3, Qt::RightButton);
    EXPECT_TRUE(Sent().empty());
}

// Space resends the selected patch, so with none selected it has nothing to send. The values in
// the details panel are empty while the block names remain.
TEST_F(SyxFormTest, SpaceWithoutASelectionClearsAndSendsNothing) {
    SyxForm* form = OpenFromMemory(SetOf(3, {{0, 0}}), false);
    form->setFocus();
    QTest::keyClick(form, Qt::Key_Space);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(form->Details()->DetailLine(0), "");
    EXPECT_EQ(form->Details()->BlockName(0), "SFX");
}

TEST_F(SyxFormTest, ComingBackFromAnotherWindowSendsTheCurrentPatchOnce) {
    SyxForm* first = Open("a.syx", SetOf(6, {{0, 0}, {0, 1}}));
    // A newly opened window is the active one, so its frame can be picked up right after opening.
    QMdiSubWindow* firstFrame = mdi->Area()->activeSubWindow();
    Click(first, 0, 1);
    // Takes the messages of the click away, so that what is read later belongs to the change of
    // window alone.
    Sent();
    SyxForm* second = Open("b.syx", SetOf(3, {{0, 0}}));
    QMdiSubWindow* secondFrame = mdi->Area()->activeSubWindow();
    ASSERT_NE(firstFrame, secondFrame);
    EXPECT_TRUE(Sent().empty()) << "a first activation sends nothing";
    // Coming back to the first window sends its selected patch without a click, so the device
    // again holds what the window shows.
    mdi->Area()->setActiveSubWindow(firstFrame);
    ExpectPatchAt(Sent(), *first->OnePatch(2), 6, 0x0B000000);
    mdi->Area()->setActiveSubWindow(secondFrame);
    EXPECT_TRUE(Sent().empty()) << "nothing is selected there";
    (void)second;
}

TEST_F(SyxFormTest, WithoutAnOutputPortNothingIsSent) {
    // Set before the window is opened, so no part of the test runs with a port.
    transport->Settings().MidiOutPortID = NoMidiPort;
    SyxForm* form = Open("a.syx", SetOf(5, {{0, 0}}));
    Click(form, 0, 0);
    EXPECT_TRUE(Sent().empty());
    // The click still selects the patch and fills the panel; only the sending is left out.
    EXPECT_FALSE(form->Details()->OriPatchNum().isEmpty());
}

// Covers three ways a set comes to be: new, taken from memory as a dump, and read from a file
// holding two models. The caption tells them apart.
TEST_F(SyxFormTest, CaptionsOfOpenedSets) {
    NewFileModel = 5;
    OpenDocument("", "", false, DocumentSyx, false);
    const QString key = Newest()->MyKey();
    EXPECT_EQ(Newest()->Caption(), "New GT-5 - " + key);
    // A new set has nothing to save yet, unlike the dump below, whose panel shows the save flag at
    // once.
    EXPECT_FALSE(Newest()->SaveStatus());

    SyxForm* dump = OpenFromMemory(SetOf(6, {{0, 0}, {0, 1}}), true);
    EXPECT_EQ(dump->Caption(), "Patch Set - from GT-6");
    EXPECT_TRUE(dump->Details()->SaveFlagShown());
    EXPECT_EQ(std::get<std::string>(dump->SysInfo(InfoCreatedBy)), Settings.UserName);
    // The shared buffer must be free again once the set has been taken from it, so that the next
    // user can have it.
    EXPECT_EQ(BufferState, BufferIdle);

    SyxForm* mixed = Open("mixed.syx", Join({test::ZeroPatch(5, 0, 0), test::ZeroPatch(3, 1, 0)}));
    EXPECT_EQ(mixed->Caption(), "Patch Set - mixed.syx");
    mixed->PatchNumber(2);
    // The two patches are of different models, so selecting the second one brings another model
    // into the same panel.
    Click(mixed, 1, 0);
    EXPECT_TRUE(mixed->Details()->isVisible());
}

// Reads the pixel at the centre of two cells from a picture of the window. The names are blank so
// that the box colour is what lies there.
TEST_F(SyxFormTest, TheSelectedCellIsDrawnInTheCurrentColour) {
    SyxForm* form = Open("a.syx", Join({BlankNamed(6, 0, 0), BlankNamed(6, 0, 1)}));
    Click(form, 0, 1);
    const QImage image = form->grab().toImage();
    const QPoint inside = form->CellCentre(0, 1);
    const QPoint other = form->CellCentre(0, 0);
    EXPECT_EQ(image.pixelColor(inside), FromWinColour(int32_t(Settings.Colours.CurrentBoxColour)));
    EXPECT_EQ(image.pixelColor(other), FromWinColour(int32_t(Settings.Colours.StoredBoxColour)));
    // Colours are stored in the Windows order, with red in the lowest byte, so 0x0000FF must come
    // out as (255, 0, 0).
    Settings.Colours.CurrentBoxColour = 0x0000FF; // red, read at the next drawing
    form->repaint();
    EXPECT_EQ(form->grab().toImage().pixelColor(inside), QColor(255, 0, 0));
}

TEST_F(SyxFormTest, TheCloseQuestionFollowsTheAnswerAndItsOwnSave) {
    // A set taken from memory has no saved file behind it, so it needs saving from the start and
    // closing it raises the question.
    SyxForm* form = OpenFromMemory(SetOf(3, {{0, 0}}), false);
    QMdiSubWindow* frame = mdi->Area()->activeSubWindow();
    ASSERT_TRUE(form->SaveStatus());

    // The answers the message boxes will give, in order, so that no box waits for a person.
    answers = {MsgAnswer::Cancel};
    EXPECT_FALSE(frame->close());
    // The flag stays set after a refused close, which is why it is put back to false before the
    // next attempt. Otherwise the second check would pass on the first one's result.
    EXPECT_TRUE(CloseCancelled);
    EXPECT_EQ(boxes.back().text, "Save " + form->Caption());
    EXPECT_EQ(boxes.back().helpTopic, 2001);

    // Yes, then Cancel in the save dialog: the window stays.
    CloseCancelled = false;
    answers = {MsgAnswer::Yes};
    // The close call blocks inside the modal save dialog. A timer of 0 is queued beforehand and
    // fires once that dialog runs its own event loop, which is the moment it can be dismissed.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(CloseCancelled);

    // Yes and a good save: the window closes though an earlier save failed.
    const QString path = dir.filePath("kept.syx");
    answers = {MsgAnswer::Yes};
    QTimer::singleShot(0, [path] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            d->selectFile(path);
            // The accept of QFileDialog is protected, so it is called through QDialog, where it is
            // public.
            static_cast<QDialog*>(d)->accept();
        }
    });
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(QFile::exists(path));
    QApplication::processEvents();
    // The form leaves the list of open sets only after the pending events have run, so the count
    // is read after them.
    EXPECT_EQ(SyxForms.Count(), 0);

    SyxForm* other = OpenFromMemory(SetOf(3, {{0, 0}}), false);
    // Answering No closes the window without a save dialog, so no timer is needed to dismiss one.
    answers = {MsgAnswer::No};
    EXPECT_TRUE(mdi->Area()->activeSubWindow()->close());
    (void)other;
}

// Converts a set with its second patch selected. The selection keeps its index, and the window
// brings the port, the panel and the scroll range in line with the new model.
TEST_F(SyxFormTest, AConvertedSetReportsAndKeepsItsSelection) {
    SyxForm* form = Open("a.syx", Join({test::ZeroPatch(3, 0, 0), test::ZeroPatch(3, 1, 1)}));
    Click(form, 1, 1);
    // Clears the messages of the click, so the patch checked after the conversion is the converted
    // one, sent without another click.
    Sent();
    form->ConvertTo(5);
    EXPECT_EQ(boxes.back().text,
              "Format conversion complete\r\nThere were no conversion problems.");
    EXPECT_EQ(boxes.back().helpTopic, 2018);
    // The caption keeps the file's name, though the set now differs from the file and needs
    // saving.
    EXPECT_EQ(form->Caption(), "Patch Set - a.syx");
    EXPECT_TRUE(form->SaveStatus());
    ExpectPatchAt(Sent(), *form->OnePatch(2), 5, 0x0B000000);
    EXPECT_EQ(form->Details()->ModelCaption(), "GT-5");
    // The scroll range is worked out again for the new layout, whose last row is 20. For GT-3 it
    // was 35, which with 10 as the last visible row gives a range of 25.
    EXPECT_EQ(form->VScroll1()->maximum(), 20 - form->LastVisibleRow());
}

TEST_F(SyxFormTest, PageKeysAndTheWheelScrollWithinTheRange) {
    SyxForm* form = Open("a.syx", SetOf(3, {{0, 0}}));
    form->setFocus();
    QScrollBar* bar = form->VScroll1();
    ASSERT_EQ(form->LastVisibleRow(), 10);
    ASSERT_EQ(bar->maximum(), 25);
    // At the top already, so the key must not push the value below 0.
    QTest::keyClick(form, Qt::Key_PageUp);
    EXPECT_EQ(bar->value(), 0);
    // Five pages are more than the range holds, so the last presses test the stop at 25.
    for (int k = 0; k < 5; ++k) QTest::keyClick(form, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), 25);
    // One wheel notch is 120 units, and positive values turn away from the user, so 240 takes the
    // bar from 25 to 23.
    QWheelEvent away(QPointF(10, 10), form->mapToGlobal(QPointF(10, 10)), {}, {0, 240},
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form, &away);
    EXPECT_EQ(bar->value(), 23) << "two notches away from the user show earlier rows";
    // Scrolled to the end the last screen row is the temporary row, with one cell.
    bar->setValue(25);
    // Column 1 has no cell in the temporary row, and column 0 has an empty one. Elsewhere a click
    // on an empty cell stores a patch, but here the count must stay at 1.
    Click(form, 10, 1);
    Click(form, 10, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(form->Set().Count(), 1) << "no factory copy into the temporary row";
}

TEST_F(SyxFormTest, TheScrollBarRunsBesideEveryRowShownAtEveryHeight) {
    for (const int model : {3, 5, 6}) {
        SyxForm* form = Open(QString("h%1.syx").arg(model), SetOf(model, {{0, 0}}));
        QWidget* frame = form->parentWidget();
        for (const int grow : {0, 100, 345}) {
            // The height grows from the smallest the frame allows, so a different row can be the
            // last one shown each time.
            frame->resize(frame->width(), frame->minimumHeight() + grow);
            const QRect bar = form->VScroll1()->geometry();
            const int last = form->LastVisibleRow();
            // Cell boxes are laid out in twips and the bar's geometry is in pixels, so the box is
            // converted before the two are compared.
            const TwipsBox cell = CellBox(form->Set().Layout(), last, 0);
            const QRect lastRow = TwipsRect(cell.left, cell.top, cell.width, cell.height);
            EXPECT_GE(bar.bottom(), lastRow.bottom()) << model << " +" << grow << ": row " << last;
            // Rows are 345 twips apart, 23 pixels at 15 twips to the pixel. The bar must reach the
            // bottom of the last row shown but stop before the place where the next row would
            // begin.
            EXPECT_LT(bar.bottom(), lastRow.top() + TwipsToPixelsY(345)) << model << " +" << grow;
        }
    }
}

TEST_F(SyxFormTest, TheWheelMovesOneRowANotchAnywhereInTheWindow) {
    SyxForm* form = Open("a.syx", SetOf(3, {{0, 0}}));
    QScrollBar* bar = form->VScroll1();
    ASSERT_EQ(bar->maximum(), 25);
    struct Turn {
        const char* name;
        int first;
        // Each value goes out as a wheel event of its own, so several small ones can stand for a
        // touchpad.
        std::vector<int> deltas;
        Qt::KeyboardModifiers modifiers;
        QWidget* over;
        int row;
    };
    // Eight steps of 15 add up to 120, one notch, so small turns have to be collected until they
    // make a row. The scroll bar cases matter because a plain QScrollBar moves several rows a
    // notch, and a page with Ctrl or Shift.
    const Turn turns[] = {
        {"a notch away at the first row keeps it", 0, {120}, {}, form, 0},
        {"a fast turn towards the user moves two rows", 0, {-240}, {}, form, 2},
        {"eight touchpad steps make one row", 5, std::vector<int>(8, 15), {}, form, 4},
        {"Ctrl changes nothing", 5, {-120}, Qt::ControlModifier, form, 6},
        {"Shift over the scroll bar is one row too", 5, {-120}, Qt::ShiftModifier, bar, 6},
        {"a notch over the scroll bar is one row", 5, {120}, {}, bar, 4},
        {"over the details panel", 5, {-120}, {}, form->Details(), 6},
        {"at the last row a notch towards the user changes nothing", 25, {-120}, {}, form, 25},
    };
    for (const Turn& t : turns) {
        // Sets the starting row for each turn. The deltas of each case add up to whole notches, so
        // no part of a turn is left over for the next case.
        bar->setValue(t.first);
        for (int d : t.deltas) {
            QWheelEvent wheel(QPointF(5, 5), t.over->mapToGlobal(QPointF(5, 5)), {}, {0, d},
                              Qt::NoButton, t.modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(t.over, &wheel);
        }
        EXPECT_EQ(bar->value(), t.row) << t.name;
    }
}

// The rows shown, the scroll range and the scroll bar follow every height the window is
// given, growing and shrinking, the first resize or any later one.
TEST_F(SyxFormTest, TheGridRowsAndTheScrollBarFollowEveryResize) {
    SyxForm* form = Open("a.syx", SetOf(6, {{0, 0}}));
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(frame);
    QScrollBar* bar = form->VScroll1();
    // The title bar and borders, added back below because the height is worked out for the form
    // while the frame is what gets resized.
    const int frameExtra = frame->height() - form->height();
    // The order both grows and shrinks the window and comes to 11 and 36 twice, from different
    // heights, so a layout that works only for the first resize fails.
    for (const int rows : {11, 20, 36, 25, 11, 36}) {
        // Tall enough for so many rows of cells: the grid's own top and bottom, and the rows.
        const int twips = 1170 + (rows - 1) * 345 + 344;
        // For 11 rows the sum is 1170 + 10 * 345 + 344 = 4964 twips, which is turned into pixels
        // before the frame's own part is added.
        frame->resize(frame->width(), TwipsToPixelsY(twips) + frameExtra);
        QApplication::processEvents();
        // The last row of this layout is 35. The expected row is computed from the height the form
        // really got, as limits or rounding may have changed what was asked for.
        EXPECT_EQ(form->LastVisibleRow(), LastVisibleRowFor(form->height() * TwipsPerPixelY(), 35))
            << rows;
        // With all 36 rows in view the last visible row is 35 and the range becomes 0, which is
        // also when the bar must be disabled.
        EXPECT_EQ(bar->maximum(), 35 - form->LastVisibleRow()) << rows;
        // The bar runs down beside every row shown, and with every row shown it has
        // nothing to scroll.
        const int lastCellTop =
            form->CellCentre(form->LastVisibleRow(), 0).y() - TwipsToPixelsY(105);
        EXPECT_GE(bar->geometry().bottom(), lastCellTop) << rows;
        EXPECT_LE(bar->geometry().bottom(), form->height()) << rows;
        EXPECT_EQ(bar->isEnabled(), bar->maximum() > 0) << rows;
    }
}

// A window opens at its content's size; it is never wider than its content nor taller
// than its grid needs, and smaller it scrolls (WorkAreaTest).
TEST_F(SyxFormTest, TheFrameIsNeverWiderThanItsContentNorTallerThanItsGrid) {
    SyxForm* form = Open("a.syx", SetOf(3, {{0, 0}}));
    auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(form->size(), form->sizeHint()) << "opened at its content's size";
    const int width = form->width();
    // The limits are those of the content and not of the frame, so they are compared with the
    // form's size.
    const WindowLimits held = HeldWindowLimits(*frame);
    EXPECT_EQ(held.maximum.width(), width);
    EXPECT_LT(held.minimum.width(), width);
    // Asks for more than both limits at once, so width and height must each be held at their
    // maximum.
    frame->resize(frame->width() + 300, 5000);
    EXPECT_EQ(form->size(), QSize(width, held.maximum.height())) << "wider and past the grid";
    // What the frame has beyond the form must be just its margins. Any more would be an empty band
    // beside the grid.
    EXPECT_EQ(frame->width() - form->width(),
              frame->contentsMargins().left() + frame->contentsMargins().right())
        << "no empty band beside the grid";
    frame->resize(10, 10);
    EXPECT_EQ(form->size(), held.minimum) << "narrower and below the design height";

    SyxForm* other = Open("b.syx", SetOf(6, {{0, 0}}));
    // Tiling resizes the frames by another path than a plain resize, and the same limits must hold
    // there.
    TileHorizontally(*mdi->Area());
    for (SyxForm* f : {form, other}) {
        auto* tiled = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        EXPECT_EQ(f->width(), HeldWindowLimits(*tiled).maximum.width())
            << "tiled where the workspace holds it whole";
        EXPECT_EQ(tiled->width() - f->width(),
                  tiled->contentsMargins().left() + tiled->contentsMargins().right());
    }
}

TEST_F(SyxFormTest, TheDetailsButtonFollowsTheCurrentPatch) {
    SyxForm* form = Open("a.syx", Join({test::ZeroPatch(6, 0, 0), test::ZeroPatch(3, 0, 1)}));
    // Two flags at once, together 0x21, which is the value the expected error text is looked up
    // with below.
    form->OnePatch(2)->ErrorFlags(0x20 | 0x1);
    Click(form, 0, 1);
    // The search also finds the buttons inside the details panel. The one wanted is the button
    // whose direct parent is the form.
    QList<SideButton*> buttons = form->findChildren<SideButton*>();
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [form](SideButton* b) { return b->parentWidget() == form; });
    ASSERT_NE(it, buttons.end());
    SideButton* details = *it;
    EXPECT_TRUE(details->isVisible());
    QTest::mouseClick(details, Qt::LeftButton);
    // The last box is read next, and back on an empty list is undefined, so the test must stop
    // here if no box came up.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text.toStdString(), ConversionErrorText(0x21));
    EXPECT_EQ(boxes.back().helpTopic, 2003);
    // A press, a move off and a release there runs nothing.
    const std::size_t shown = boxes.size();
    QTest::mousePress(details, Qt::LeftButton);
    // A move event names no button as its cause but still lists the left one as held down. The
    // negative position lies outside the button, which must then no longer look pressed.
    QMouseEvent off(QEvent::MouseMove, QPointF(-5, -5), details->mapToGlobal(QPointF(-5, -5)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(details, &off);
    EXPECT_FALSE(details->IsPressed());
    QTest::mouseRelease(details, Qt::LeftButton, {}, QPoint(-5, -5));
    // The release came outside the button, so no further box may have opened.
    EXPECT_EQ(boxes.size(), shown);

    Click(form, 0, 0); // a patch in its own model
    EXPECT_FALSE(details->isVisible());
}

// Converts a set back and forth with an error flagged each time. The reports must open as text
// windows even while a dump occupies the shared buffer, and no message box may appear.
TEST_F(SyxFormTest, AReportOpensInATextWindowAlsoWhileTheBufferIsBusy) {
    SyxForm* form = Open("a.syx", Join({test::ZeroPatch(6, 0, 0), test::ZeroPatch(6, 1, 1)}));
    form->OnePatch(2)->ErrorFlags(0x20);
    BufferState = BufferMidiIn; // a bulk dump coming in
    form->ConvertTo(3);
    BufferState = BufferIdle;
    // Flags the error afresh, so that the second conversion has something to report as well.
    form->OnePatch(2)->ErrorFlags(0x20);
    form->ConvertTo(6);
    QStringList titles;
    for (QMdiSubWindow* w : mdi->Area()->subWindowList()) titles << w->windowTitle();
    // Each report is named by its conversion, so the Window menu tells them apart.
    EXPECT_EQ(titles.filter("conversion errors"),
              QStringList({"TextFile - Patch Set - a.syx GT-6 to GT-3 conversion errors",
                           "TextFile - Patch Set - a.syx GT-3 to GT-6 conversion errors"}))
        << titles.join("|").toStdString();
    EXPECT_TRUE(boxes.empty());
}

// Notices and button share a place in the window, so the test clicks along the button's whole
// width, from its first pixels to its last, and expects one box for each click.
TEST_F(SyxFormTest, TheDetailsButtonTakesEveryClickOnItAlsoWhereTheNoticesLie) {
    SyxForm* form = Open("a.syx", Join({test::ZeroPatch(6, 0, 0), test::ZeroPatch(3, 0, 1)}));
    form->OnePatch(2)->ErrorFlags(0x20);
    Click(form, 0, 1);
    SideButton* details = nullptr;
    for (SideButton* b : form->findChildren<SideButton*>())
        if (b->parentWidget() == form) details = b;
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isVisible());
    for (int x : {1, 15, 29, 40, details->width() - 2}) {
        const QPoint local(x, details->height() / 2);
        // Gives the topmost visible child at this point, so a notice lying over the button would
        // be returned instead of it.
        EXPECT_EQ(form->childAt(details->mapTo(form, local)), details) << x;
        // A real click on the main window's surface reaches the button.
        const std::size_t shown = boxes.size();
        // Clicking the button widget directly would bypass the question of what lies on top.
        // Through the native window, Qt has to find the widget under the pointer itself.
        QTest::mouseClick(mdi->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          details->mapTo(mdi.get(), local));
        EXPECT_EQ(boxes.size(), shown + 1) << x;
    }
}

TEST_F(SyxFormTest, OneWheelNotchIsOneRowEverywhereInTheWindow) {
    SyxForm* form = Open("a.syx", SetOf(3, {{0, 0}}));
    QScrollBar* bar = form->VScroll1();
    // From the grid down to a button inside the panel, so that an event arriving at an inner
    // widget must also find its way to the scroll bar.
    QList<QWidget*> places = {form, bar, form->Details(), form->Details()->ButtonAt(0)};
    for (QWidget* w : places) {
        // Starts in the middle of the range, away from both ends, so that a step of the wrong size
        // would show.
        bar->setValue(10);
        QWheelEvent towards(QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), {}, {0, -120},
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &towards);
        EXPECT_EQ(bar->value(), 11) << w->metaObject()->className();
    }
}

TEST_F(SyxFormTest, DetailTextsAndButtonCaptionsFitTheirBoxes) {
    SyxForm* form = Open("a.syx", SetOf(3, {{0, 0}}));
    PatchDetails d;
    // Fills the panel with long texts directly, without a patch, since only the room they take
    // matters here.
    d.lines = {
        "Ring Modulator", "Anti-Feedback", "7-String Wah", "Acoustic Sim", "Match Drive", "On",
        "Ring Modulator", "Off",           "On",           "Natural OD"};
    d.userScale1 = 0;
    d.userPhrase = 0;
    form->Details()->ShowDetails("1-1: A", d);
    for (int k = 0; k < DetailLines; ++k) {
        const QString text = form->Details()->DetailLine(k);
        // Labels are found by their text, so one that occurs twice, such as On, is measured in
        // each label showing it. The wider labels are left out.
        for (QLabel* l : form->Details()->findChildren<QLabel*>())
            if (l->text() == text && l->width() < 100) {
                EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(text), l->width() - 2)
                    << text.toStdString();
            }
    }
    QList<SideButton*> buttons = form->findChildren<SideButton*>();
    ASSERT_EQ(buttons.size(), 5);
    for (SideButton* b : buttons)
        EXPECT_LE(QFontMetrics(b->CaptionFont()).horizontalAdvance(b->Caption()), b->width() - 2)
            << b->Caption().toStdString();
}

TEST_F(SyxFormTest, AConvertedWindowThatGrowsStaysWholeInsideTheWorkspace) {
    for (const auto& [from, to] : {std::pair{3, 6}, {3, 5}, {5, 6}}) {
        SyxForm* form = Open("s.syx", SetOf(from, {{0, 0}}));
        QApplication::processEvents();
        auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(frame);
        // Frames are placed in the coordinates of the viewport, so its size gives the area they
        // must stay within.
        const QRect workspace(QPoint(0, 0), mdi->Area()->viewport()->size());
        // Puts the frame flush into the lower right corner, where any growth would leave the
        // workspace. The corner of a QRect is its last pixel, hence the added 1: with a width of
        // 800 and a frame of 300 the left edge is 799 - 300 + 1 = 500.
        frame->move(workspace.bottomRight() - QPoint(frame->width(), frame->height()) +
                    QPoint(1, 1));
        ASSERT_TRUE(workspace.contains(frame->geometry()));
        const int width = frame->width();
        form->ConvertTo(int16_t(to));
        QApplication::processEvents();
        // Without growth the check below would prove nothing, as the frame was already inside.
        EXPECT_GT(frame->width(), width) << from << " to " << to << ": it grew";
        EXPECT_TRUE(workspace.contains(frame->geometry())) << from << " to " << to;
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

TEST_F(SyxFormTest, ConvertingTheSetTakesTheSignOfTheConvertedPatch) {
    // Patches whose preamp type counts the other way once converted.
    // (A GT-6 patch with the speaker simulator on and the preamp off arrives on the
    // GT-3 with its speaker-only type, whatever its preamp type was.)
    struct Case {
        int from, to, position, type, extra;
    };
    std::vector<Case> flipping;
    // Each entry gives the two models, the byte holding the preamp type in the source format and
    // the number of types to try. The converters themselves are run to find the cases, so no list
    // of them has to be kept in step.
    for (const auto& [from, to, position, types] : {std::tuple{6, 3, 68, 33},
                                                    {3, 6, 55, 14},
                                                    {5, 6, 59, 16},
                                                    {6, 5, 68, 33},
                                                    {3, 5, 55, 14},
                                                    {5, 3, 59, 16}})
        for (int type = 0; type < types; ++type)
            for (int extra : {-1, 77}) {
                cPatch p;
                p.PatchFormat(int16_t(from));
                p.Data(position, uint8_t(type));
                // A value of -1 means that no further byte is set; 77 also sets that byte to 1.
                if (extra >= 0) p.Data(extra, 1);
                // Taken before the conversion, because the converter changes the patch in place.
                const int16_t before = ValueSignOf(&p);
                ConverterFor(from, to)(p);
                if (ValueSignOf(&p) != before)
                    flipping.push_back({from, to, position, type, extra});
            }
    // The first and last entries are used next, and taking them from an empty list is undefined.
    ASSERT_FALSE(flipping.empty());
    for (const Case& c : {flipping.front(), flipping.back()}) {
        // Builds the patch again in its source form, since the one used in the search has already
        // been converted.
        cPatch p;
        p.Data(c.position, uint8_t(c.type));
        if (c.extra >= 0) p.Data(c.extra, 1);
        SyxForm* form = Open("s.syx", test::PatchStream(p, c.from));
        Click(form, 0, 0);
        // The sign is a single value outside the form, so the window is activated before the
        // starting value is read.
        form->Activate();
        const int16_t before = ValueSign;
        form->ConvertTo(int16_t(c.to));
        EXPECT_EQ(ValueSign, ValueSignOf(form->Set().Current())) << c.from << c.to << c.type;
        // Confirms that the sign really turned over in the window and did not just happen to
        // match, which is why only flipping cases are used.
        EXPECT_NE(ValueSign, before) << c.from << c.to << c.type;
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace rw
