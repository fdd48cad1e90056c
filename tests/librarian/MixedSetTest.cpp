// A file of patches of several models opened in the program: every patch is in a
// window, those the file's window has no cell for unconverted in windows of their own
// model; the box says how many went where; Enter walks only the cells shown; and a
// conversion's overflow window is named by the model its patches came from.

#include <map>

#include "WindowFixture.h"
#include "conversion/Conversions.h"
#include "shell/TextForm.h"

namespace rw {
namespace {

using test::FullSet;
using test::TwoThenAll;

using SlotKey = std::tuple<int, int, int>; // model, bank, number

// Parses the bytes apart from any window, to give the tests the patches as the file holds them. A
// later patch on the same model, bank and number replaces an earlier one in the map, so the inputs
// compared by size must not repeat a slot within a model.
std::map<SlotKey, PatchPtr> BySlot(const Bytes& bytes) {
    std::vector<PatchPtr> patches;
    SysDataImage sys = EmptySysData();
    SysInfo info;
    ParseSysExBuffer(bytes, patches, sys, info);
    std::map<SlotKey, PatchPtr> out;
    for (const PatchPtr& p : patches) out[{p->PatchFormat(), p->Bank(), p->Num()}] = p;
    return out;
}

class MixedSetTest : public SyxFormTest {
  protected:
    // Keeps the order of SyxForms, which the tests rely on: they take the first entry as the
    // file's own window and later ones as those opened for the patches left over.
    std::vector<SyxForm*> Windows() const {
        std::vector<SyxForm*> out;
        for (QWidget* w : SyxForms.Windows()) out.push_back(qobject_cast<SyxForm*>(w));
        return out;
    }
};

// The two patches of model a lie on slots that model b also fills, and the later b patches take
// them. The file's window thus holds converted b patches alone, and the a patches go to a window
// of their own.
TEST_F(MixedSetTest, EveryPatchOfAFileOfTwoModelsIsInAWindowAndNoneIsConvertedTwice) {
    struct Case {
        int a, b;
        std::size_t elsewhere; // of model b: no cell in an a set
    };
    // Where the 20 and 60 come from: a GT-5 bank has a fifth patch that a set four columns wide
    // has no cell for, once in each of 20 banks. The other way round, banks 20 to 34 of a GT-3 or
    // GT-6 have no row in a GT-5 set, 15 banks of 4 patches.
    for (const Case c : {Case{3, 5, 20}, Case{3, 6, 0}, Case{5, 3, 60}, Case{5, 6, 60},
                         Case{6, 3, 0}, Case{6, 5, 20}}) {
        const std::string what = "GT-" + std::to_string(c.a) + " then GT-" + std::to_string(c.b);
        // The handler's list grows across cases, and the check below expects exactly one box for
        // this file.
        boxes.clear();
        // The cells and the seed 90 must match those in TwoThenAll, or the bytes compared below
        // would differ.
        const std::map<SlotKey, PatchPtr> ownA = BySlot(SetOf(c.a, {{0, 0}, {0, 1}}, 90));
        const std::map<SlotKey, PatchPtr> ownB = BySlot(FullSet(c.b));
        ASSERT_TRUE(Open("mixed.syx", TwoThenAll(c.a, c.b))) << what;
        const std::vector<SyxForm*> windows = Windows();
        SyxForm* form = windows.front(); // the file's own window opens first
        EXPECT_EQ(mdi->Area()->activeSubWindow(), form->parentWidget()) << what;
        EXPECT_EQ(form->PatchFormat(), c.a) << what;
        EXPECT_EQ(form->Set().Count(), int(ownB.size() - c.elsewhere)) << what;
        EXPECT_TRUE(form->SaveStatus()) << what;

        // The file's window: the b patches converted once; every other window holds its
        // patches as the file does.
        const Converter convert = ConverterFor(c.b, c.a);
        std::size_t seen = 0;
        for (SyxForm* w : windows) {
            EXPECT_TRUE(w->Set().Unplaceable().empty())
                << what << " " << w->Caption().toStdString();
            for (int k = 1; k <= w->Set().Count(); ++k) {
                const cPatch& p = *w->OnePatch(k);
                ++seen;
                if (w != form) {
                    // The patch's own model picks the map. at() throws when the file has no such
                    // slot, so a patch that was moved or invented fails here.
                    const auto own = (p.PatchFormat() == c.a ? ownA : ownB)
                                         .at({p.PatchFormat(), p.Bank(), p.Num()});
                    EXPECT_EQ(p.Patch(), own->Patch()) << what << " " << p.Number();
                    continue;
                }
                // Works on a copy, since the converter changes the patch it is given. Comparing
                // with exactly one conversion shows up a patch that was converted twice or left as
                // it was.
                cPatch once = *ownB.at({c.b, p.Bank(), p.Num()});
                convert(once);
                EXPECT_EQ(p.Patch(), once.Patch()) << what << " " << p.Number();
            }
        }
        // Together with the comparisons above this shows that no patch was dropped: for the GT-3
        // then GT-5 file, 80 in the file's window, 20 and 2 elsewhere, 102 in all.
        EXPECT_EQ(seen, ownA.size() + ownB.size()) << what;

        ASSERT_EQ(boxes.size(), 1u) << what;
        const std::string text = boxes[0].text.toStdString();
        // The cut-off word matches both "later copy" and "later copies".
        EXPECT_EQ(text.find("later cop"), std::string::npos) << text;
        const std::string gtA = "GT-" + std::to_string(c.a), gtB = "GT-" + std::to_string(c.b);
        // The line break before the count ties it to the start of a line, so a 12 or 142 can't
        // pass for the 2. The text stops at "Syx" because the rest of the window's key is not
        // fixed.
        EXPECT_NE(text.find("\r\n2 " + gtA + " patches in \"Patch Set - from " + gtA + " - Syx"),
                  std::string::npos)
            << text;
        if (c.elsewhere > 0) {
            EXPECT_NE(text.find("\r\n" + std::to_string(c.elsewhere) + " " + gtB +
                                " patches in \"Patch Set - from " + gtB + " - Syx"),
                      std::string::npos)
                << text;
        }

        // Enter walks the cells shown, and only those.
        for (int step = 0; step < form->Set().Count() + 2; ++step) {
            // Two presses more than there are patches, so the walk also goes past the last one.
            // After each press the selected cell must hold the current patch; a patch without a
            // cell would break that.
            QTest::keyClick(form, Qt::Key_Return);
            const PatchSet& set = form->Set();
            ASSERT_EQ(set.SlotIndex(set.SelRow(), set.SelCol()), set.CurrentPatch())
                << what << " step " << step;
        }
        // The next case takes the first window in the list as its own, so this case's windows have
        // to be gone by then.
        mdi->Area()->closeAllSubWindows(); // the boxes answer No
        QApplication::processEvents();
    }
}

// Ten GT-5 patches fill banks 0 and 1, then 140 GT-6 patches follow. Banks 0 to 19 of the GT-6
// give 80 that fit and take 8 GT-5 slots; the two fifth patches stay, which makes 82. Left over
// are those 8 and the 60 GT-6 patches from bank 20 on.
TEST_F(MixedSetTest, TheBoxSaysHowManyPatchesWentWhere) {
    Bytes file =
        SetOf(5, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}});
    file = Join({file, FullSet(6)});
    ASSERT_TRUE(Open("mixed.syx", file));
    const std::vector<SyxForm*> windows = Windows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->Set().Count(), 82);
    EXPECT_EQ(windows[0]->Caption(), "Patch Set - mixed.syx");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "mixed.syx holds 150 whole patches.\r\n82 are in this GT-5 window, those of "
              "other models converted to the GT-5.\r\nThe other 68 have no cell of their own in "
              "a GT-5 set, or a later patch took theirs.\r\nThey are in windows of their own, "
              "as they were read:\r\n8 GT-5 patches in \"" +
                  windows[1]->Caption().toStdString() + "\"\r\n60 GT-6 patches in \"" +
                  windows[2]->Caption().toStdString() + "\"");
    EXPECT_EQ(windows[2]->Caption().toStdString(),
              "Patch Set - from GT-6 - " + windows[2]->MyKey().toStdString());
    EXPECT_EQ(windows[2]->PatchFormat(), 6);
    // Bank 20, number 0 is the first GT-6 slot beyond the GT-5's 20 banks.
    EXPECT_EQ(windows[2]->OnePatch(1)->Number(), "21-1") << "each keeps its slot";
    EXPECT_TRUE(windows[1]->SaveStatus() && windows[2]->SaveStatus());
}

