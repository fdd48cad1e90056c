// The editor's block row: on every kind of page, nothing the window stacks above the row
// covers any part of a block button, and a block's tab answers wherever it is clicked.

#include <QTest>
#include <QWidget>

#include "EditorFixture.h"
#include "editor/BlockRow.h"
#include "editor/ClickImage.h"
#include "patchdata/Models.h"

namespace rw::test {
namespace {

TEST_F(EditorTest, NothingCoversTheBlockButtonsOnAnyPage) {
    const struct {
        int model;
        int16_t page;
        const char* what;
    } cases[] = {
        {FormatGT5, 500, "GT-5 FB, a type row of two"},
        {FormatGT3, 0, "GT-3 SFX, a type row of six"},
        {FormatGT3, 13, "GT-3 MOD, the ten-slot row"},
        {FormatGT6, 600, "GT-6 first block"},
        {FormatGT5, 526, "GT-5 EXP pedal, the assign row"},
        {FormatGT5, 525, "GT-5 master"},
    };
    for (const auto& c : cases) {
        Open(PatchOf(c.model));
        editor->State().PageCode = c.page;
        editor->BuildEffectPage(-1);
        const QWidget* row = editor->OnOff2(0)->parentWidget();
        const QObjectList& stack = editor->children(); // bottom to top
        for (qsizetype k = stack.indexOf(row) + 1; k < stack.size(); ++k) {
            const auto* above = qobject_cast<const QWidget*>(stack[k]);
            if (!above || !above->isVisible()) continue;
            for (int i = 0; i < int(BlockRow(c.model).size()); ++i) {
                const QWidget* b = editor->OnOff2(i);
                const QRect button(b->mapTo(editor.get(), QPoint(0, 0)), b->size());
                EXPECT_FALSE(above->geometry().intersects(button))
                    << c.what << ": " << above->objectName().toStdString() << " over button " << i;
            }
        }
    }
}

// A click at every height of a block's tab, its caption as well as its lamp, shows the
// block's page and switches nothing; a click on the lamp of the block shown switches it.
TEST_F(EditorTest, ABlockTabShowsItsPageWhereverItIsClicked) {
    for (int model : {FormatGT3, FormatGT5, FormatGT6}) {
        Open(PatchOf(model));
        const auto blocks = BlockRow(model);
        QWidget* row = editor->OnOff2(0)->parentWidget();
        for (int i = 1; i < int(blocks.size()); ++i) {
            const QWidget* lamp = editor->OnOff2(i);
            const int x = lamp->geometry().center().x();
            for (int y = 0; y <= lamp->geometry().bottom(); ++y) {
                editor->OnOff2_Click(0);
                Drain();
                QWidget* under = row->childAt(x, y);
                if (!under) continue; // the row's own ground between caption and lamp
                QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(row, QPoint(x, y)));
                EXPECT_EQ(editor->State().CurFx, i)
                    << "GT-" << model << " block " << i << " clicked " << y << " px down the row";
                EXPECT_EQ(editor->State().PageCode, BlockPage(model, i, editor->State().WorkData));
                EXPECT_TRUE(Drain().empty()) << "selecting a block switches nothing";
            }
        }
        // The lamp of the block shown switches it; its caption leaves it as it is.
        editor->OnOff2_Click(1);
        Drain();
        const bool on = BlockIsOn(model, 1, editor->State().WorkData);
        QTest::mouseClick(editor->FxSelLabel(2), Qt::LeftButton);
        EXPECT_EQ(BlockIsOn(model, 1, editor->State().WorkData), on) << "GT-" << model;
        QTest::mouseClick(editor->OnOff2(1), Qt::LeftButton);
        EXPECT_NE(BlockIsOn(model, 1, editor->State().WorkData), on) << "GT-" << model;
    }
}

} // namespace
} // namespace rw::test
