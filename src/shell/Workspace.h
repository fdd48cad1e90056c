#pragma once
// The main window's workspace keeps its windows within reach: scroll bars when a window
// reaches past it, and every new window wholly inside, made smaller to fit where its
// limits let it, else with every caption in sight; no part of a window lies left of or
// above the origin.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

namespace rw {

void KeepWindowsInSight(QMdiArea& area);

// Where a new window goes among the others: the first free place, row by row from the top
// left, wholly inside the workspace and over no other window; else the first cascade place
// (steps of `step` down and right) that covers no other caption, wholly inside where one
// is, else with its caption and buttons in the workspace, starting again at the top left
// when every one covers a caption. A window reaching past the bottom brings the vertical
// scroll bar, scrollBar wide (0 when it shows already). A window that may be made as small
// as minimum is made smaller than window where that is what keeps it wholly inside the
// workspace, at a free place or a cascade place.
QRect NewWindowRect(const QSize& workspace, const QSize& window, const QSize& minimum,
                    const QList<QRect>& others, int step, int scrollBar = 0);

// Where a window with that place goes so that it lies wholly inside a workspace of
// that size, moved no further than that needs; in a direction it does not fit, at the
// workspace's edge (left or top), so that the scroll bars reach the rest.
QPoint WholeInsidePlace(const QSize& workspace, const QRect& window);

// Moves a frame that reaches past the workspace's right or bottom edge back inside it
// (a window that grew: a set converted to a wider model).
void KeepWholeInside(QMdiSubWindow& frame);

} // namespace rw
