// Stop during a transfer is a whole button in view, however wide the web window is
// and wherever it lies in the work area, and a click on it ends the transfer.
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "WebFixture.h"
#include "controls/SkinButton.h"
#include "shell/FileBuffer.h"
#include "shell/Settings.h"
#include "web/WebForm.h"
#include "web/WebWindow.h"

using namespace rw;
using namespace rw::test;

namespace {

class StopButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!WebServers::Get().Http().Running())
            GTEST_SKIP() << WebServers::Get().Http().Problem().toStdString();
        Settings = ShellSettings{};
        BufferState = BufferIdle;
        area.resize(900, 600);
        area.show();
        form = OpenWebWindow(area);
        ASSERT_TRUE(form);
    }
    void TearDown() override {
        if (form) form->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class T> T* Child(const char* name) { return form->findChild<T*>(name); }
    QWidget* Frame() { return form->parentWidget(); }
    // Where a widget of the window lies in the work area's viewport.
    QRect InView(const QWidget* w) { return QRect(w->mapTo(area.viewport(), QPoint()), w->size()); }

    QMdiArea area;
    WebForm* form = nullptr;
};

TEST_F(StopButtonTest, StopIsAWholeButtonInViewAtEveryWidthAndAClickOnItEndsTheTransfer) {
    auto* address = Child<QLineEdit>("InternetAddress");
    address->setText(QString::fromStdString(WebServers::Get().Http().Url("/trickle.htm")));
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Child<QLabel>("ProgLabel")->isHidden(); }, 10000));
    const QWidget* stop = Child<SkinButton>("Abort");
    const QSize neighbour = Child<SkinButton>("AddButton")->size();
    const QRect view = area.viewport()->rect();

    struct Place {
        int x, width;
    };
    // The first width, wider than the area, a window dragged past the area's right edge
    // and one past its left edge.
    for (const Place place : {Place{0, 600}, Place{0, 900}, Place{0, 1500}, Place{0, 2400},
                              Place{500, 700}, Place{-200, 800}}) {
        Frame()->setGeometry(place.x, 0, place.width, 500);
        QCoreApplication::processEvents();
        const std::string where = std::to_string(place.x) + "+" + std::to_string(place.width);
        ASSERT_TRUE(stop->isVisible()) << where;
        EXPECT_EQ(stop->size(), neighbour) << where;
        EXPECT_TRUE(view.contains(InView(stop))) << where;
        // Nothing lies over it.
        EXPECT_EQ(area.viewport()->childAt(InView(stop).center()), stop) << where;
    }

    QSignalSpy done(form, &WebForm::NavigationDone);
    const QPoint centre = InView(stop).center();
    QWidget* under = area.viewport()->childAt(centre);
    ASSERT_TRUE(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(area.viewport(), centre));
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(form->Transferring());
    EXPECT_EQ(form->StatusText(1), "Ready");
}

} // namespace
