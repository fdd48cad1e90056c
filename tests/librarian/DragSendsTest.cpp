// What a drag and drop plays on the unit: a drop plays the patch selected in the window
// it lands in, as a click there would, and a swap then plays the source's selected patch,
// which may have taken the target's place; a copy, a move and the bin send nothing more.

#include <vector>

#include "DragFixture.h"
#include "librarian/DetailsPanel.h"

namespace rw {
namespace {

using test::Named;

TEST_F(SyxFormDragTest, ADropPlaysTheTargetsSelectedPatchAndASwapThenTheSources) {
    struct Case {
        const char* what;
        int selectCol;      // the patch selected in the source's row 0; A at column 0 is dragged
        bool otherSelected; // the other window has its patch selected
        Qt::KeyboardModifiers mods;
        bool otherWindow;    // dropped on the other window, else on the source itself
        int row, col;        // target cell; -1: the bin
        bool target, source; // whose selected patch is played, in this order
    };
    const Qt::KeyboardModifiers copy = Qt::ControlModifier, move = Qt::ShiftModifier,
                                swap = Qt::ShiftModifier | Qt::ControlModifier;
    const Case cases[] = {
        {"copied out", 1, true, copy, true, 0, 1, true, false},
        {"copied out to a window with none selected", 1, false, copy, true, 0, 1, false, false},
        {"moved out", 1, true, move, true, 0, 1, true, false},
        {"the selected patch moved out", 0, true, move, true, 0, 1, true, false},
        {"swapped with the other window's selected patch", 1, true, swap, true, 0, 0, true, true},
        {"on the other window's bin", 1, true, move, true, -1, 0, false, false},
        {"copied within", 1, true, copy, false, 3, 0, true, false},
        {"moved within", 1, true, move, false, 3, 0, true, false},
        {"swapped within", 1, true, swap, false, 0, 2, true, true},
    };
    // What a window sent, patch by patch, taken before the next can stand in for it in
    // the queue (a newer patch to the edit buffer takes the place of one still waiting).
    const auto expectPlayed = [](const std::vector<MidiMessage>& sent, const cPatch* played) {
        if (!played) {
            EXPECT_TRUE(sent.empty());
            return;
        }
        ExpectPatchAt(sent, *played, FormatGT6, 0x0B000000);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyxForm* a =
            Open("a.syx", Join({Named(6, 0, 0, 'A'), Named(6, 0, 1, 'B'), Named(6, 0, 2, 'C')}));
        SyxForm* b = Open("b.syx", Join({Named(6, 0, 0, 'X')}));
        if (c.otherSelected) Click(b, 0, 0);
        Click(a, 0, c.selectCol);
        Sent();
        SyxForm* target = c.otherWindow ? b : a;
        QWidget* widget = c.row < 0 ? static_cast<QWidget*>(target->Details()->Bin()) : target;
        const QPoint point = c.row < 0 ? widget->rect().center() : target->CellCentre(c.row, c.col);
        std::vector<MidiMessage> atDrop;
        afterDrop = [&] { atDrop = Sent(); };
        Drag(a, 0, 0, widget, point, c.mods);
        ASSERT_NE(dropAction, Qt::IgnoreAction);
        expectPlayed(atDrop, c.target ? target->Set().Current() : nullptr);
        expectPlayed(Sent(), c.source ? a->Set().Current() : nullptr);
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace rw
