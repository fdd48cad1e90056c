#pragma once
// Tiling the child windows horizontally: one above the other, each as wide as the area
// allows within its own limits, so the librarian windows keep their fixed widths.

#include <QList>
#include <QRect>
#include <QSize>

class QMdiArea;

namespace rw {

struct TileLimits {
    QSize minimum;
    QSize maximum;
};

// The places of the windows, top to bottom in the order given, in an area of that size;
// each gets an equal share of the height, held within its limits.
QList<QRect> HorizontalTiles(const QSize& area, const QList<TileLimits>& windows);

// Tiles the area's visible, not minimised windows in their stacking order.
void TileHorizontally(QMdiArea& area);

} // namespace rw
