/*
 * Converts a window's place between twips and pixels and fits it to a screen. The functions share
 * no state: each takes rectangles by reference and returns a new one, so their results can be
 * passed from one to the next.
 */
#include "shell/WindowPlace.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

constexpr int DesignLeft = 165, DesignTop = 450, DesignWidth = 10845, DesignHeight = 5760;
constexpr int GripWidth = 32, GripHeight = 24;

int HalfEven(double v) {
    // In the default rounding mode nearbyint sends halves to the even neighbour: 2.5 gives 2, 3.5
    // gives 4.
    return int(std::nearbyint(v));
}

} // namespace

QRect PlaceInPixels(const WindowPlace& stored, int tppX, int tppY) {
    // At 15 twips per pixel the design place is 723 x 384 at 11, 30. Integer division drops any
    // remainder, and neither divisor may be zero.
    return QRect(stored.Left.value_or(DesignLeft) / tppX, stored.Top.value_or(DesignTop) / tppY,
                 stored.Width.value_or(DesignWidth) / tppX,
                 stored.Height.value_or(DesignHeight) / tppY);
}

QRect FirstRunPlace(const WindowPlace& stored, const QRect& place, const QSize& needed,
                    const QRect& screen) {
    QRect grown = place;
    if (!stored.Width)
        grown.setWidth(std::max(place.width(), std::min(needed.width(), screen.width())));
    if (!stored.Height)
        grown.setHeight(std::max(place.height(), std::min(needed.height(), screen.height())));
    // right() is left + width - 1, hence the + 1. On a screen from 0 to 1023, a width of 800 at
    // 300 moves to 224.
    if (grown.right() > screen.right())
        grown.moveLeft(std::max(screen.left(), screen.right() + 1 - grown.width()));
    if (grown.bottom() > screen.bottom())
        grown.moveTop(std::max(screen.top(), screen.bottom() + 1 - grown.height()));
    return grown;
}

QRect PlaceInTwips(const QRect& pixels, int tppX, int tppY) {
    return QRect(HalfEven(double(pixels.x()) * tppX), HalfEven(double(pixels.y()) * tppY),
                 HalfEven(double(pixels.width()) * tppX), HalfEven(double(pixels.height()) * tppY));
}

QRect KeepOnScreen(const QRect& place, const QList<QRect>& screens) {
    if (screens.isEmpty()) return place;
    // The middle of the top edge, where the title bar is grabbed.
    const int gripWidth = std::min(GripWidth, place.width());
    // A place 800 wide at left 100 has its grip at 484.
    const QRect grip(place.left() + (place.width() - gripWidth) / 2, place.top(), gripWidth,
                     std::min(GripHeight, place.height()));
    for (const QRect& screen : screens)
        if (screen.intersected(grip) == grip) return place;

    const QRect& screen = screens.first();
    QRect moved(QPoint(), QSize(std::min(place.width(), screen.width()),
                                std::min(place.height(), screen.height())));
    moved.moveTopLeft(screen.topLeft());
    return moved;
}

} // namespace rw
