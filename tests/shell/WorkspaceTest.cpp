// Where the workspace puts a new window: wholly inside where it fits, in the first free
// place; else cascaded, clear of every other window's caption, its caption buttons in the
// workspace wherever it is not wider; never left of or above the origin.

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
        {"too tall, beside another: below its caption", {300, 700}, {{0, 0, 400, 300}}, {20, 20}},
        {"beside the first", {400, 300}, {{0, 0, 400, 300}}, {400, 0}},
        {"below, when the row is full",
         {400, 300},
         {{0, 0, 400, 300}, {400, 0, 500, 300}},
         {0, 300}},
        {"in a gap to the right of a lower window",
         {300, 200},
         {{0, 0, 900, 300}, {0, 300, 500, 300}},
         {500, 300}},
        {"no free place: the next cascade place",
         {600, 400},
         {{0, 0, 600, 400}, {20, 20, 600, 400}},
         {40, 40}},
        {"no free place: below every caption",
         {600, 400},
         {{0, 0, 500, 300}, {500, 300, 500, 300}},
         {320, 320}},
    };
    for (const Case& c : cases) {
        const QPoint place = NewWindowRect(view, c.window, c.window, c.others, 20).topLeft();
        EXPECT_EQ(place, c.place) << c.what;
        EXPECT_GE(place.x(), 0) << c.what;
        EXPECT_GE(place.y(), 0) << c.what;
    }
    // Captions one under the other down the whole workspace: the cascade starts again.
    QList<QRect> rows;
    for (int y = 0; y < view.height(); y += 20) rows.append(QRect(0, y, 1000, 600));
    EXPECT_EQ(NewWindowRect(view, {900, 500}, {900, 500}, rows, 20).topLeft(), QPoint(0, 0));
    rows.append(QRect(0, 0, 900, 500));
    EXPECT_EQ(NewWindowRect(view, {900, 500}, {900, 500}, rows, 20).topLeft(), QPoint(20, 20));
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

TEST(NewWindowPlace, WindowsOpenedOneAfterAnotherKeepEveryCaptionInSight) {
    // Librarian windows, placed as they open, in the workspace of a main window at its
    // first-run size (the window does not fit wholly) and at a large size.
    constexpr int Caption = 22;
    const struct {
        const char* what;
        QSize workspace;
        QSize window;
    } sizes[] = {
        {"first-run size", {806, 338}, {702, 382}},
        {"first-run size, a window that just fits", {806, 382}, {702, 380}},
        {"first-run size, a window as wide as the workspace", {806, 338}, {806, 382}},
        {"large size", {1600, 920}, {702, 382}},
    };
    for (const auto& s : sizes) {
        for (const int count : {3, 5, 8}) {
            QList<QRect> open;
            for (int n = 0; n < count; ++n)
                open.append(
                    QRect(NewWindowRect(s.workspace, s.window, s.window, open, Caption).topLeft(),
                          s.window));
            for (int i = 0; i < count; ++i) {
                const QRect caption(open[i].topLeft(), QSize(open[i].width(), Caption));
                const QString where = QString("%1, %2 windows, window %3 at %4,%5")
                                          .arg(s.what)
                                          .arg(count)
                                          .arg(i + 1)
                                          .arg(open[i].x())
                                          .arg(open[i].y());
                EXPECT_TRUE(QRect(QPoint(0, 0), s.workspace)
                                .contains(QRect(open[i].topLeft(), QSize(Caption, Caption))))
                    << where.toStdString() << ": its icon lies in the workspace";
                EXPECT_LE(open[i].right(), s.workspace.width() - 1)
                    << where.toStdString() << ": its caption buttons lie in the workspace";
                for (int later = i + 1; later < count; ++later)
                    EXPECT_FALSE(open[later].intersects(caption))
                        << where.toStdString() << ": window " << later + 1 << " covers its caption";
            }
        }
    }
}

TEST(WholeInsidePlace, AGrownWindowMovesBackInsideWhereItFits) {
    const QSize view(1000, 600);
    const struct {
        const char* what;
        QRect window;
        QPoint place;
    } cases[] = {
        {"inside: stays", {300, 200, 400, 300}, {300, 200}},
        {"past the right edge: moved left", {700, 100, 400, 300}, {600, 100}},
        {"past the bottom: moved up", {100, 500, 400, 300}, {100, 300}},
        {"past the lower right corner: moved both ways", {800, 450, 400, 300}, {600, 300}},
        {"wider than the workspace: at its left edge", {300, 100, 1200, 300}, {0, 100}},
        {"taller, past the right edge: at the top, moved left", {700, 200, 400, 900}, {600, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeInsidePlace(view, c.window), c.place) << c.what;
}
