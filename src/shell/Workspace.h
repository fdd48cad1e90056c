#pragma once
// The main window's workspace keeps its windows within reach: it shows scroll bars when
// a window reaches past it, and places every new window wholly inside it where it fits,
// so that no part of a window lies left of or above the workspace's origin.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMdiArea;

namespace rw {

void KeepWindowsInSight(QMdiArea& area);

// Where a new window of that size goes in a workspace of that size (from its origin)
// that holds the others already: the first free place, row by row from the top left,
// where it lies wholly inside the workspace and over no other window; else, when it
// fits, the next cascade place (one step further for each other window, starting again
// at the top left when it would reach past the workspace); when it does not fit at all,
// the workspace's top left, so that the scroll bars reach every part of it.
QPoint NewWindowPlace(const QSize& workspace, const QSize& window, const QList<QRect>& others,
                      int step);

} // namespace rw
