// Where the workspace puts a new window: wholly inside where it fits, in the first free
// place; at the origin where it does not; never left of or above the origin.

#include "shell/Workspace.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace rw;

TEST(NewWindowPlace, FitsDoesNotFitAndSeveralWindows) {
    const QSize view(1000, 600);
    struct Case {
        const char* what;
        QSize window;
        QList<QRect> others;
        QPoint place;
    };
    const Case cases[] = {
        {"the first window at the origin", {400, 300}, {}, {0, 0}},
        {"too wide: at the origin", {1200, 300}, {}, {0, 0}},
        {"too tall, beside another: at the origin", {300, 700}, {{0, 0, 400, 300}}, {0, 0}},
        {"beside the first", {400, 300}, {{0, 0, 400, 300}}, {400, 0}},
        {"below, when the row is full",
         {400, 300},
         {{0, 0, 400, 300}, {400, 0, 500, 300}},
         {0, 300}},
        {"in a gap to the right of a lower window",
         {300, 200},
         {{0, 0, 900, 300}, {0, 300, 500, 300}},
         {500, 300}},
        {"no free place: cascaded inside the workspace",
         {600, 400},
         {{0, 0, 500, 300}, {500, 300, 500, 300}},
         {40, 40}},
    };
    for (const Case& c : cases) {
        const QPoint place = NewWindowPlace(view, c.window, c.others, 20);
        EXPECT_EQ(place, c.place) << c.what;
        EXPECT_GE(place.x(), 0) << c.what;
        EXPECT_GE(place.y(), 0) << c.what;
    }
}

TEST(NewWindowPlace, AWindowLargerThanTheViewOpensAtTheOriginAlsoWhenSizedAfterShowing) {
    QMdiArea area;
    KeepWindowsInSight(area);
    area.resize(700, 400);
    // Added while the workspace is hidden, as a file named on the command line is.
    auto* wide = new QWidget;
    wide->resize(300, 200);
    QMdiSubWindow* first = area.addSubWindow(wide);
    first->show();
    area.show();
    // Its size comes from its contents just after it is shown (a set window's model).
    first->resize(900, 300);
    EXPECT_EQ(first->pos(), QPoint(0, 0));

    auto* small = new QWidget;
    small->resize(200, 100);
    QMdiSubWindow* second = area.addSubWindow(small);
    second->show();
    const QRect inside(QPoint(0, 0), area.viewport()->size());
    EXPECT_GE(second->x(), 0);
    EXPECT_GE(second->y(), 0);
    EXPECT_TRUE(inside.contains(second->geometry())) << "fits: wholly inside";
    EXPECT_FALSE(second->geometry().intersects(first->geometry())) << "in a free place";
}
