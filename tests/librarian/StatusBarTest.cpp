// The main window's status bar after a save: the save's message and the MIDI sign each in
// a panel of their own, both readable, and the save's message only beside its own set.

#include <QStatusBar>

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

} // namespace
} // namespace rw
