// Window > Tile: side by side at their whole sizes where the workspace holds them so, else
// each smaller than its content; never one over another.

#include "shell/WindowTile.h"

#include <gtest/gtest.h>

#include "TestPrint.h"

using namespace rw;

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << '{' << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << '}';
}

namespace {

const QSize Big(100000, 100000);
// A librarian window: whole at its content's width and design height, never wider, and
// scrolling when smaller.
const TileLimits Set{{180, 110}, {702, 800}, {702, 382}};
const TileLimits Wide{{180, 110}, {804, 800}, {804, 382}}; // a GT-5 set, wider by a column

TEST(WindowTile, TilesFillTheWorkspaceWithinEachWindowsLimits) {
    const TileLimits text{{473, 321}, Big, {}};
    const TileLimits tall{{50, 300}, Big, {}};
    struct Case {
        const char* what;
        QSize area;
        QList<TileLimits> windows;
        QList<QRect> tiles;
    };
    const Case cases[] = {
        {"three sets side by side in two columns of a wide workspace",
         {1600, 940},
         {Set, Set, Set},
         {{0, 0, 702, 800}, {702, 0, 702, 470}, {702, 470, 702, 470}}},
        {"sets of two widths: the narrower first, each column as wide as its widest",
         {1596, 940},
         {Set, Wide, Set},
         {{0, 0, 702, 800}, {702, 470, 804, 470}, {702, 0, 702, 470}}},
        {"a window that can grow: one above the other, as wide as the workspace",
         {1600, 940},
         {Set, text},
         {{0, 0, 702, 470}, {0, 470, 1600, 470}}},
        {"a window held below its share gives the rest to those after it",
         {600, 800},
         {{{50, 50}, {600, 100}, {}}, text, tall},
         {{0, 0, 600, 100}, {0, 100, 600, 350}, {0, 450, 600, 350}}},
        {"eight sets too many for two columns: three columns, each narrower than a set",
         {1600, 940},
         {Set, Set, Set, Set, Set, Set, Set, Set},
         {{0, 0, 533, 470},
          {0, 470, 533, 470},
          {533, 0, 533, 313},
          {533, 313, 533, 313},
          {533, 626, 533, 314},
          {1066, 0, 534, 313},
          {1066, 313, 534, 313},
          {1066, 626, 534, 314}}},
        {"three sets lower than two of them: two columns, the first set alone",
         {1280, 700},
         {Set, Set, Set},
         {{0, 0, 640, 700}, {640, 0, 640, 350}, {640, 350, 640, 350}}},
        {"lower than one: two columns, each narrower and lower than its content",
         {806, 338},
         {Set, Set, Set},
         {{0, 0, 403, 338}, {403, 0, 403, 169}, {403, 169, 403, 169}}},
        {"no window", {600, 450}, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(HorizontalTiles(c.area, c.windows), c.tiles) << c.what;
}

// What a window shows of its whole size in its tile, 1 for all of it.
double Shown(const TileLimits& w, const QRect& tile) {
    return std::min(1.0, double(tile.width()) / w.whole.width()) *
           std::min(1.0, double(tile.height()) / w.whole.height());
}

TEST(WindowTile, AtEveryScreenSizeNoTileCoversAnotherAndEachIsWithinItsLimits) {
    // The workspace of the main window maximised on each screen, below its caption and
    // menu bar and above its status bar.
    const QSize workspaces[] = {{1024, 668}, {1280, 700}, {1920, 980}};
    for (const QSize& area : workspaces)
        for (int n = 1; n <= 8; ++n)
            for (const bool mixed : {false, true}) {
                QList<TileLimits> windows;
                for (int k = 0; k < n; ++k) windows.append(mixed && k % 2 ? Wide : Set);
                const QList<QRect> tiles = HorizontalTiles(area, windows);
                const auto what = testing::Message() << area.width() << "x" << area.height() << ", "
                                                     << n << (mixed ? " mixed" : "");
                ASSERT_EQ(tiles.size(), n) << what;
                double shown = 0;
                for (qsizetype i = 0; i < n; ++i) {
                    EXPECT_TRUE(QRect({0, 0}, area).contains(tiles[i])) << what << ": " << i;
                    const QSize size = tiles[i].size();
                    EXPECT_EQ(size,
                              size.expandedTo(windows[i].minimum).boundedTo(windows[i].maximum))
                        << what << ": " << i;
                    for (qsizetype j = i + 1; j < n; ++j)
                        EXPECT_FALSE(tiles[i].intersects(tiles[j]))
                            << what << ": " << i << ", " << j;
                    shown += Shown(windows[i], tiles[i]);
                }
                // Each shows at least half of what a share of the area would hold.
                EXPECT_GE(shown / n, 0.5 * std::min(1.0, double(area.width()) * area.height() /
                                                             (n * 702.0 * 382.0)))
                    << what;
            }
}

TEST(WindowTile, WindowsWhoseSmallestSizesNeedMoreThanTheAreaGoPastItsEdgesWithoutCovering) {
    const TileLimits text{{473, 321}, Big, {}};
    const QList<TileLimits> windows(6, text);
    const QList<QRect> tiles = HorizontalTiles({900, 500}, windows);
    ASSERT_EQ(tiles.size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        EXPECT_EQ(tiles[i].size(), tiles[i].size().expandedTo(text.minimum)) << i;
        EXPECT_GE(tiles[i].x(), 0);
        EXPECT_GE(tiles[i].y(), 0);
        for (qsizetype j = i + 1; j < 6; ++j) EXPECT_FALSE(tiles[i].intersects(tiles[j])) << i << j;
    }
}

} // namespace
