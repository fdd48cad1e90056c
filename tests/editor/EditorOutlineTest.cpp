// The editor window's outline against the plain way of making it, a path union of the
// rounded body and the two round ends rounded to whole pixels: the same pixels at every
// screen scale a window system gives, the two counts apart too.

#include <QPolygon>

#include <gtest/gtest.h>

#include "editor/EditorOutline.h"

namespace rw {
namespace {

QRegion UnitedOutline(int tx, int ty) {
    const EditorShapes s = EditorShapesAt(tx, ty);
    return QRegion(s.body.united(s.ends).toFillPolygon().toPolygon());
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
