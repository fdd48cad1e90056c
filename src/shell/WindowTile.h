#pragma once
// Tiling the child windows horizontally, one above the other, each within its own limits so
// that the librarian windows keep their fixed widths. Windows held to a width stand in as
// many columns as fit, and tiles never overlap where the area holds them all; where it
// does not, they overlap over the whole area with every caption in reach.

#include <QList>
#include <QRect>
#include <QSize>

class QMdiArea;

namespace rw {

struct TileLimits {
    QSize minimum;
    QSize maximum;
};

// The places of the windows, in an area of that size, for the windows in the order
// given: column by column and top to bottom from the narrowest (the order given among
// windows of one width); each gets an equal share of the width the columns before it
// left and of the height the windows above it left, held within its limits. Where their
// smallest heights need more than the area, they overlap instead, in the order given,
// each lying over the ones before it: columns spread over the whole width, and in each
// column tops spread down the whole height, so that at least 4 * caption of each
// caption's width and caption of its height show.
QList<QRect> HorizontalTiles(const QSize& area, const QList<TileLimits>& windows, int caption);

// Tiles the area's visible, not minimised windows in their stacking order, and raises
// each in that order.
void TileHorizontally(QMdiArea& area);

} // namespace rw
