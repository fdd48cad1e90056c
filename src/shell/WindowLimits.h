#pragma once
// The size limits of a document window, held on the frame the workspace puts around it.
// Dragging an edge, Tile and Cascade all size the frame, so limits set only on the
// window inside let the frame grow past it (an empty band) or shrink over it.
//
// How a window kind uses it: once its window is in its frame (after
// QMdiArea::addSubWindow), call HoldWindowLimits(*frame, limits) with the limits of the
// window itself in pixels (or, with includeFrame, of the whole frame, as the smallest
// sizes of the web, archive and text windows are given); call it again whenever they change (a
// librarian window converted to another model). The frame's border and title bar are added here and
// followed when the style changes them. While the frame is minimised the workspace
// shrinks it to its title bar; the limits hold again once it is restored.

#include <QSize>
#include <QWidget>

class QMdiSubWindow;

namespace rw {

struct WindowLimits {
    QSize minimum{0, 0};
    QSize maximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    bool includeFrame = false;
};

// Limits of a window kind that only has a smallest size, given in twips for the whole
// window, its border and title bar included.
WindowLimits MinimumTwips(int width, int height);

void HoldWindowLimits(QMdiSubWindow& frame, const WindowLimits& window);

// What HoldWindowLimits last gave the window in frame (no limits when none were given).
WindowLimits HeldWindowLimits(const QMdiSubWindow& frame);

} // namespace rw
