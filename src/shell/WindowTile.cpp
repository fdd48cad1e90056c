#include "shell/WindowTile.h"

#include <algorithm>
#include <numeric>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace rw {

namespace {

int Widest(const TileLimits& limits, const QSize& area) {
    return std::min(limits.maximum.width(), area.width());
}

// The windows, narrowest first, in runs over a number of columns of at most most
// windows each: the last columns take most each and the first what is left, which
// keeps each column's widest window as narrow as it can be. The counts per column,
// with the width the columns need side by side.
std::pair<QList<int>, int> NarrowestSplit(const QList<int>& widths, int columns, int most) {
    const int n = int(widths.size());
    QList<int> counts;
    int needed = 0;
    for (int column = 0, first = 0; column < columns; ++column) {
        const int end =
            column == columns - 1 ? n : std::max(column + 1, n - (columns - column - 1) * most);
        counts.append(end - first);
        needed += widths[end - 1];
        first = end;
    }
    return {counts, needed};
}

// How many windows, narrowest first, each column takes: the most columns that stand
// side by side in the room, the windows shared as evenly as that allows; one column
// when none do, as when a window may grow as wide as the room.
QList<int> ColumnCounts(const QList<int>& widths, int room) {
    const int n = int(widths.size());
    for (int columns = n; columns > 1; --columns) {
        if (columns * std::max(1, widths[0]) > room) continue;
        for (int most = (n + columns - 1) / columns; most <= n - columns + 1; ++most)
            if (auto [counts, needed] = NarrowestSplit(widths, columns, most); needed <= room)
                return counts;
    }
    return {n};
}

} // namespace

QList<QRect> HorizontalTiles(const QSize& area, const QList<TileLimits>& windows) {
    const int n = int(windows.size());
    if (n == 0) return {};
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return Widest(windows[a], area) < Widest(windows[b], area);
    });
    QList<int> widths;
    for (const int i : order) widths.append(Widest(windows[i], area));
    const QList<int> counts = ColumnCounts(widths, area.width());

    QList<QRect> places(n);
    const int columns = int(counts.size());
    int left = 0, first = 0;
    for (int column = 0; column < columns; ++column) {
        // Each window takes an equal share of what the windows before it left, held
        // within its limits; those below never lie under it.
        const int share = (area.width() - left) / (columns - column);
        const int count = counts[column];
        int top = 0, right = left;
        for (int k = 0; k < count; ++k) {
            const TileLimits& limits = windows[order[first + k]];
            const int width = std::clamp(share, limits.minimum.width(), limits.maximum.width());
            const int height = std::clamp(std::max(1, (area.height() - top) / (count - k)),
                                          limits.minimum.height(), limits.maximum.height());
            places[order[first + k]] = QRect(left, top, width, height);
            top += height;
            right = std::max(right, left + width);
        }
        first += count;
        left = right;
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
