#include "shell/WindowTile.h"

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace rw {

QList<QRect> HorizontalTiles(const QSize& area, const QList<TileLimits>& windows) {
    QList<QRect> places;
    if (windows.isEmpty()) return places;
    const int share = std::max(1, area.height() / int(windows.size()));
    int top = 0;
    for (const TileLimits& limits : windows) {
        const int width = std::clamp(area.width(), limits.minimum.width(), limits.maximum.width());
        const int height = std::clamp(share, limits.minimum.height(), limits.maximum.height());
        places.append(QRect(0, top, width, height));
        top += share;
    }
    return places;
}

void TileHorizontally(QMdiArea& area) {
    QList<QMdiSubWindow*> children;
    QList<TileLimits> limits;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::StackingOrder)) {
        if (child->isHidden() || child->isMinimized()) continue;
        if (child->isMaximized()) child->showNormal();
        children.append(child);
        limits.append({child->minimumSize(), child->maximumSize()});
    }
    const QList<QRect> places = HorizontalTiles(area.viewport()->size(), limits);
    for (qsizetype i = 0; i < children.size(); ++i) children[i]->setGeometry(places[i]);
}

} // namespace rw
