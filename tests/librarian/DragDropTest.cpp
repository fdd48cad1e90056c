// Dragging patches between two sets without windows: the status texts and operations
// of the modifier keys, the auto-scroll steps, and what a drop does to the target set
// and the completion to the source set.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "librarian/DragDrop.h"
#include "librarian/PatchSet.h"
#include "librarian/SetDrag.h"

namespace rw {
namespace {

using test::Join;
using test::Named;
using test::ZeroPatch;

// Plays a drag through its three steps on plain sets, after checking the rules that pick the
// operation and the scroll step. The source set starts the drag and offers a cell's patch as a
// payload; the target's Drop takes that payload and returns an effect, filling the swap buffer
// when patches trade places. The source must then be completed with that same effect and buffer,
// since only there does it lose its patch or receive the other one. An effect of 0 means nothing
// was dropped, and the source is completed all the same.
TEST(DragRules, StatusTextAndOperationFollowTheModifiers) {
    struct Case {
        int shift;
        const char* text;
        DropOperation onOccupied, onEmpty;
    };
    // The two operations differ in one row only: Shift with Ctrl swaps on a patch but moves onto
    // an empty cell, where there is nothing to hand back. With Alt held, the other keys no longer
    // count. The first row gives Move too, though a drop with no key held is ignored by Drop
    // itself.
    const Case cases[] = {
        {0, "", DropOperation::Move, DropOperation::Move},
        {ShiftBit, "Move patch", DropOperation::Move, DropOperation::Move},
        {CtrlBit, "Copy patch", DropOperation::Copy, DropOperation::Copy},
        {ShiftBit | CtrlBit, "Swap patch", DropOperation::Swap, DropOperation::Move},
        {AltBit, "", DropOperation::Move, DropOperation::Move},
        {AltBit | ShiftBit, "", DropOperation::Move, DropOperation::Move},
        {AltBit | CtrlBit, "", DropOperation::Move, DropOperation::Move},
        {AltBit | CtrlBit | ShiftBit, "", DropOperation::Move, DropOperation::Move},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DragStatusText(c.shift), c.text) << c.shift;
        EXPECT_EQ(OperationFor(c.shift, true), c.onOccupied) << c.shift;
        EXPECT_EQ(OperationFor(c.shift, false), c.onEmpty) << c.shift;
    }
    // These numbers are what Drop returns and what the source's completion is given, so both sides
    // must agree on them.
    EXPECT_EQ(EffectOf(DropOperation::Copy), 1);
    EXPECT_EQ(EffectOf(DropOperation::Move), 2);
    EXPECT_EQ(EffectOf(DropOperation::Swap), 3);
}

TEST(DragRules, AutoScrollStepsRoundHalvesToEvenAndStopAtTheEnds) {
    constexpr double h = 400;
    struct Case {
        const char* what;
        bool top;
        double y;
        int value, maximum, step;
    };
    // The cases fit a step of 1 next to the grid that grows by 1 for every 100 away from it,
    // rounded and then cut to the rows left. Top at y 250 is 150 away, so 2.5 rounds to -2, while
    // y 150 gives 3.5 and -4. Bottom at y 399 gives 4.99, thus 5, but from row 22 of 25 only 3 are
    // left.
    const Case cases[] = {
        {"top outer edge", true, 0, 20, 25, -5},
        {"top -2.5", true, 250, 20, 25, -2},
        {"top -1.5", true, 350, 20, 25, -2},
        {"top next to the grid", true, 399, 20, 25, -1},
        {"top -3.5 rounds to -4", true, 150, 20, 25, -4},
        {"top, two rows left", true, 0, 2, 25, -2},
        {"top at the first row", true, 0, 0, 25, 0},
        {"bottom next to the grid", false, 0, 0, 25, 1},
        {"bottom 2.5", false, 150, 0, 25, 2},
        {"bottom 4.5", false, 350, 0, 25, 4},
        {"bottom 3.5 rounds to 4", false, 250, 0, 25, 4},
        {"bottom edge, three rows left", false, 399, 22, 25, 3},
        {"bottom at the end", false, 399, 25, 25, 0},
    };
    for (const Case& c : cases) {
        // The top strip needs no maximum, because scrolling up ends at row 0.
        const int step =
            c.top ? TopStripStep(c.y, h, c.value) : BottomStripStep(c.y, h, c.value, c.maximum);
        EXPECT_EQ(step, c.step) << c.what;
    }
}

// A set with the drag its window keeps beside it.
struct Window : PatchSet {
    SetDrag drag;

