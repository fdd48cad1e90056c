// Drag and drop between librarian windows, driven as DragFixture.h says: what copy,
// move, swap and the bin leave in both windows, the selection, the hint and the strips.

#include <QDragEnterEvent>
#include <QMimeData>

#include <map>

#include "DragFixture.h"
#include "librarian/DragDrop.h"
#include "librarian/DropArea.h"
#include "patchdata/SyxReader.h"

namespace rw {
namespace {

using test::Named;

// Runs every drag from cell (0, 0) of a fresh GT-3 window holding A and B, with a fresh GT-6
// window holding X beside it. Each case therefore starts from counts of 2 and 1, and no case sees
// what an earlier one left.
TEST_F(SyxFormDragTest, CopyMoveSwapAndTheBinWithinAndBetweenWindowsOfTwoModels) {
    struct Case {
        const char* what;
        Qt::KeyboardModifiers mods;
        bool otherWindow; // the GT-6 window, else the GT-3 window itself
        int row, col;     // target cell (screen row = row); -1: the target's bin
        // A swap is reported as a link action. A drop on the bin is reported as a move whichever
        // keys are held, which the Ctrl bin case pins down.
        Qt::DropAction action;
        // First name byte in the two cells, with 0 for a cell left empty. The bin cases never read
        // targetAfter, since the bin has no cell to look at.
        uint8_t targetAfter, sourceAfter;
        // When the drop stays within the source window both counts describe the same set, so they
        // must be equal. Copy within gives 3 and 3, because A now sits in two of its cells.
        int sourceCount, targetCount;
    };
    const Qt::KeyboardModifiers swap = Qt::ShiftModifier | Qt::ControlModifier;
    // Across windows a copy turns counts 2 and 1 into 2 and 2, and a move turns them into 1 and 2.
    // A swap leaves them alone because it lands on X at (0, 0), while copy and move across aim at
    // the empty cell (1, 2).
    const Case cases[] = {
        {"copy across", Qt::ControlModifier, true, 1, 2, Qt::CopyAction, 'A', 'A', 2, 2},
        {"move across", Qt::ShiftModifier, true, 1, 2, Qt::MoveAction, 'A', 0, 1, 2},
        {"swap across", swap, true, 0, 0, Qt::LinkAction, 'A', 'X', 2, 1},
        {"copy within", Qt::ControlModifier, false, 2, 3, Qt::CopyAction, 'A', 'A', 3, 3},
        {"move within", Qt::ShiftModifier, false, 2, 3, Qt::MoveAction, 'A', 0, 2, 2},
        {"swap within", swap, false, 0, 1, Qt::LinkAction, 'A', 'B', 2, 2},
        {"bin across", Qt::ControlModifier, true, -1, 0, Qt::MoveAction, 0, 0, 1, 1},
        {"bin within", Qt::ShiftModifier, false, -1, 0, Qt::MoveAction, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SyxForm* gt3 = Open("a.syx", Join({Named(3, 0, 0, 'A'), Named(3, 0, 1, 'B')}));
        SyxForm* gt6 = Open("b.syx", Join({Named(6, 0, 0, 'X')}));
        SyxForm* target = c.otherWindow ? gt6 : gt3;
        // Selects the patch about to be dragged, which the selection checks further down rely on.
        Click(gt3, 0, 0);
        Sent();
        const bool bin = c.row < 0;
        QWidget* widget = bin ? static_cast<QWidget*>(target->Details()->Bin()) : target;
        // The windows have just been opened and stand unscrolled, so a row on the screen is also
        // the row in the set and one pair of numbers serves both aiming and checking.
        const QPoint point = bin ? widget->rect().center() : target->CellCentre(c.row, c.col);
        Drag(gt3, 0, 0, widget, point, c.mods);
        EXPECT_EQ(dropAction, c.action) << c.what;
        EXPECT_EQ(gt3->Set().Count(), c.sourceCount) << c.what;
        EXPECT_EQ(target->Set().Count(), c.targetCount) << c.what;
        EXPECT_EQ(NameByte(gt3, 0, 0), c.sourceAfter) << c.what;
        EXPECT_EQ(mdi->PanelText(MDI::PanelDrag), "") << c.what;
        if (!bin) {
            EXPECT_EQ(NameByte(target, c.row, c.col), c.targetAfter) << c.what;
            EXPECT_TRUE(target->Set().SlotModified(c.row, c.col)) << c.what;
            EXPECT_TRUE(target->SaveStatus()) << c.what;
        }
        // A patch crossing from the GT-3 window is converted on arrival. It takes the format of
        // the set it lands in but still remembers the model it came from, and the click selects it
        // before the notice is looked for.
        if (c.otherWindow && !bin) {
            const cPatch& arrived = *target->OnePatch(target->Set().SlotIndex(c.row, c.col));
            EXPECT_EQ(arrived.OriginalPatchFormat(), 3) << c.what;
            EXPECT_EQ(arrived.PatchFormat(), 6) << c.what;
            Click(target, c.row, c.col);
            EXPECT_TRUE(NoticeShown(target, 3)) << c.what;
        }
        // The selected patch moved out of the window takes the selection with it.
        if (c.action == Qt::MoveAction && (c.otherWindow || bin)) {
            // Patch indexes count from 1, so 0 means that nothing is selected. A move within the
            // window is left out of this check because the patch is still in the set.
            EXPECT_EQ(gt3->Set().CurrentPatch(), 0) << c.what;
            EXPECT_EQ(gt3->Details()->OriPatchNum(), "") << c.what;
        }
        // A source of -1 means that no drag is under way, so the window is ready for the next
        // press.
        EXPECT_EQ(gt3->Drag().Source(), -1) << c.what;
        mdi->Area()->closeAllSubWindows();
        // Lets the closed windows finish going away before the next case opens files under the
        // same names.
        QApplication::processEvents();
    }
}

// Always drags A from (0, 0) while varying which patch is selected: A itself, B as a bystander, or
// C, whose cell some cases drop onto. Both windows hold GT-6 patches, so no conversion takes part.
TEST_F(SyxFormDragTest, TheSelectionSurvivesEveryDragThatLeavesTheSelectedPatchInTheSet) {
    struct Case {
        const char* what;
        int selectCol; // the patch selected in row 0 before the drag
        Qt::KeyboardModifiers mods;
        bool otherWindow;   // dropped on the other window, else on the source itself
        int row, col;       // target cell; -1: the bin
        // With 0 here the expected cell is (-1, -1), and the check takes the branch for an empty
        // selection.
        uint8_t selected;   // the name of the patch selected after, 0 for none
        int selRow, selCol; // its cell
    };
    const Qt::KeyboardModifiers swap = Qt::ShiftModifier | Qt::ControlModifier;
    // The selection follows a patch that moves: with A selected, dropping it on (3, 0) selects (3,
    // 0). It stays with the cell when another patch lands there: with C selected at (0, 2),
    // dropping A on it leaves (0, 2) selected, now holding A.
    const Case cases[] = {
        {"another patch moved within", 1, Qt::ShiftModifier, false, 3, 0, 'B', 0, 1},
        {"the selected patch moved within", 0, Qt::ShiftModifier, false, 3, 0, 'A', 3, 0},
        {"moved onto the selected patch", 2, Qt::ShiftModifier, false, 0, 2, 'A', 0, 2},
        {"another patch on the other window's bin", 1, Qt::ShiftModifier, true, -1, 0, 'B', 0, 1},
        {"another patch on the window's own bin", 2, Qt::ShiftModifier, false, -1, 0, 'C', 0, 2},
        {"another patch moved out", 1, Qt::ShiftModifier, true, 2, 2, 'B', 0, 1},
        {"another patch copied", 1, Qt::ControlModifier, false, 3, 0, 'B', 0, 1},
        {"another patch swapped", 1, swap, false, 0, 2, 'B', 0, 1},
        {"the selected patch moved out", 0, Qt::ShiftModifier, true, 2, 2, 0, -1, -1},
        {"the selected patch on the bin", 0, Qt::ShiftModifier, true, -1, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SyxForm* a =
            Open("a.syx", Join({Named(6, 0, 0, 'A'), Named(6, 0, 1, 'B'), Named(6, 0, 2, 'C')}));
        SyxForm* b = Open("b.syx", Join({Named(6, 0, 0, 'X')}));
        SyxForm* target = c.otherWindow ? b : a;
        Click(a, 0, c.selectCol);
        QWidget* widget = c.row < 0 ? static_cast<QWidget*>(target->Details()->Bin()) : target;
        const QPoint point = c.row < 0 ? widget->rect().center() : target->CellCentre(c.row, c.col);
        Drag(a, 0, 0, widget, point, c.mods);
        // A refused drag would leave the selection untouched and let most cases pass without
        // testing anything, so the drop must have been taken first.
        ASSERT_NE(dropAction, Qt::IgnoreAction) << c.what;
        const PatchSet& set = a->Set();
        EXPECT_EQ(set.SelRow(), c.selRow) << c.what;
        EXPECT_EQ(set.SelCol(), c.selCol) << c.what;
        if (c.selected) {
            // The lines below dereference the current patch, so the test has to stop here when
            // there is none.
            ASSERT_NE(set.Current(), nullptr) << c.what;
            EXPECT_EQ(NameByte(a, c.selRow, c.selCol), c.selected) << c.what;
            // The selection is held both as a cell and as an index into the set. A drag can add or
            // remove patches, and the two must still point at the same one afterwards.
            EXPECT_EQ(set.CurrentPatch(), set.SlotIndex(c.selRow, c.selCol)) << c.what;
            EXPECT_EQ(
                a->Details()->OriPatchNum(),
                QString::fromStdString(set.Current()->Number() + ": " + set.Current()->Name()))
                << c.what;
            // Space plays the patch still selected.
            Sent();
            // The messages waiting from the click and the drag were taken just before, so what
            // arrives next can come only from this key.
            QTest::keyClick(a, Qt::Key_Space);
            ExpectPatchAt(Sent(), *set.Current(), FormatGT6, 0x0B000000);
        } else {
            EXPECT_EQ(set.Current(), nullptr) << c.what;
            EXPECT_EQ(a->Details()->OriPatchNum(), "") << c.what;
        }
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Starts each drag with Ctrl held, so the hint reads as a copy, and then ends it in a different
// way. The two windows stay open through all cases, as only the hint is checked.
TEST_F(SyxFormDragTest, TheDragHintGoesWhenTheDragEndsHoweverItEnds) {
    SyxForm* a = Open("a.syx", Join({Named(6, 0, 0, 'A')}));
    SyxForm* b = Open("b.syx", Join({Named(6, 0, 0, 'X')}));
    struct Case {
        const char* what;
        QWidget* target; // none: the drag is given up (Escape) before any window sees it
        QPoint at;
        // The keys held at the moment of the drop, which may differ from the Ctrl held on the way.
        // With none held the drop itself is ignored, yet the hint must still go.
        Qt::KeyboardModifiers dropped;
    };
    const Case cases[] = {
        {"dropped on a cell", b, b->CellCentre(1, 1), Qt::ControlModifier},
        {"keys let go before the drop", b, b->CellCentre(1, 2), Qt::NoModifier},
        {"refused by a strip", b->ScrollUpDown(0), QPoint(40, 5), Qt::ControlModifier},
        {"given up", nullptr, {}, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        // The hint is gone once Drag returns, so it has to be read from inside the drag. The
        // callback refers to this variable and is replaced on each pass; if it never ran, the flag
        // would stay false and the case would fail.
        bool hinted = false;
        onTheWay = [&](const QMimeData*) {
            hinted = mdi->PanelText(MDI::PanelDrag) == "Copy patch";
        };
        Drag(a, 0, 0, c.target, c.at, Qt::ControlModifier, c.dropped);
        // This also holds for the drag that is given up before a window sees it, so the hint
        // cannot depend on a target having been entered.
        EXPECT_TRUE(hinted) << c.what << ": the hint shows while the drag runs";
        EXPECT_EQ(mdi->PanelText(MDI::PanelDrag), "") << c.what;
    }
}

// Separates the cell under the press from the cell under the first motion. A is pressed and C lies
// where the motion lands, so code that looked up the patch at the motion would carry C.
TEST_F(SyxFormDragTest, TheDragCarriesThePressedPatchWhereverTheFirstMotionLands) {
    // A quick hand: the first motion the platform reports is two rows below the press.
    struct Case {
        const char* what;
        // Keys at the press and keys during the drag. The last case has none at the press, so the
        // action must come from the later ones.
        Qt::KeyboardModifiers pressed, held;
        Qt::DropAction action;
        uint8_t sourceAfter;
    };
    const Case cases[] = {
        {"Ctrl held from the press", Qt::ControlModifier, Qt::ControlModifier, Qt::CopyAction, 'A'},
        {"Shift held from the press", Qt::ShiftModifier, Qt::ShiftModifier, Qt::MoveAction, 0},
        {"Ctrl pressed once the button was down", Qt::NoModifier, Qt::ControlModifier,
         Qt::CopyAction, 'A'},
    };
    for (const Case& c : cases) {
        SyxForm* form = Open("jump.syx", Join({Named(6, 0, 0, 'A'), Named(6, 2, 0, 'C')}));
        // The points are, in order, the press, the first motion and the drop.
        DragTo(form, form->CellCentre(0, 0), form->CellCentre(2, 0), form, form->CellCentre(10, 3),
               c.pressed, c.held, c.held);
        EXPECT_EQ(dropAction, c.action) << c.what;
        EXPECT_EQ(NameByte(form, 10, 3), 'A') << c.what;
        EXPECT_EQ(NameByte(form, 0, 0), c.sourceAfter) << c.what;
        EXPECT_EQ(NameByte(form, 2, 0), 'C') << c.what;
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Crossing the source's bottom strip scrolls the source by one row. The scroll is undone when the
// drop lands in another window and kept when it lands on the source's own grid.
TEST_F(SyxFormDragTest, ADragThatLeavesPastTheBottomStripLeavesTheSourceWhereItWas) {
    SyxForm* source = Open("a.syx", Join({Named(6, 0, 0, 'A'), Named(6, 1, 0, 'B')}));
    SyxForm* target = Open("b.syx", Join({Named(6, 5, 0, 'Z')}));
    QScrollBar* bar = source->VScroll1();
    // Starts at a value the scroll bar cannot have, so a callback that never ran shows up as a
    // failure.
    int scrolledOnTheWay = -1;
    // On its way down out of the source the pointer crosses the bottom strip.
    onTheWay = [&](const QMimeData* data) {
        DropArea* bottom = source->ScrollUpDown(1);
        QDragEnterEvent enter(QPoint(10, 1), kOffered, data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(bottom, &enter);
        QDragLeaveEvent leave;
        QApplication::sendEvent(bottom, &leave);
        // Read while the drag is still running, because the source is back at row 0 by the time
        // Drag returns.
        scrolledOnTheWay = bar->value();
    };
    // Two drags from the same place carry the same patch.
    for (int col : {1, 2}) {
        // The second round is the real proof. Had the source stayed scrolled by one, screen row 0
        // would show row 1 and the drag would carry B instead of A.
        Drag(source, 0, 0, target, target->CellCentre(3, col), Qt::ControlModifier);
        EXPECT_EQ(dropAction, Qt::CopyAction) << col;
        EXPECT_EQ(NameByte(target, 3, col), 'A') << col;
        EXPECT_EQ(bar->value(), 0) << col;
        EXPECT_EQ(scrolledOnTheWay, 1) << "the strip scrolls while the drag is over it";
    }

    // A drop on the source's own grid keeps what its strip scrolled to.
    onTheWay = [&](const QMimeData* data) {
        QDragEnterEvent enter(QPoint(10, 1), kOffered, data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(source->ScrollUpDown(1), &enter);
    };
    Drag(source, 0, 0, source, source->CellCentre(2, 3), Qt::ControlModifier);
    EXPECT_EQ(bar->value(), 1);
    // The drop point was worked out for screen row 2 before the scroll. With the bar at 1 that
    // place shows row 2 + 1 = 3, so the copy lands in (3, 3).
    EXPECT_EQ(NameByte(source, 3, 3), 'A');
}

TEST_F(SyxFormDragTest, NoDragStartsBeforeThePointerHasMovedTheDragDistance) {
    SyxForm* form = Open("near.syx", Join({Named(6, 0, 0, 'A')}));
    int drags = 0;
    const DragRunner outer = SyxForm::SetDragRunner([&](SyxForm&, QMimeData* data) {
        delete data;
        ++drags;
    });
    const QPoint p = form->CellCentre(0, 0);
    const int d = QApplication::startDragDistance();
    QTest::mousePress(form, Qt::LeftButton, Qt::ShiftModifier, p);
    // One pixel short of the platform's drag distance, measured from the press.
    MoveWithButton(form, p + QPoint(d - 1, 0), Qt::ShiftModifier);
    EXPECT_EQ(drags, 0) << "short of the distance";
    // Exactly the distance from the press, in another direction, so the limit itself counts as far
    // enough.
    MoveWithButton(form, p + QPoint(0, d), Qt::ShiftModifier);
    EXPECT_EQ(drags, 1) << "at the distance";
    MoveWithButton(form, p + QPoint(0, 2 * d), Qt::ShiftModifier);
    QTest::mouseRelease(form, Qt::LeftButton, Qt::ShiftModifier, p + QPoint(0, 2 * d));
    EXPECT_EQ(drags, 1) << "one press, one drag";
    // A press on an empty cell drags nothing, even when the pointer reaches a patch.
    QTest::mousePress(form, Qt::LeftButton, Qt::ShiftModifier, form->CellCentre(1, 0));
    // The pointer now reaches the patch at p, more than far enough from the press, but the press
    // was on an empty cell and that decides.
    MoveWithButton(form, p, Qt::ShiftModifier);
    QTest::mouseRelease(form, Qt::LeftButton, Qt::ShiftModifier, p);
    EXPECT_EQ(drags, 1) << "from an empty cell";
    // The runner is shared by all the forms. Left in place, it would swallow later drags and refer
    // to a counter that no longer exists.
    SyxForm::SetDragRunner(outer);
}

TEST_F(SyxFormDragTest, TheHighlightFollowsThePointerAndThePayloadIsBuiltOnlyAtTheDrop) {
    // The checks read the pixel at a cell's centre and compare it with a box colour, so the names
    // are blank to keep letters from covering it.
    SyxForm* a = Open("a.syx", Join({BlankNamed(6, 0, 0), BlankNamed(6, 0, 1)}));
    SyxForm* b = Open("b.syx", Join({BlankNamed(6, 0, 0)}));
    const QPoint cell = b->CellCentre(2, 1);
    onDragOver = [&] {
        EXPECT_EQ(b->DropScreenRow(), 2);
        // Draws the window afresh in the middle of the drag, so the highlight is checked as
        // painted and not just as state.
        const QImage image = b->grab().toImage();
        EXPECT_EQ(image.pixelColor(cell), FromWinColour(int32_t(Settings.Colours.DragBoxColour)));
        EXPECT_EQ(mdi->PanelText(MDI::PanelDrag), "Copy patch");
        EXPECT_EQ(a->PayloadsBuilt(), 0) << "a drag over only tests for the record";
    };
    Drag(a, 0, 0, b, cell, Qt::ControlModifier);
    // One build for one drop, after none while the pointer was merely over the grid.
    EXPECT_EQ(a->PayloadsBuilt(), 1);
    // A row of -1 means that no cell is highlighted any longer.
    EXPECT_EQ(b->DropScreenRow(), -1);
    EXPECT_EQ(b->grab().toImage().pixelColor(cell),
              FromWinColour(int32_t(Settings.Colours.StoredBoxColour)));

    // Over its own window the source cell keeps its colours; another cell lights up.
    onDragOver = [&] {
        const QImage image = a->grab().toImage();
        EXPECT_EQ(image.pixelColor(a->CellCentre(0, 0)),
                  FromWinColour(int32_t(Settings.Colours.StoredBoxColour)));
    };
    Drag(a, 0, 0, a, a->CellCentre(0, 0), Qt::ShiftModifier);
    EXPECT_EQ(dropAction, Qt::IgnoreAction) << "a drop on its own cell";
    EXPECT_EQ(a->Set().Count(), 2);
    // The first drag only copied out of this window and the second was ignored, so neither leaves
    // anything to save.
    EXPECT_FALSE(a->SaveStatus());
}

// Sends one refused drop after another at the same two windows and checks the sets once at the
// end, so a single accepted one would show in the counts or the save flags.
TEST_F(SyxFormDragTest, IgnoredAndBadDropsLeaveBothSetsAlone) {
    SyxForm* gt3 = Open("a.syx", Join({Named(3, 0, 0, 'A')}));
    SyxForm* gt6 = Open("b.syx", Join({Named(6, 0, 0, 'X')}));

    // All keys released during the drag: the drop is ignored.
    Drag(gt3, 0, 0, gt6, gt6->CellCentre(1, 1), Qt::ShiftModifier, Qt::NoModifier);
    EXPECT_EQ(dropAction, Qt::IgnoreAction);
    // Off the cells, and on a strip.
    Drag(gt3, 0, 0, gt6, QPoint(2, gt6->height() / 2), Qt::ShiftModifier);
    EXPECT_EQ(dropAction, Qt::IgnoreAction);
    Drag(gt3, 0, 0, gt6->ScrollUpDown(0), QPoint(40, 5), Qt::ShiftModifier);
    EXPECT_EQ(dropAction, Qt::IgnoreAction);

    // Records from elsewhere: only a whole one of a known model is taken.
    const PatchClip good = BuildPatchClip(gt3->OnePatch(1)->Patch(), FormatGT3);
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t at;
        uint8_t byte;
    };
    // Each case spoils one thing in a good record of 404 bytes, which begins with the text
    // DO356clip and ends with the model in byte 403. Writing D at 0 changes nothing, so in the
    // first two cases only the length is wrong; a capital P at 8 shows that the text is matched by
    // case.
    const Case cases[] = {{"short", 403, 0, 'D'},      {"long", 405, 0, 'D'},
                          {"wrong text", 404, 1, 'o'}, {"model 0", 404, 403, 0},
                          {"model 7", 404, 403, 7},    {"other case", 404, 8, 'P'}};
    for (const Case& c : cases) {
        QByteArray bytes(reinterpret_cast<const char*>(good.data()), qsizetype(good.size()));
        // The fill byte is a valid model number, so the record that is one byte too long still
        // ends in a good model and can be refused only for its length.
        bytes.resize(qsizetype(c.size), '\x06');
        bytes[qsizetype(c.at)] = char(c.byte);
        QMimeData data;
        data.setData(PatchClipMimeType, bytes);
        for (QWidget* w :
             {static_cast<QWidget*>(gt6), static_cast<QWidget*>(gt6->Details()->Bin())}) {
            Deliver(w, w == gt6 ? gt6->CellCentre(1, 1) : w->rect().center(), &data,
                    Qt::ShiftModifier, Qt::ShiftModifier);
            EXPECT_EQ(dropAction, Qt::IgnoreAction) << c.what;
        }
    }
    // Data without the record's type is not let into the grid (the main window may
    // still take files).
    QMimeData text;
    // The text is the one a good record starts with, but it is offered as plain text, so the type
    // has to decide.
    text.setText("DO356clip");
    QDragEnterEvent enter(gt6->CellCentre(1, 1), kOffered, &text, Qt::LeftButton,
                          Qt::ShiftModifier);
    // Calls the form's handler directly. Sent through the application, the event could pass on to
    // a parent that accepts it. The cast is needed because event is public in QObject but
    // protected in QWidget.
    static_cast<QObject*>(gt6)->event(&enter);
    EXPECT_FALSE(enter.isAccepted());

    EXPECT_EQ(gt3->Set().Count(), 1);
    EXPECT_EQ(gt6->Set().Count(), 1);
    EXPECT_EQ(NameByte(gt6, 0, 0), 'X');
    EXPECT_FALSE(gt3->SaveStatus() || gt6->SaveStatus());
}

TEST_F(SyxFormDragTest, APatchDroppedOnTheTemporaryCellBecomesTheTemporaryPatch) {
    SyxForm* a = Open("a.syx", Join({Named(6, 0, 0, 'A')}));
    SyxForm* b = Open("b.syx", Join({Named(6, 0, 0, 'X')}));
    // The temporary row is the last one, so it comes into view only when the grid is scrolled to
    // its end.
    b->VScroll1()->setValue(b->VScroll1()->maximum());
    const int last = b->LastVisibleRow();
    Drag(a, 0, 0, b, b->CellCentre(last, 0), Qt::ControlModifier);
    ASSERT_EQ(dropAction, Qt::CopyAction);
    // The drop was aimed at a screen row, but the set is asked by its own row number, which the
    // layout gives.
    const cPatch& temp = *b->OnePatch(b->Set().SlotIndex(b->Set().Layout().tempRow, 0));
    EXPECT_EQ(temp.Bank(), TempBank);
    EXPECT_EQ(temp.Number(), "0-0");
}

TEST_F(SyxFormDragTest, AMovedPatchIsSavedInItsNewSlotOnly) {
    SyxForm* form = Open("moved.syx", Join({Named(3, 0, 0, 'A'), Named(3, 1, 1, 'B')}));
    Drag(form, 0, 0, form, form->CellCentre(4, 2), Qt::ShiftModifier);
    ASSERT_EQ(dropAction, Qt::MoveAction);
    ASSERT_TRUE(form->SaveFile(false));
    QFile f(dir.filePath("moved.syx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    std::vector<PatchPtr> patches;
    SysDataImage sys = EmptySysData();
    rw::SysInfo info;
    ParseSysExBuffer(Bytes(raw.begin(), raw.end()), patches, sys, info);
    // A patch also written to its old slot would make three. This is checked before the map is
    // built, because two patches in one slot would merge into one entry there.
    ASSERT_EQ(patches.size(), 2u);
    std::map<std::pair<int, int>, uint8_t> bySlot;
    for (const PatchPtr& p : patches)
        bySlot[{p->Bank(), p->Num()}] = p->Data(PatchNameField(3).start);
    // Bank and number in the file are the row and column of the cell, both counted from 0.
    EXPECT_EQ(bySlot, (std::map<std::pair<int, int>, uint8_t>{{{4, 2}, 'A'}, {{1, 1}, 'B'}}));
}

// Feeds the strips hand-made events and calls the tick itself, so the scrolling does not depend on
// the timer's timing.
TEST_F(SyxFormDragTest, TheStripsScrollTowardsTheirEndAndStopThere) {
    SyxForm* form = Open("a.syx", Join({Named(3, 0, 0, 'A')}));
    QScrollBar* bar = form->VScroll1();
    ASSERT_EQ(bar->maximum(), 25);
    bar->setValue(20);
    QMimeData data;
    // The bytes are no valid record, yet the strips scroll, so they go by the type of the data
    // alone.
    data.setData(PatchClipMimeType, QByteArray(404, 'x'));
    DropArea* bottom = form->ScrollUpDown(1);
    const QPoint edge(10, bottom->height() - 1);
    QDragEnterEvent enter(edge, kOffered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(bottom, &enter);
    EXPECT_EQ(bar->value(), 21) << "entering moves one row at once";
    EXPECT_TRUE(form->Timer1()->isActive());
    QDragMoveEvent move(edge, kOffered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(bottom, &move);
    // The step is cut to what is left: the bar stands at 21 of 25, so it is 4, where the outer
    // edge of the top strip below gives a full 5.
    EXPECT_EQ(form->ScrollStep(), 4) << "four rows left before the end";
    form->ScrollTick();
    EXPECT_EQ(bar->value(), 25);
    EXPECT_FALSE(form->Timer1()->isActive());

    // Entering at the end scrolls nothing and starts nothing.
    QApplication::sendEvent(bottom, &enter);
    EXPECT_EQ(bar->value(), 25);
    EXPECT_FALSE(form->Timer1()->isActive());

    DropArea* top = form->ScrollUpDown(0);
    QDragEnterEvent up(QPoint(10, 0), kOffered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(top, &up);
    QDragMoveEvent outer(QPoint(10, 0), kOffered, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(top, &outer);
    EXPECT_EQ(form->ScrollStep(), -5);
    form->ScrollTick();
    // From 25 the entry moves one row to 24, and one tick of -5 makes 19.
    EXPECT_EQ(bar->value(), 19);
    QDragLeaveEvent leave;
    QApplication::sendEvent(top, &leave);
    // The top is not reached at 19, so it is leaving the strip that stops the timer here.
    EXPECT_FALSE(form->Timer1()->isActive());
}

} // namespace
} // namespace rw