// A conversion packs the patches in order where a mixed file keeps them by slot: the first 100 of
// 140 stay in the form and the last 40 go to a second window, already converted to the GT-5.
TEST_F(MixedSetTest, AConversionsOverflowWindowIsNamedAndEachPatchFoundInTheReport) {
    SyxForm* form = Open("gt6_140.syx", FullSet(6));
    ASSERT_TRUE(form);
    form->ConvertTo(5);
    EXPECT_EQ(form->Set().Count(), 100);
    const std::vector<SyxForm*> windows = Windows();
    ASSERT_EQ(windows.size(), 2u);
    SyxForm* own = windows[1];
    const std::string caption = own->Caption().toStdString();
    EXPECT_EQ(caption, "Patch Set - converted from GT-6 - " + own->MyKey().toStdString());
    EXPECT_EQ(own->PatchFormat(), 5);
    ASSERT_EQ(own->Set().Count(), 40);
    // Stays empty if no report window is found, and then each of the 40 checks below fails.
    QString report;
    for (TextForm* t : mdi->findChildren<TextForm*>())
        if (t->windowTitle().endsWith(" conversion errors")) report = t->FullText();
    for (int k = 1; k <= 40; ++k) {
        const cPatch& p = *own->OnePatch(k);
        // The old slot is worked out from the position: k = 1 gives 100, which is 100 / 4 + 1 and
        // 100 % 4 + 1, "26-1"; k = 40 gives 139, "35-4".
        const int was = 100 + k - 1; // GT-6 slots from 26-1 on
        const std::string line = "Patch " + std::to_string(was / 4 + 1) + "-" +
                                 std::to_string(was % 4 + 1) + ": " + p.Name() + " is now " +
                                 p.Number() + " in " + caption + "\r\n";
        EXPECT_TRUE(report.contains(QString::fromStdString(line))) << line;
    }
}

} // namespace
} // namespace rw
