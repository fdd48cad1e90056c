#pragma once
// Tiling the child windows horizontally, one above the other, each within its own limits.
// No window covers another: where the workspace holds them whole they stand side by side
// in as many columns as fit; where it does not, each is smaller than its content and
// scrolls to the rest, never so narrow that its caption is cut.

#include <QList>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

namespace rw {

struct TileLimits {
    QSize minimum;
    QSize maximum;
    // The smallest size that shows all of the window without scrolling; none: minimum.
    QSize whole;
};

// The places of the windows, in an area of that size, for the windows in the order
// given: column by column and top to bottom from the narrowest (the order given among
// windows of one width); each column an equal share of the width the columns before it
// left, each window an equal share of the height the windows above it left, held within
// its limits. At their whole sizes where the area holds them so side by side, in the most
// columns that fit; else in the number of columns, evenly filled, that shows the most of
// every window, past the area's right or bottom edge only where their smallest sizes need
// more than it has.
QList<QRect> HorizontalTiles(const QSize& area, const QList<TileLimits>& windows);

// How wide the frame must be for its caption to show whole beside its icon and buttons.
int CaptionWidth(const QMdiSubWindow& frame);

// Tiles the area's visible, not minimised windows.
void TileHorizontally(QMdiArea& area);

} // namespace rw
