// The editor window's outline against the plain way of making it, a path union of the
// rounded body and the two round ends rounded to whole pixels: the same pixels at every
// screen scale a window system gives, the two counts apart too.

#include <QPainterPath>
#include <QPolygon>

#include <gtest/gtest.h>

#include "editor/EditorOutline.h"

namespace rw {
namespace {

QRegion UnitedOutline(int tx, int ty) {
    const auto px = [&](int left, int top, int right, int bottom) {
        return QRectF(left / tx, top / ty, right / tx - left / tx, bottom / ty - top / ty);
    };
    QPainterPath body;
    body.addRoundedRect(px(180, 0, 8490, 5040), 2850 / tx / 2.0, 795 / ty / 2.0);
    QPainterPath ends;
    ends.addEllipse(px(0, 270, 570, 4770));
    ends.addEllipse(px(8100, 270, 8670, 4770));
    return QRegion(body.united(ends).toFillPolygon().toPolygon());
}

TEST(EditorOutline, IsThePathUnionToThePixelAtEveryScale) {
    for (int tx = 1; tx <= 30; ++tx) {
        for (int ty = 1; ty <= 30; ++ty) {
            const QRegion outline = EditorOutline(tx, ty);
            const QRegion united = UnitedOutline(tx, ty);
            ASSERT_FALSE(outline.isEmpty());
            EXPECT_TRUE((outline ^ united).isEmpty())
                << tx << " x " << ty << " twips per pixel: " << (outline ^ united).rectCount()
                << " runs apart";
        }
    }
}

TEST(EditorOutline, HasRoundEndsOutsideTheBody) {
    const QRegion outline = EditorOutline(15, 15);
    EXPECT_EQ(outline.boundingRect(), QRect(0, 0, 578, 336));
    EXPECT_TRUE(outline.contains(QPoint(1, 168)));   // the left end's middle, left of the body
    EXPECT_TRUE(outline.contains(QPoint(577, 168))); // the right end's
    EXPECT_FALSE(outline.contains(QPoint(1, 20)));   // above the left end
    EXPECT_FALSE(outline.contains(QPoint(14, 2)));   // the body's rounded corner
    EXPECT_TRUE(outline.contains(QPoint(289, 1)));   // the body's top edge
}

} // namespace
} // namespace rw
