#pragma once
// The main window's workspace keeps its windows within reach: it shows scroll bars when
// a window reaches past it, and a new window that would open outside the part in view
// is placed, cascaded from the top left, where it can be seen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QMdiArea;

namespace rw {

void KeepWindowsInSight(QMdiArea& area);

// Where a new window goes that the workspace first put at proposed, in a view of that
// size with others windows open already: where it was, when all of it is in view; else
// the next cascade place from the top left, one title bar further for each open window
// and starting again at the top once the upper third of the view is used.
QPoint NewWindowPlace(const QSize& view, const QRect& proposed, int others, int step);

} // namespace rw
