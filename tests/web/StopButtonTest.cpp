// Stop during a transfer is a whole button in view, however wide the web window is
// and wherever it lies in the work area, and a click on it ends the transfer.
#include <QLabel>

#include "WebFormFixture.h"

using namespace rw;
using namespace rw::test;

namespace {

// Where a widget of the window lies in the work area's viewport.
QRect InView(const QWidget* w, const QMdiArea& area) {
    return QRect(w->mapTo(area.viewport(), QPoint()), w->size());
}

TEST_F(WebFormTest, StopIsAWholeButtonInViewAtEveryWidthAndAClickOnItEndsTheTransfer) {
    Type(Http("/trickle.htm"));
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
        form->parentWidget()->setGeometry(place.x, 0, place.width, 500);
        QCoreApplication::processEvents();
        const std::string where = std::to_string(place.x) + "+" + std::to_string(place.width);
        ASSERT_TRUE(stop->isVisible()) << where;
        EXPECT_EQ(stop->size(), neighbour) << where;
        EXPECT_TRUE(view.contains(InView(stop, area))) << where;
        // Nothing lies over it.
        EXPECT_EQ(area.viewport()->childAt(InView(stop, area).center()), stop) << where;
    }

    QSignalSpy done(form, &WebForm::NavigationDone);
    const QPoint centre = InView(stop, area).center();
    QWidget* under = area.viewport()->childAt(centre);
    ASSERT_TRUE(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(area.viewport(), centre));
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(form->Transferring());
    EXPECT_EQ(form->StatusText(1), "Ready");
}

} // namespace
