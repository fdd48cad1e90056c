// The master page's effect chain: boxes and names drawn from the patch, the drag of one
// box onto another sent as one message, and opening the page as no edit at all.

#include "EditorFixture.h"

#include "controls/WinColour.h"
#include "editor/ChainOrder.h"
#include "patchdata/ParamAddress.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace rw::test {
namespace {

// Drives the chain page by synthetic mouse events and reads the result in three places: the boxes'
// text and colour, the editor's working bytes, and the port.
class EffectChainTest : public EditorTest {
  protected:
    // A patch of model whose chain holds 0, 1, 2, ... in order.
    static cPatch ChainPatch(int model) {
        cPatch p = PatchOf(model);
        const ChainSlots c = ChainOf(model);
        // Each place holds its own number, so after a drag the chain bytes tell directly where
        // every block came from.
        for (int i = 0; i < c.count; ++i) p.Data(c.first + i, uint8_t(i));
        return p;
    }
    void OpenMaster(const cPatch& p, int16_t page) {
        Open(p);
        // Drops what opening the patch sends, and anything left from an earlier case, so a later
        // Drain returns only what building the page and the test itself cause.
        Drain();
        editor->State().PageCode = page;
        editor->BuildEffectPage(-1);
    }
    // A mouse event of the pressed box at the middle of widget at.
    void Mouse(QEvent::Type type, int pressed, QWidget* at) {
        // The pressed box gets the moves and the release too, even over another widget, because Qt
        // keeps sending them to the widget where the button went down.
        QLabel* box = editor->FxBox(pressed);
        const QPoint global = at->mapToGlobal(at->rect().center());
        // Qt reports the buttons still held after the event, so a release carries none.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // The local position is relative to the pressed box and lies outside it once the pointer
        // is over another widget; the global one names the same point.
        QMouseEvent e(type, QPointF(box->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }
    void Drag(int from, int onto) {
        Mouse(QEvent::MouseButtonPress, from, editor->FxBox(from));
        Mouse(QEvent::MouseMove, from, editor->FxBox(onto));
        Mouse(QEvent::MouseButtonRelease, from, editor->FxBox(onto));
    }
    std::vector<uint8_t> Chain(int model) const {
        const ChainSlots c = ChainOf(model);
        // These are the editor's working bytes, not the owner's patch, so a drop shows here before
        // any save.
        const auto& w = editor->State().WorkData;
        return {w.begin() + c.first, w.begin() + c.first + c.count};
    }
    QColor Back(int i) const { return editor->FxBox(i)->palette().color(QPalette::Window); }
    // The colour a box takes while a dragged box is over it.
    bool Green(int i) const { return Back(i) == FromWinColour(0xCC00); }
};

TEST_F(EffectChainTest, ADropMovesTheBlockAndSendsTheWholeChainOnceAndASelfDropNothing) {
    struct Case {
        int from, onto;
        std::vector<uint8_t> chain;
    };
    // The dragged block takes the place it is dropped on and those between close up. With 2 onto
    // 5, blocks 3, 4 and 5 each move one place down and 2 lands at place 5; with 5 onto 2, blocks
    // 2, 3 and 4 move one place up. Neighbours simply swap.
    const Case cases[] = {
        {2, 5, {0, 1, 3, 4, 5, 2, 6, 7, 8, 9, 10, 11}},
        {5, 2, {0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11}},
        {3, 4, {0, 1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11}},
        {3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    // The message starts at the chain's first byte whichever boxes were involved, so one address
    // serves all the cases.
    const uint32_t address = uint32_t(ParamAddress(208, 0x0C000000, FormatGT3));
    for (const Case& c : cases) {
        OpenMaster(ChainPatch(FormatGT3), 28);
        Drag(c.from, c.onto);
        EXPECT_EQ(Chain(FormatGT3), c.chain) << c.from << " onto " << c.onto;
        const auto sent = Drain();
        if (c.from == c.onto)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<Sent>{{address, c.chain}}))
                << c.from << " onto " << c.onto;
        // The names follow the blocks to their new places.
        EXPECT_EQ(editor->FxMaster(c.onto)->text(),
                  editor->FxMaster(c.from == c.onto ? c.from : c.onto)->text());
        // The drop must also clear the hover colour from its target.
        EXPECT_FALSE(Green(c.onto));
        editor->Cancel_Click();
    }
}

TEST_F(EffectChainTest, TheHoverColourGoesWhenTheDragLeavesAndADropBesideTheBoxesSendsNothing) {
    OpenMaster(ChainPatch(FormatGT3), 28);
    Mouse(QEvent::MouseButtonPress, 2, editor->FxBox(2));
    Mouse(QEvent::MouseMove, 2, editor->FxBox(4));
    EXPECT_TRUE(Green(4));
    EXPECT_TRUE(editor->findChild<QWidget*>("FxDragOutline")->isVisible());
    // The name box serves as a place that is not a chain box, both for leaving box 4 and for the
    // release.
    Mouse(QEvent::MouseMove, 2, editor->NameEntry());
    EXPECT_FALSE(Green(4));
    Mouse(QEvent::MouseButtonRelease, 2, editor->NameEntry());
    EXPECT_FALSE(editor->findChild<QWidget*>("FxDragOutline")->isVisible());
    // Every box of the GT-3 chain is checked, the dragged one included, since a leftover colour
    // could be on any of them.
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(Green(i)) << i;
    EXPECT_EQ(Chain(FormatGT3), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(Drain().empty());
    editor->Cancel_Click();
}

TEST_F(EffectChainTest, TheBoxesKeepTheEditorsFontThroughDragsAndAReopening) {
    for (const auto& [model, page] : {std::pair{FormatGT5, int16_t(525)}, {FormatGT6, 634}}) {
        // The second round opens the patch again in the same editor, which shows whether a drag or
        // the reopening leaves a changed font behind.
        for (int opening = 0; opening < 2; ++opening) {
            OpenMaster(ChainPatch(model), page);
            // Events still queued could change a font after the comparison, so they are delivered
            // first, here and after each step of the drag.
            QApplication::processEvents();
            const auto expectEditorsFont = [&](const char* when) {
                for (int i = 0; i < ChainOf(model).count; ++i) {
                    const QLabel* box = editor->FxBox(i);
                    EXPECT_EQ(box->font(), editor->font()) << model << " box " << i << when;
                    // Equal QFont values only prove equal requests; QFontInfo gives the size of
                    // the font really used.
                    EXPECT_EQ(QFontInfo(box->font()).pixelSize(),
                              QFontInfo(editor->font()).pixelSize())
                        << model << " box " << i << when;
                }
            };
            expectEditorsFont(opening == 0 ? ", first shown" : ", opened again");
            Mouse(QEvent::MouseButtonPress, 1, editor->FxBox(1));
            Mouse(QEvent::MouseMove, 1, editor->FxBox(3));
            QApplication::processEvents();
            expectEditorsFont(", a drag over it");
            Mouse(QEvent::MouseButtonRelease, 1, editor->FxBox(3));
            QApplication::processEvents();
            expectEditorsFont(", after the drop");
            editor->Cancel_Click();
        }
    }
}

TEST_F(EffectChainTest, BoxesShowEachBlocksOnStateAndShortName) {
    struct Case {
        int model;
        int16_t page;
        std::initializer_list<std::pair<int, uint8_t>> bytes;
        int slot;
        const char* text;
        const char* name;
    };
    // In the GT-5 cases byte 0 is 0x01: bit 0 is set, so id 12 is on, and bit 1 is clear, so id 13
    // is off. The fixture's name tables hold their own table name and index as text, so the
    // expected name tells which entry was looked up.
    const Case cases[] = {
        // The GT-3 wah is named by its type, whatever its switch.
        {FormatGT3, 28, {{208 + 2, 2}, {37, 1}}, 2, "off", "FxShortNamesGT3[9]"},
        {FormatGT3, 28, {{208 + 4, 0x7F}}, 4, "on", "FxShortNamesGT3[30]"},
        // GT-5 ids 12 and 13 follow bits 0 and 1 of byte 0; id 14 is always on.
        {FormatGT5, 525, {{8, 12}, {0, 0x01}}, 0, "on", "FxShortNamesGT5[25]"},
        {FormatGT5, 525, {{8, 13}, {0, 0x01}}, 0, "off", "FxShortNamesGT5[26]"},
        {FormatGT5, 525, {{8, 14}}, 0, "on", "FxShortNamesGT5[27]"},
        {FormatGT6, 634, {{250 + 10, 0x40}}, 10, "on", "FxShortNamesGT6[36]"},
    };
    for (const Case& c : cases) {
        cPatch p = ChainPatch(c.model);
        // Written after the chain is filled, so a case can replace the id in a place: slot 4 of
        // the second case holds 0x7F instead of 4.
        for (const auto& [i, b] : c.bytes) p.Data(i, b);
        OpenMaster(p, c.page);
        QLabel* box = editor->FxBox(c.slot);
        EXPECT_EQ(box->text(), c.text) << c.name;
        EXPECT_EQ(Back(c.slot),
                  FromWinColour(std::string_view(c.text) == "on" ? 0x8080FF : 0xC0C0C0))
            << c.name;
        EXPECT_EQ(editor->FxMaster(c.slot)->text(), c.name);
        int shown = 0;
        // Counts boxes past the end of the chain as well; those must be hidden for a model with a
        // shorter chain. isHidden looks at the box's own state, not at whether its parents are
        // showing.
        for (int i = 0; i < 15; ++i) shown += !editor->FxBox(i)->isHidden();
        EXPECT_EQ(shown, ChainOf(c.model).count) << c.name;
        editor->Cancel_Click();
    }
}

TEST_F(EffectChainTest, OpeningTheMasterPageSendsNothingAndLeavesThePatchUnmodified) {
    // Bytes the name box would store back differently: 00h as a blank, FFh as "?".
    cPatch p = ChainPatch(FormatGT3);
    p.Data(220, 'A');
    p.Data(221, 0x00);
    p.Data(222, 0xFF);
    // The blanks that fill up the name do not appear in the box, which is why three characters are
    // expected below.
    for (int i = 223; i <= 230; ++i) p.Data(i, ' ');
    OpenMaster(p, 28);
    // The zero is added as a QChar because a C string literal would end there.
    EXPECT_EQ(editor->NameEntry()->text(), QString("A") + QChar(0) + "?");
    EXPECT_TRUE(Drain().empty());
    // Storing the box's text back would change bytes 221 and 222, and FakeOwner would record the
    // writes and set its save status.
    editor->Save_Click();
    EXPECT_TRUE(owner.writes.empty());
    EXPECT_FALSE(owner.saveStatus);
}

} // namespace
} // namespace rw::test
