#include "shell/WindowTile.h"

#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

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
// share of the height the ones above it left, held within its limits.
void Stack(const QSize& area, const QList<TileLimits>& windows, const QList<int>& order, int first,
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
}

// The windows in order, counts[c] of them in column c: each column an equal share of the
// width the columns before it left, as wide as its widest window.
QList<QRect> Columns(const QSize& area, const QList<TileLimits>& windows, const QList<int>& order,
                     const QList<int>& counts) {
    QList<QRect> places(windows.size());
    const int columns = int(counts.size());
    for (int column = 0, left = 0, first = 0; column < columns; ++column) {
        const int share = (area.width() - left) / (columns - column);
        Stack(area, windows, order, first, counts[column], left, share, places);
        int right = left;
        for (int k = 0; k < counts[column]; ++k)
            right = std::max(right, places[order[first + k]].right() + 1);
        first += counts[column];
        left = right;
    }
    return places;
}

bool Inside(const QSize& area, const QList<QRect>& places) {
    return std::all_of(places.begin(), places.end(),
                       [&](const QRect& p) { return QRect(QPoint(0, 0), area).contains(p); });
}

QSize Whole(const TileLimits& w) {
    const QSize whole = w.whole.isValid() ? w.whole : w.minimum;
    return whole.expandedTo(w.minimum).boundedTo(w.maximum);
}

// The part of its whole size a window shows in a place: 1 when nothing is out of sight.
double Shown(const TileLimits& w, const QRect& place) {
    const QSize whole = Whole(w);
    const auto part = [](int shown, int needed) {
        return needed > 0 ? std::min(1.0, double(shown) / needed) : 1.0;
    };
    return part(place.width(), whole.width()) * part(place.height(), whole.height());
}

// Columns, narrowest windows first, as evenly filled as the count allows: the last take
// one more each.
QList<int> EvenCounts(int windows, int columns) {
    QList<int> counts;
    for (int c = 0; c < columns; ++c)
        counts.append(windows / columns + (c >= columns - windows % columns ? 1 : 0));
    return counts;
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

    // Side by side, every window whole, where the area holds them so.
    QList<TileLimits> whole = windows;
    for (TileLimits& w : whole) w.minimum = Whole(w);
    QList<int> widths;
    for (const int i : order) widths.append(Widest(windows[i], area));
    const QList<QRect> sideBySide = Columns(area, whole, order, ColumnCounts(widths, area.width()));
    if (Inside(area, sideBySide)) return sideBySide;

    // Else each smaller than its whole size, scrolling to the rest, in the number of
    // columns that shows the most of them; past the area's edges only where even their
    // smallest sizes need more, the workspace's scroll bars reaching the rest.
    QList<QRect> best;
    double bestShown = -1;
    for (int columns = 1; columns <= n; ++columns) {
        const QList<QRect> places = Columns(area, windows, order, EvenCounts(n, columns));
        double shown = Inside(area, places) ? 0 : -n;
        for (int i = 0; i < n; ++i) shown += Shown(windows[i], places[i]);
        if (shown > bestShown + 1e-9) {
            best = places;
            bestShown = shown;
        }
    }
    return best;
}

int CaptionWidth(const QMdiSubWindow& frame) {
    QStyleOptionTitleBar option;
    option.initFrom(&frame);
    option.titleBarFlags = frame.windowFlags();
    option.titleBarState = int(frame.windowState());
    option.subControls = QStyle::SC_All;
    option.text = frame.windowTitle();
    option.rect = QRect(0, 0, frame.width(),
                        frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame));
    const int label =
        frame.style()
            ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &frame)
            .width();
    const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"), &frame);
    // The frame draws its caption inside a border of up to 4 pixels each side.
    constexpr int Border = 2 * 4;
    return frame.width() - label + caption.horizontalAdvance(frame.windowTitle()) + Border;
}

void TileHorizontally(QMdiArea& area) {
    QList<QMdiSubWindow*> children;
    QList<TileLimits> limits;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::StackingOrder)) {
        if (child->isHidden() || child->isMinimized()) continue;
        if (child->isMaximized()) child->showNormal();
        children.append(child);
        // Never so narrow that the caption, which names the window, is cut.
        const QSize maximum = child->maximumSize();
        const QSize minimum = child->minimumSize().expandedTo(
            QSize(std::min(CaptionWidth(*child), maximum.width()), 0));
        limits.append({minimum, maximum, child->sizeHint()});
    }
    if (children.isEmpty()) return;
    const QList<QRect> places = HorizontalTiles(area.viewport()->size(), limits);
    for (qsizetype i = 0; i < children.size(); ++i) children[i]->setGeometry(places[i]);
}

} // namespace rw
