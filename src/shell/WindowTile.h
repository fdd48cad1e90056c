#pragma once
// Tiling the child windows horizontally, one above the other, each within its own limits so
// that the librarian windows keep their fixed widths. Windows held to a width stand in as
// many columns as fit; tiles never overlap, and a stack whose smallest heights need more
// than the area reaches past its bottom.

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
// left and of the height the windows above it left, held within its limits.
QList<QRect> HorizontalTiles(const QSize& area, const QList<TileLimits>& windows);

// Tiles the area's visible, not minimised windows in their stacking order.
void TileHorizontally(QMdiArea& area);

} // namespace rw
