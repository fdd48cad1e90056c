#include "shell/WindowTile.h"

#include <algorithm>
#include <numeric>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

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

// Windows from first on, count of them, one above the other from left: each an equal
// share of the height the ones above it left, held within its limits. The bottom of the
// last.
int Stack(const QSize& area, const QList<TileLimits>& windows, const QList<int>& order, int first,
          int count, int left, int width, QList<QRect>& places) {
    int top = 0;
    for (int k = 0; k < count; ++k) {
        const TileLimits& limits = windows[order[first + k]];
        const int w = std::clamp(width, limits.minimum.width(), limits.maximum.width());
        const int height = std::clamp(std::max(1, (area.height() - top) / (count - k)),
                                      limits.minimum.height(), limits.maximum.height());
        places[order[first + k]] = QRect(left, top, w, height);
        top += height;
    }
    return top;
}

// Windows that need more than the area side by side: in columns spread over its whole
// width, each over the one to its left, and within a column each over the one above
// where their smallest heights need more than the area's; a step of a column's left and
// of a window's top uncovers each caption, at least reach wide and caption high.
QList<QRect> Overlapping(const QSize& area, const QList<TileLimits>& windows, int caption) {
    const int n = int(windows.size());
    int lowest = 1, widest = 0;
    for (const TileLimits& w : windows) {
        lowest = std::max(lowest, w.minimum.height());
        widest = std::max(widest, w.minimum.width());
    }
    const int reach = 4 * caption;
    const int fit = std::max(1, area.height() / lowest);
    int columns = (n + fit - 1) / fit;
    const auto width = [&](int c) {
        return std::min(area.width(), std::max(widest, area.width() / c));
    };
    const auto most = 1 + std::max(0, area.width() - width(columns)) / std::max(1, reach);
    columns = std::max(1, std::min(columns, most));
    const int tile = width(columns);

    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    QList<QRect> places(n);
    for (int column = 0, first = 0; column < columns; ++column) {
        const int count = n / columns + (column < n % columns ? 1 : 0);
        int left = columns > 1 ? column * (area.width() - tile) / (columns - 1) : 0;
        if (column == columns - 1) {
            // The last column ends at the right edge, as wide as its widest window.
            int own = 0;
            for (int k = 0; k < count; ++k)
                own = std::max(own, std::clamp(tile, windows[first + k].minimum.width(),
                                               windows[first + k].maximum.width()));
            left = std::max(0, area.width() - own);
        }
        if (Stack(area, windows, order, first, count, left, tile, places) > area.height()) {
            const int last = places[first + count - 1].height();
            const int down =
                count > 1 ? std::max(caption, (area.height() - last) / (count - 1)) : 0;
            for (int k = 0; k < count; ++k) {
                const TileLimits& limits = windows[first + k];
                const int top = k * down;
                places[first + k].moveTop(top);
                places[first + k].setHeight(std::clamp(area.height() - top, limits.minimum.height(),
                                                       limits.maximum.height()));
            }
        }
        for (int k = 0; k < count; ++k) {
            QRect& place = places[first + k];
            place.moveLeft(std::min(left, std::max(0, area.width() - place.width())));
        }
        first += count;
    }
    return places;
}

} // namespace

QList<QRect> HorizontalTiles(const QSize& area, const QList<TileLimits>& windows, int caption) {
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
    for (int column = 0, left = 0, first = 0; column < columns; ++column) {
        // Each column an equal share of the width the columns before it left.
        const int share = (area.width() - left) / (columns - column);
        if (Stack(area, windows, order, first, counts[column], left, share, places) > area.height())
            return Overlapping(area, windows, caption);
        int right = left;
        for (int k = 0; k < counts[column]; ++k)
            right = std::max(right, places[order[first + k]].right() + 1);
        first += counts[column];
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
    if (children.isEmpty()) return;
    const int caption =
        children[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, children[0]);
    const QList<QRect> places = HorizontalTiles(area.viewport()->size(), limits, caption);
    // In their order, each over the ones before it, as the places are made for.
    for (qsizetype i = 0; i < children.size(); ++i) {
        children[i]->setGeometry(places[i]);
        children[i]->raise();
    }
}

} // namespace rw
