#pragma once
// The size limits of a document window, held on the frame the workspace puts around it:
// dragging an edge, Tile and Cascade all size the frame, so limits set only on the window
// inside would let the frame grow past it or shrink over it.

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

// Call once the window is in its frame (after QMdiArea::addSubWindow), with the window's
// own limits in pixels (with includeFrame, the whole frame's), and again whenever they
// change. The frame's border and title bar are added here and followed when the style
// changes them; a minimised frame shrinks to its title bar and is held again on restore.
void HoldWindowLimits(QMdiSubWindow& frame, const WindowLimits& window);

// What HoldWindowLimits last gave the window in frame (no limits when none were given).
WindowLimits HeldWindowLimits(const QMdiSubWindow& frame);

} // namespace rw
