// The editor's block row: on every kind of page, nothing the window stacks above the row
// covers any part of a block button.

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

} // namespace
} // namespace rw::test
