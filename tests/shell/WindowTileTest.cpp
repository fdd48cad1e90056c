// Window > Tile: side by side without overlapping where the workspace holds the windows,
// else overlapping over the whole workspace with every caption in reach.

#include "shell/WindowTile.h"

#include <gtest/gtest.h>

#include "TestPrint.h"

using namespace rw;

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << '{' << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << '}';
}

namespace {

constexpr int Caption = 22;
const QSize Big(100000, 100000);
const TileLimits Set{{702, 382}, {702, 800}};  // a librarian window: its width is fixed
const TileLimits Wide{{804, 382}, {804, 800}}; // a GT-5 set, wider by its fifth column

TEST(WindowTile, TilesFillTheWorkspaceWithinEachWindowsLimits) {
    const TileLimits text{{473, 321}, Big};
    const TileLimits tall{{50, 300}, Big};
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
         {{{50, 50}, {600, 100}}, text, tall},
         {{0, 0, 600, 100}, {0, 100, 600, 350}, {0, 450, 600, 350}}},
        {"eight sets too many for two columns: four columns of two, overlapping",
         {1600, 940},
         {Set, Set, Set, Set, Set, Set, Set, Set},
         {{0, 0, 702, 470},
          {0, 470, 702, 470},
          {299, 0, 702, 470},
          {299, 470, 702, 470},
          {598, 0, 702, 470},
          {598, 470, 702, 470},
          {898, 0, 702, 470},
          {898, 470, 702, 470}}},
        {"three sets lower than two of them: three full-height columns, overlapping",
         {1280, 700},
         {Set, Set, Set},
         {{0, 0, 702, 700}, {289, 0, 702, 700}, {578, 0, 702, 700}}},
        {"too low for one: each caption below the one behind it",
         {806, 338},
         {Set, Set, Set},
         {{0, 0, 702, 382}, {0, 22, 702, 382}, {104, 0, 702, 382}}},
        {"no window", {600, 450}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HorizontalTiles(c.area, c.windows, Caption), c.tiles) << c.what;
}

// The part of tile i's caption, at its left, that no window over it covers.
bool CaptionInReach(const QList<QRect>& tiles, qsizetype i) {
    const QRect grip(tiles[i].topLeft(), QSize(4 * Caption, Caption));
    if (!tiles[i].contains(grip)) return false;
    for (qsizetype j = i + 1; j < tiles.size(); ++j)
        if (tiles[j].intersects(grip)) return false;
    return true;
}

TEST(WindowTile, AtEveryScreenSizeTheTilesUseTheWorkspaceAndEveryCaptionIsInReach) {
    // The workspace of the main window maximised on each screen, below its caption and
    // menu bar and above its status bar.
    const QSize workspaces[] = {{1024, 668}, {1280, 700}, {1920, 980}};
    for (const QSize& area : workspaces)
        for (int n = 1; n <= 8; ++n)
            for (const bool mixed : {false, true}) {
                QList<TileLimits> windows;
                for (int k = 0; k < n; ++k) windows.append(mixed && k % 2 ? Wide : Set);
                const QList<QRect> tiles = HorizontalTiles(area, windows, Caption);
                const auto what = testing::Message() << area.width() << "x" << area.height() << ", "
                                                     << n << (mixed ? " mixed" : "");
                ASSERT_EQ(tiles.size(), n) << what;
                bool overlap = false;
                QRect used;
                for (qsizetype i = 0; i < n; ++i) {
                    EXPECT_TRUE(QRect({0, 0}, area).contains(tiles[i])) << what << ": " << i;
                    EXPECT_EQ(tiles[i].width(), windows[i].minimum.width()) << what << ": " << i;
                    EXPECT_GE(tiles[i].height(), windows[i].minimum.height()) << what;
                    EXPECT_TRUE(CaptionInReach(tiles, i)) << what << ": " << i;
                    for (qsizetype j = i + 1; j < n; ++j)
                        overlap = overlap || tiles[i].intersects(tiles[j]);
                    used |= tiles[i];
                }
                if (overlap) {
                    EXPECT_EQ(used, QRect({0, 0}, area)) << what << ": overlapping, all of it";
                }
            }
}

} // namespace
