#pragma once
// The main window's workspace keeps its windows within reach: it shows scroll bars when
// a window reaches past it, and places every new window wholly inside it where it fits,
// else where every window's caption stays in sight, so that no part of a window lies
// left of or above the workspace's origin.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

namespace rw {

void KeepWindowsInSight(QMdiArea& area);

// Where a new window of that size goes in a workspace of that size (from its origin)
// that holds the others already: the first free place, row by row from the top left,
// where it lies wholly inside the workspace and over no other window; else the first
// cascade place (steps of the caption's height down, while its caption and icon lie in
// the workspace, and as many to the right as keep its right end, where its caption
// buttons are, in the workspace) that covers no other window's caption, even where the
// window then reaches past the workspace and the scroll bars reach the rest; when every
// cascade place covers one, the cascade starts again at the top left. A window that
// reaches past the bottom brings the vertical scroll bar, which takes scrollBar of the
// width (0 when it shows already).
QPoint NewWindowPlace(const QSize& workspace, const QSize& window, const QList<QRect>& others,
                      int step, int scrollBar = 0);

// Where a window with that place goes so that it lies wholly inside a workspace of
// that size, moved no further than that needs; in a direction it does not fit, at the
// workspace's edge (left or top), so that the scroll bars reach the rest.
QPoint WholeInsidePlace(const QSize& workspace, const QRect& window);

// Moves a frame that reaches past the workspace's right or bottom edge back inside it
// (a window that grew: a set converted to a wider model).
void KeepWholeInside(QMdiSubWindow& frame);

} // namespace rw
