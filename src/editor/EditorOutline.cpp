/*
 * Builds the window's mask by uniting a rounded rectangle with two ellipses, given in twips.
 */
#include "editor/EditorOutline.h"

#include <QPainterPath>
#include <QPolygon>

namespace rw {

QRegion EditorOutline(int tx, int ty) {
    const auto px = [&](int left, int top, int right, int bottom) {
        // Edges are divided as integers before the width is taken: at 15 twips, 566 - 12 = 554.
        return QRectF(left / tx, top / ty, right / tx - left / tx, bottom / ty - top / ty);
    };
    QPainterPath body;
    body.addRoundedRect(px(180, 0, 8490, 5040), 2850 / tx / 2.0, 795 / ty / 2.0);
    QPainterPath ends;
    ends.addEllipse(px(0, 270, 570, 4770));
    ends.addEllipse(px(8100, 270, 8670, 4770));
    return QRegion(body.united(ends).toFillPolygon().toPolygon());
}

} // namespace rw
