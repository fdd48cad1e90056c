// The main window's status bar after a save: the save's message and the MIDI sign each in
// a panel of their own, both readable, and the save's message only beside its own set.

#include <QStatusBar>

#include "shell/StatusPanel.h"

#include "WindowFixture.h"

namespace rw {
namespace {

class StatusBarTest : public SyxFormTest {
  protected:
    void SetUp() override {
        SyxFormTest::SetUp();
        mdi->resize(1280, 800);
        mdi->statusBar()->show();
    }
    // The shown label of the status bar whose text holds part, or none.
    QLabel* Showing(const QString& part) const {
        QApplication::processEvents();
        for (QLabel* label : mdi->statusBar()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(part)) return label;
        return nullptr;
    }
    void Close(SyxForm* form) {
        form->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(StatusBarTest, TheSavesMessageAndTheMidiSignAreNeverDrawnOverEachOther) {
    SyxForm* form = Open("live.syx", SetOf(6, {{0, 0}, {0, 1}}));
    ASSERT_TRUE(form->SaveFile(false));
    mdi->MidiPortLost(true, "GT-6 MIDI OUT", PortLoss::Device);
    const QLabel* saved = Showing("live.syx now holds 2 patches.");
    const QLabel* sign = Showing("MIDI output port not there");
    ASSERT_NE(saved, nullptr) << "the save's message is a panel of its own";
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(saved->geometry().intersects(sign->geometry()));
    EXPECT_EQ(mdi->statusBar()->currentMessage(), "") << "nothing is painted across the bar";
    EXPECT_EQ(saved->text(), "live.syx now holds 2 patches.") << "not cut";
    EXPECT_EQ(sign->text(), "MIDI output port not there: \"GT-6 MIDI OUT\"") << "not cut";
}

TEST_F(StatusBarTest, TheSavesMessageGoesWithItsSetOrWhenAnotherSetTakesItsPlace) {
    SyxForm* a = Open("a.syx", SetOf(6, {{0, 0}}));
    ASSERT_TRUE(a->SaveFile(false));
    ASSERT_NE(Showing("a.syx now holds"), nullptr);
    SyxForm* b = Open("b.syx", SetOf(3, {{0, 0}}));
    EXPECT_EQ(Showing("a.syx now holds"), nullptr) << "another set is the active one";
    ASSERT_TRUE(b->SaveFile(false));
    EXPECT_NE(Showing("b.syx now holds"), nullptr);
    Close(b);
    EXPECT_EQ(Showing("b.syx now holds"), nullptr) << "its window has gone";
    mdi->Area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    ASSERT_TRUE(a->SaveFile(false));
    Close(a);
    EXPECT_EQ(Showing("now holds"), nullptr) << "the last window has gone";
}

// The visible panels of the status bar: the save's message and the MIDI sign.
QList<StatusPanel*> ShownPanels(MDI& mdi) {
    QList<StatusPanel*> shown;
    for (StatusPanel* panel : mdi.statusBar()->findChildren<StatusPanel*>())
        if (panel->isVisible()) shown.append(panel);
    return shown;
}

// A panel tall enough for its whole text broken into lines at its width, within the bar.
bool ShowsWhole(const StatusPanel& panel) {
    const QRect room = panel.contentsRect();
    const QRect needed = panel.fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                          Qt::TextWrapAnywhere, panel.WholeText());
    return needed.height() <= room.height() &&
           panel.parentWidget()->rect().contains(panel.geometry());
}

void ExpectEveryMessageWhole(MDI& mdi, const std::string& where) {
    // The bar grows once its panels have laid their lines out at their new widths.
    const bool settled = QTest::qWaitFor(
        [&] {
            const QList<StatusPanel*> shown = ShownPanels(mdi);
            return std::all_of(shown.begin(), shown.end(),
                               [](const StatusPanel* p) { return ShowsWhole(*p); });
        },
        2000);
    EXPECT_TRUE(settled) << where;
    const QList<StatusPanel*> shown = ShownPanels(mdi);
    EXPECT_EQ(shown.size(), 2) << where << ": the save's message and the MIDI sign";
    for (const StatusPanel* panel : shown) {
        EXPECT_EQ(panel->text().toStdString(), panel->WholeText().toStdString()) << where;
        EXPECT_TRUE(ShowsWhole(*panel)) << where << ": " << panel->WholeText().toStdString()
                                        << " in " << panel->width() << "x" << panel->height();
    }
}

TEST_F(StatusBarTest, EveryMessageReadsWholeAtTheFirstWindowSizeAndAfterAnyResize) {
    mdi->resize(820, 399); // the main window's first size
    const QString path = Write("g3.syx", SetOf(3, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}));
    OpenDocument(path, path, false, DocumentByName, false);
    SyxForm* form = Newest();
    ASSERT_NE(form, nullptr);
    Click(form, 0, 0);
    answers = {MsgAnswer::No}; // only the selected patch
    ASSERT_FALSE(form->SaveFile(false));
    mdi->MidiPortsMissing("GT-3 MIDI IN with a long name", "GT-3 MIDI OUT with a long name");
    const auto* saved = mdi->statusBar()->findChild<StatusPanel*>("SaveStatus");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->WholeText(),
              "g3.syx now holds 1 patch of the 5 in this window, which is still unsaved.");
    ExpectEveryMessageWhole(*mdi, "the first size");
    for (const QSize size : {QSize(640, 420), QSize(1280, 760), QSize(700, 400), QSize(820, 399)}) {
        mdi->resize(size);
        ExpectEveryMessageWhole(*mdi,
                                std::to_string(size.width()) + "x" + std::to_string(size.height()));
    }
}

} // namespace
} // namespace rw
