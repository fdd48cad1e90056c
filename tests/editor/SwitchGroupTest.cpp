// Switch groups over plain picture and label controls: toggling, radio selection,
// painting from the four box pictures, layout, texts, and that code raises no Click.

#include "editor/TwipsPlace.h"
#include "editor/cCheckRadio.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace rw {
namespace {

// Four pictures told apart by their cache keys.
class Pictures : public CheckPictures {
  public:
    // Filling gives a pixmap its own cache key, while a copy keeps the key of its source. All four
    // are therefore filled here, before a group can take copies.
    Pictures() {
        for (int i = 0; i < 4; ++i) {
            pics[std::size_t(i)] = QPixmap(13, 13);
            pics[std::size_t(i)].fill(QColor(i * 60, 0, 0));
        }
    }
    QPixmap CheckImage(int i) const override { return pics[std::size_t(i)]; }
    // Finds which picture a box shows by its key. The result is -1 when the box has none of the
    // four, for example before it is painted.
    int Shown(const QLabel* box) const {
        for (int i = 0; i < 4; ++i)
            if (box->pixmap().cacheKey() == pics[std::size_t(i)].cacheKey()) return i;
        return -1;
    }
    std::array<QPixmap, 4> pics;
};

// A group of n boxes on a host, with a caption label when asked.
struct Group {
    // Connects to Click last, so clicks holds nothing from the setup. The boxes and labels are
    // children of host, which deletes them.
    Group(int n, bool caption, int16_t hSpacing = 0, int16_t vSpacing = 210) {
        host.resize(600, 400);
        std::vector<QLabel*> boxes, labels;
        for (int i = 0; i < n; ++i) {
            boxes.push_back(new QLabel(&host));
            labels.push_back(new QLabel(&host));
        }
        // The caption is simply one label more than there are boxes, at the end of the list.
        if (caption) labels.push_back(new QLabel(&host));
        g.MyForm(&pictures);
        g.SetMyImages(boxes);
        g.SetMyTexts(labels);
        g.SetStyle(int16_t(n), hSpacing, vSpacing);
        QObject::connect(&g, &cCheckRadio::Click, [this](int16_t i) { clicks.push_back(i); });
    }
    // LastBox is the index of the last box in use, so the loop includes it.
    std::vector<int> Shown() const {
        std::vector<int> v;
        for (int i = 0; i <= g.LastBox(); ++i) v.push_back(pictures.Shown(g.Box(i)));
        return v;
    }
    // Members are destroyed in reverse order, so host and pictures outlive the group g that uses
    // them.
    QWidget host;
    Pictures pictures;
    cCheckRadio g;
    std::vector<int16_t> clicks;
};

TEST(SwitchGroup, AOneBoxGroupTogglesAndReportsTheNewState) {
    Group one(1, false, 720, 210);
    one.g.Selected(0); // ticked
    one.g.ClickOn(0);
    EXPECT_EQ(one.g.Selected(), -1);
    one.g.ClickOn(0);
    EXPECT_EQ(one.g.Selected(), 0);
    // With one box, Click carries the new state and not a box index: 0 for unticked, then 1 for
    // ticked. Selected() says the same as -1 and 0.
    EXPECT_EQ(one.clicks, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(one.Shown(), std::vector<int>{1});
}

TEST(SwitchGroup, ARadioGroupRaisesClickOnlyForANewSelection) {
    Group three(3, true);
    three.g.Selected(1);
    // Box 1 is already selected, so the click changes nothing and stays silent.
    three.g.ClickOn(1);
    EXPECT_TRUE(three.clicks.empty());
    three.g.ClickOn(2);
    EXPECT_EQ(three.clicks, std::vector<int16_t>{2});
    EXPECT_EQ(three.Shown(), (std::vector<int>{0, 0, 1}));
    three.g.Enabled(false);
    // A disabled group ignores the click altogether.
    three.g.ClickOn(0);
    EXPECT_EQ(three.clicks, std::vector<int16_t>{2});
}

TEST(SwitchGroup, SelectionAndEnabledStatePickThePictures) {
    struct Case {
        int16_t selected;
        bool enabled;
        int16_t kept;
        std::vector<int> shown;
    };
    // An enabled group shows picture 1 for the selected box and 0 for the rest; a disabled one
    // shows 2 and 3. Selection 7 is past the last of three boxes and is brought back to 2, while
    // -1 leaves no box selected.
    const Case cases[] = {
        {7, true, 2, {0, 0, 1}},    {-1, true, -1, {0, 0, 0}}, {1, false, 1, {3, 2, 3}},
        {-1, false, -1, {3, 3, 3}}, {0, true, 0, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Group three(3, true);
        // Disabling comes first, which also shows that code can still select a box in a disabled
        // group.
        three.g.Enabled(c.enabled);
        three.g.Selected(c.selected);
        EXPECT_EQ(three.g.Selected(), c.kept) << c.selected;
        EXPECT_EQ(three.Shown(), c.shown) << c.selected << " " << c.enabled;
        three.g.Enabled(true);
        EXPECT_EQ(three.g.Selected(), c.kept); // enabling again keeps the selection
    }
}

TEST(SwitchGroup, LayoutStacksTheBoxesUpwardsUnderTheCaption) {
    Group three(3, true);
    three.g.Top(390);
    three.g.Left(210);
    EXPECT_EQ(TwipsRectOf(three.g.Caption()).topLeft(), QPoint(210, 390));
    // Box 0 is at the bottom. The top box lies 270 below the caption, at 390 + 270 = 660, and the
    // others follow 210 apart; each label starts 240 to the right of its box.
    const int tops[] = {1080, 870, 660};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TwipsRectOf(three.g.Box(i)).topLeft(), QPoint(210, tops[i])) << i;
        EXPECT_EQ(TwipsRectOf(three.g.BoxLabel(i)).topLeft(), QPoint(450, tops[i])) << i;
    }
    // With horizontal spacing alone the boxes run to the right in index order, so box 3 starts at
    // 420 + 2160 = 2580.
    Group row(10, false, 720, 0);
    row.g.Left(420);
    row.g.Top(150);
    EXPECT_EQ(TwipsRectOf(row.g.Box(3)).topLeft(), QPoint(420 + 3 * 720, 150));
}

TEST(SwitchGroup, SetStyleShowsTheNewCountWithTheOldVisibility) {
    Group row(10, false, 720, 0);
    // isVisible() is false for a child of a window that is not shown, so the host has to be on
    // screen first.
    row.host.show();
    row.g.Visible(true);
    row.g.SetStyle(2, 720, 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(row.g.Box(i)->isVisible(), i < 2) << i;
    row.g.Visible(false);
    // Raising the count must not bring up boxes in a hidden group.
    row.g.SetStyle(5, 720, 0);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(row.g.Box(i)->isVisible()) << i;
}

TEST(SwitchGroup, TextsFillTheLabelsAndWithOneMoreTheCaption) {
    Group two(2, true);
    // Two boxes and three texts: the extra text goes to the caption. With exactly two, as below,
    // the caption keeps its text.
    two.g.SetText({"Slow", "Fast", "Mode"});
    EXPECT_EQ(two.g.Caption()->text(), "Mode");
    two.g.SetText({"A", "B"});
    EXPECT_EQ(two.g.BoxLabel(1)->text(), "B");
    EXPECT_EQ(two.g.Caption()->text(), "Mode");
    // Starts at text 2 and takes one for each box. The leftover t4 does not reach the caption,
    // unlike the extra text given to SetText.
    two.g.SetTextEx({"t0", "t1", "t2", "t3", "t4"}, 2);
    EXPECT_EQ(two.g.BoxLabel(0)->text(), "t2");
    EXPECT_EQ(two.g.BoxLabel(1)->text(), "t3");
    EXPECT_EQ(two.g.Caption()->text(), "Mode");
}

TEST(SwitchGroup, NothingSetByCodeRaisesClick) {
    Group three(3, true);
    three.g.Selected(2);
    three.g.Enabled(false);
    three.g.Enabled(true);
    three.g.Top(100);
    three.g.Left(100);
    three.g.Visible(true);
    three.g.SetText({"a", "b", "c", "d"});
    // Shrinks the group to two boxes while box 2 is selected, so the selection loses its box and
    // still no Click may come.
    three.g.SetStyle(2, 0, 210);
    EXPECT_TRUE(three.clicks.empty());
}

} // namespace
} // namespace rw