    bool StartDrag(int row, int col) { return drag.Start(*this, row, col); }
    int DragSource() const { return drag.Source(); }
    // Called on the target, whose own drag member does the work. It learns of the source only
    // through the payload, and leaves in swap what the source has to take back.
    int Drop(std::optional<std::pair<int, int>> cell, int shift,
             const std::function<std::vector<uint8_t>()>& payload, PatchClip& swap) {
        return drag.Drop(*this, cell, shift, payload, swap);
    }
    // Called on the source, after the drop and with the effect that the target returned.
    SetDrag::CompletionResult CompleteDrag(int effect, const PatchClip& swap) {
        return drag.Complete(*this, effect, swap);
    }
};

Window Loaded(const Bytes& bytes) {
    Window w;
    w.Load("/sets/a.syx", &bytes, {});
    return w;
}

// The payload a drag from a set's cell offers.
std::function<std::vector<uint8_t>()> FromCell(Window& source, int row, int col) {
    // The drag starts here, while the arguments of Drop are still being worked out; the clip is
    // read later, when the payload is called. The returned function holds a reference, so the
    // source must outlive it.
    EXPECT_TRUE(source.StartDrag(row, col));
    return [&source] {
        const auto clip = source.drag.SourceClip(source);
        return clip ? std::vector<uint8_t>(clip->begin(), clip->end()) : std::vector<uint8_t>{};
    };
}

// Patch indices count from 1 and SlotIndex gives 0 for an empty cell, so a result of 0 stands for
// no patch and never clashes with the letters used as names.
uint8_t NameByte(const PatchSet& set, int row, int col) {
    const int k = set.SlotIndex(row, col);
    return k ? set.OnePatch(k)->Data(PatchNameField(set.PatchFormat()).start) : 0;
}

TEST(PatchSetDrop, CopyMoveAndSwapBetweenSetsOfTheSameModel) {
    struct Case {
        const char* what;
        int shift;
        std::pair<int, int> onto;
        int effect;
        uint8_t targetAfter, sourceAfter; // name bytes in the two cells; 0 empty
        int sourceCount;
    };
    // Each source starts with A and B. A move leaves it B alone, hence a count of 1; a swap brings
    // X back into A's cell, so the count stays 2 as it does after a copy.
    const Case cases[] = {
        {"copy to an empty cell", CtrlBit, {2, 1}, 1, 'A', 'A', 2},
        {"move to an empty cell", ShiftBit, {2, 1}, 2, 'A', 0, 1},
        {"move onto a patch overwrites it", ShiftBit, {0, 0}, 2, 'A', 0, 1},
        {"swap with a patch", ShiftBit | CtrlBit, {0, 0}, 3, 'A', 'X', 2},
        {"swap onto an empty cell moves", ShiftBit | CtrlBit, {2, 1}, 2, 'A', 0, 1},
        {"alt moves", AltBit, {2, 1}, 2, 'A', 0, 1},
    };
    for (const Case& c : cases) {
        Window a = Loaded(Join({Named(6, 0, 0, 'A'), Named(6, 0, 1, 'B')}));
        Window b = Loaded(Join({Named(6, 0, 0, 'X'), Named(6, 1, 1, 'Y')}));
        // The selection is put on B, the patch not dragged. When A leaves, B's index may change,
        // so the checks below look the index up again by its cell.
        a.SelectCell(0, 1);
        PatchClip swap{};
        const int effect = b.Drop(c.onto, c.shift, FromCell(a, 0, 0), swap);
        EXPECT_EQ(effect, c.effect) << c.what;
        a.CompleteDrag(effect, swap);
        EXPECT_EQ(NameByte(b, c.onto.first, c.onto.second), c.targetAfter) << c.what;
        EXPECT_TRUE(b.SlotModified(c.onto.first, c.onto.second)) << c.what;
        EXPECT_TRUE(b.SaveStatus()) << c.what;
        EXPECT_EQ(NameByte(a, 0, 0), c.sourceAfter) << c.what;
        EXPECT_EQ(a.Count(), c.sourceCount) << c.what;
        EXPECT_EQ(NameByte(a, 0, 1), 'B') << c.what << ": the other patch keeps its cell";
        EXPECT_EQ(a.DragSource(), -1) << c.what;
        // The selected patch stayed in the source, so whatever the drag did it stays
        // selected, on its own cell.
        ASSERT_NE(a.Current(), nullptr) << c.what;
        EXPECT_EQ(a.CurrentPatch(), a.SlotIndex(0, 1)) << c.what;
        EXPECT_EQ(std::make_pair(a.SelRow(), a.SelCol()), std::make_pair(0, 1)) << c.what;
        // A copy leaves the source unchanged and thus still saved; a move or a swap alters it.
        EXPECT_EQ(a.SaveStatus(), effect != EffectCopy) << c.what;
    }
}

TEST(PatchSetDrop, IgnoredAndRefusedDropsChangeNothing) {
    struct Case {
        const char* what;
        int shift;
        std::optional<std::pair<int, int>> onto;
        bool sameSet;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    auto none = [](std::vector<uint8_t>&) {};
    // The spoilt payloads show what Drop checks before it touches the set: the exact length, the
    // leading text with its case, and the model at byte 403, where 0 and 7 are refused. The last
    // case makes sure a swap is checked as strictly as a move.
    const Case cases[] = {
        {"modifiers released", 0, std::pair{2, 1}, false, none},
        {"off the cells", ShiftBit, std::nullopt, false, none},
        {"its own cell", ShiftBit, std::pair{0, 0}, true, none},
        {"short", ShiftBit, std::pair{2, 1}, false, [](auto& v) { v.pop_back(); }},
        {"long", ShiftBit, std::pair{2, 1}, false, [](auto& v) { v.push_back(6); }},
        {"lower-case text", ShiftBit, std::pair{2, 1}, false, [](auto& v) { v[2] = 'o'; }},
        {"model 0", ShiftBit, std::pair{2, 1}, false, [](auto& v) { v[403] = 0; }},
        {"model 7", ShiftBit, std::pair{2, 1}, false, [](auto& v) { v[403] = 7; }},
        {"swap, bad text", ShiftBit | CtrlBit, std::pair{0, 0}, false, [](auto& v) { v[0] = 'G'; }},
    };
    for (const Case& c : cases) {
        Window a = Loaded(Join({Named(3, 0, 0, 'A')}));
        Window b = Loaded(Join({Named(3, 0, 0, 'X')}));
        // For the drop on its own cell the source is also the target; b then merely has to stay as
        // it was.
        Window& target = c.sameSet ? a : b;
        const auto clean = FromCell(a, 0, 0);
        auto payload = [&] {
            auto v = clean();
            c.spoil(v);
            return v;
        };
        PatchClip swap{};
        const int effect = target.Drop(c.onto, c.shift, payload, swap);
        EXPECT_EQ(effect, 0) << c.what;
        // Completion runs even with effect 0: it changes no patch but ends the drag, so that the
        // source index is back at -1 below.
        a.CompleteDrag(effect, swap);
        EXPECT_EQ(a.Count(), 1) << c.what;
        EXPECT_EQ(b.Count(), 1) << c.what;
        EXPECT_EQ(NameByte(a, 0, 0), 'A') << c.what;
        EXPECT_EQ(NameByte(b, 0, 0), 'X') << c.what;
        EXPECT_FALSE(a.SaveStatus() || b.SaveStatus()) << c.what;
        EXPECT_EQ(a.DragSource(), -1) << c.what;
    }
}

TEST(PatchSetDrop, APatchOfAnotherModelArrivesConvertedAndKeepsTheCellsRecord) {
    Window gt3 = Loaded(Join({ZeroPatch(3, 0, 0), ZeroPatch(3, 0, 1)}));
    Window gt6 = Loaded(Join({ZeroPatch(6, 4, 2)}));
    // Set before the drop, so that finding the bit afterwards proves the cell's record was kept
    // and not replaced by a new one.
    gt6.OnePatch(1)->ErrorFlags(0x40);
    PatchClip swap{};

    // Copied onto an occupied cell: its record keeps bank, number and problem bits.
    ASSERT_EQ(gt6.Drop(std::pair{4, 2}, CtrlBit, FromCell(gt3, 0, 1), swap), EffectCopy);
    gt3.CompleteDrag(EffectCopy, swap);
    const cPatch& kept = *gt6.OnePatch(1);
    EXPECT_EQ(kept.Bank(), 4);
    EXPECT_EQ(kept.Num(), 2);
    EXPECT_EQ(kept.OriginalPatchFormat(), 3);
    EXPECT_EQ(kept.PatchFormat(), 6);
    EXPECT_EQ(kept.ErrorFlags() & 0x40, 0x40);
    EXPECT_EQ(gt3.Count(), 2);

    // Onto the empty temporary cell: a record of bank 128.
    const int temp = gt6.Layout().tempRow;
    ASSERT_EQ(gt6.Drop(std::pair{temp, 0}, ShiftBit, FromCell(gt3, 0, 0), swap), EffectMove);
    gt3.CompleteDrag(EffectMove, swap);
    const cPatch& t = *gt6.OnePatch(gt6.SlotIndex(temp, 0));
    EXPECT_EQ(t.Bank(), TempBank);
    EXPECT_EQ(t.Num(), 0);
    EXPECT_EQ(t.Number(), "0-0");
    // The copy before left both patches in the GT-3 set; this move takes one of them.
    EXPECT_EQ(gt3.Count(), 1);
    EXPECT_FALSE(gt6.IsConverted()) << "a drop leaves the set's own converted state";

    // Copied on from the GT-6 set, the earlier origin does not travel.
    Window other = Loaded(Join({ZeroPatch(6, 0, 0)}));
    ASSERT_EQ(other.Drop(std::pair{1, 0}, CtrlBit, FromCell(gt6, 4, 2), swap), EffectCopy);
    EXPECT_EQ(other.OnePatch(other.SlotIndex(1, 0))->OriginalPatchFormat(), 6);
}

TEST(PatchSetDrop, ASwapBetweenModelsConvertsEachPatchIntoItsNewSet) {
    Window gt5 = Loaded(Join({ZeroPatch(5, 0, 0)}));
    Window gt6 = Loaded(Join({ZeroPatch(6, 0, 3)}));
    PatchClip swap{};
    // The conversion happens on both sides. Drop turns the GT-5 patch into a GT-6 one and puts its
    // own old patch into the buffer unconverted; the completion below turns that one into a GT-5
    // patch.
    ASSERT_EQ(gt6.Drop(std::pair{0, 3}, ShiftBit | CtrlBit, FromCell(gt5, 0, 0), swap), EffectSwap);
    EXPECT_EQ(swap[403], 6) << "the buffer holds the target's old patch";
    gt5.CompleteDrag(EffectSwap, swap);
    const cPatch& inGt5 = *gt5.OnePatch(1);
    const cPatch& inGt6 = *gt6.OnePatch(1);
    EXPECT_EQ(inGt5.OriginalPatchFormat(), 6);
    EXPECT_EQ(inGt5.PatchFormat(), 5);
    EXPECT_EQ(inGt6.OriginalPatchFormat(), 5);
    EXPECT_EQ(inGt6.PatchFormat(), 6);
    EXPECT_TRUE(gt5.SlotModified(0, 0));
    EXPECT_TRUE(gt6.SlotModified(0, 3));

    // An empty swap buffer hands nothing back.
    PatchClip empty{};
    // The completion above ended the first drag, so a new one is begun; otherwise the empty buffer
    // would not be the only reason for nothing to happen.
    gt5.StartDrag(0, 0);
    const auto before = gt5.OnePatch(1)->Patch();
    EXPECT_EQ(gt5.CompleteDrag(EffectSwap, empty).what, SetDrag::Completion::Nothing);
    EXPECT_EQ(gt5.OnePatch(1)->Patch(), before);
}

TEST(PatchSetDrop, AMoveWithinOneSetChangesTheSlotAndTheSavedFile) {
    Window set = Loaded(Join({Named(3, 0, 0, 'A'), Named(3, 0, 1, 'B')}));
    PatchClip swap{};
    // Drop and CompleteDrag work on the same set here, so the completion must clear the old cell
    // without touching the patch in its new one.
    ASSERT_EQ(set.Drop(std::pair{3, 2}, ShiftBit, FromCell(set, 0, 0), swap), EffectMove);
    set.CompleteDrag(EffectMove, swap);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(NameByte(set, 3, 2), 'A');
    EXPECT_EQ(set.SlotIndex(0, 0), 0);
    EXPECT_EQ(NameByte(set, 0, 1), 'B');
    // A slot that has been emptied counts as modified too, although no patch is left there to
    // carry the mark.
    EXPECT_TRUE(set.SlotModified(0, 0));
    EXPECT_TRUE(set.Unplaceable().empty());
}

} // namespace
} // namespace rw
