#pragma once
// Window > Cascade: each child window below the caption of the one behind it, in their
// stacking order, so that the window in front stays in front and every caption shows;
// each also a step to the right, as far as its right end, where its caption buttons are,
// stays in the workspace: a window as wide as the workspace cascades downward only.

#include <QList>
#include <QPoint>
#include <QSize>

class QMdiArea;

namespace rw {

// The places, from the workspace's origin, of windows of those sizes in the order
// given, stepping by the caption's height while the caption lies in the workspace, then
// from the top again. Where a window reaches past the bottom the vertical scroll bar
// shows, and the workspace is scrollBar narrower.
QList<QPoint> CascadePlaces(const QSize& workspace, const QList<QSize>& windows, int step,
                            int scrollBar);

// Cascades the area's visible windows that are not minimised, a maximised one restored
// first, each placed as for the size it asks for, then reaching down to the workspace's
// bottom and across to its right edge as far as its limits let it.
void CascadeWindows(QMdiArea& area);

} // namespace rw
