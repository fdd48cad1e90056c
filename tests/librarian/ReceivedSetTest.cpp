// A set received from the unit opens where its patches are, and says how many arrived.

#include <QStatusBar>

#include "WindowFixture.h"

namespace rw {
namespace {

class ReceivedSetTest : public SyxFormTest {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        mdi->statusBar()->show();
    }
    // The shown label of the status bar whose text is text, or none.
    QLabel* Showing(const QString& text) const {
        QApplication::processEvents();
        for (QLabel* label : mdi->statusBar()->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return label;
        return nullptr;
    }
};

// The first patch that arrived is in view, on the first row shown where the grid can
// scroll that far; the count of what arrived is in the status bar beside the set.
TEST_F(ReceivedSetTest, AReceivedSetOpensAtTheFirstPatchThatArrivedAndSaysHowManyArrived) {
    struct Case {
        const char* what;
        int model;
        std::vector<std::pair<int, int>> cells; // in the order they arrived
        const char* said;
    };
    std::vector<std::pair<int, int>> late;
    for (int bank = 25; bank < 35; ++bank)
        for (int num = 0; num < 4; ++num) late.push_back({bank, num});
    const Case cases[] = {
        {"forty GT-3 patches in banks 26 to 35", 3, late, "40 patches arrived from the unit."},
        {"one GT-6 patch in the last bank", 6, {{34, 3}}, "1 patch arrived from the unit."},
        {"GT-5 patches from group 2 on", 5, {{7, 1}, {2, 0}}, "2 patches arrived from the unit."},
        {"the temporary patch", 6, {{TempBank, 0}}, "1 patch arrived from the unit."},
    };
    for (const Case& c : cases) {
        SyxForm* form = OpenFromMemory(SetOf(c.model, c.cells), true);
        ASSERT_NE(form, nullptr) << c.what;
        QApplication::processEvents();
        const cPatch& first = *form->OnePatch(1);
        const int row = form->Set().BankRow(first.Bank());
        const QScrollBar* bar = form->VScroll1();
        EXPECT_EQ(bar->value(), std::min(row, bar->maximum())) << c.what;
        const int screenRow = row - bar->value();
        EXPECT_GE(screenRow, 0) << c.what;
        EXPECT_LE(screenRow, form->LastVisibleRow()) << c.what;
        EXPECT_NE(Showing(c.said), nullptr) << c.what;
        mdi->Area()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// A set read from a file opens at its top as before, and says nothing of arrivals.
TEST_F(ReceivedSetTest, ASetFromAFileOpensAtTheTop) {
    SyxForm* form = Open("late.syx", SetOf(3, {{30, 0}}));
    QApplication::processEvents();
    EXPECT_EQ(form->VScroll1()->value(), 0);
    EXPECT_EQ(Showing("1 patch arrived from the unit."), nullptr);
}

} // namespace
} // namespace rw
