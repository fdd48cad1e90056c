// The target lists of the real assign page: the effect, type and parameter of the
// stored target whatever type the patch itself uses, refilled whenever the model,
// effect, type or wave-pedal state they show changes, and the target range set up for
// that target.

#include "EditorFixture.h"

#include "controls/DblVSlider.h"
#include "editor/ClickImage.h"
#include "patchdata/AssignTargets.h"
#include "patchdata/ModelData.h"

#include <QComboBox>

namespace rw::test {
namespace {

std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int t = first; t <= last; ++t) v.push_back(t);
    return v;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* what;
    int model;
    std::vector<std::pair<int, uint8_t>> patchTypes; // the patch's own type bytes
    bool wavePedal;
    int16_t target; // of assign 1
    int effect;     // entry of the effect list
    int type;       // entry of the type list; -1 for an effect without types
    const char* typeName;
    std::vector<int> params; // the parameter list's targets
    int entry;               // the entry selected in it
};

class AssignTargetPageTest : public EditorTest {
  protected:
    // Opens a patch with assign 1 on target and shows assign 1's page.
    void ShowTarget(const Case& c) {
        cPatch p = PatchOf(c.model);
        for (const auto& [pos, b] : c.patchTypes) p.Data(pos, b);
        if (c.model == FormatGT3) {
            p.Data(247, uint8_t(c.target / 128));
            p.Data(248, uint8_t(c.target % 128));
            if (c.wavePedal) p.Data(253, 6);
        } else if (c.model == FormatGT5) {
            p.Data(214, uint8_t(c.target));
            if (c.wavePedal) p.Data(220, 5);
        } else {
            p.Data(300, uint8_t(c.target / 128));
            p.Data(301, uint8_t(c.target % 128));
        }
        Open(p);
        const int16_t assignBlock = c.model == FormatGT3 ? 11 : c.model == FormatGT5 ? 14 : 10;
        emit editor->OnOff2(assignBlock)->Clicked();
        emit editor->SubFxImage(2)->Clicked();
    }
};

// Run in order on one window, so that each row also shows that what an earlier row left
// in the lists is refilled.
const Case Cases[] = {
    {"GT-3 a Feedbacker target in a patch using the Acoustic Sim",
     FormatGT3,
     {{1, 0}},
     false,
     11,
     0,
     3,
     "SfxTypeNamesGT3[3]",
     Join({0, 1}, Range(10, 18)),
     3},
    {"the same target in a patch that uses the Feedbacker",
     FormatGT3,
     {{1, 3}},
     false,
     11,
     0,
     3,
     "SfxTypeNamesGT3[3]",
     Join({0, 1}, Range(10, 18)),
     3},
    {"the same with the wave pedal",
     FormatGT3,
     {{1, 3}},
     true,
     11,
     0,
     3,
     "SfxTypeNamesGT3[3]",
     Join({0}, Range(10, 18)),
     2},
    {"GT-3 the second fixed entry follows the patch's type",
     FormatGT3,
     {{1, 4}},
     false,
     1,
     0,
     4,
     "SfxTypeNamesGT3[4]",
     Join({0, 1}, Range(19, 21)),
     1},
    {"GT-3 target 30 with the wave pedal in a patch using the limiter",
     FormatGT3,
     {{27, 1}},
     true,
     30,
     1,
     0,
     "CsLmTypeNames[0]",
     {26, 28, 29, 30, 31},
     3},
    {"GT-3 target 40 is the auto wah's",
     FormatGT3,
     {{37, 0}},
     false,
     40,
     2,
     1,
     "WahTypeNames[1]",
     Join({36, 37}, Range(40, 47)),
     2},
    {"GT-5 after the GT-3: the FB/SG lists",
     FormatGT5,
     {{24, 1}},
     false,
     1,
     0,
     0,
     "FbSgTypeNamesGT5[0]",
     Range(0, 4),
     1},
    {"GT-5 target 47 in a patch using MOD type 5",
     FormatGT5,
     {{81, 5}},
     false,
     47,
     8,
     0,
     "ModTypeNamesGT5[0]",
     Range(44, 52),
     3},
    {"GT-5 target 18, the loop's send", FormatGT5, {}, false, 18, 3, -1, "", {18, 19}, 0},
    {"GT-5 target 19, the loop's return level", FormatGT5, {}, false, 19, 3, -1, "", {18, 19}, 1},
    {"GT-5 target 20, the first of the OD/DS",
     FormatGT5,
     {},
     false,
     20,
     4,
     -1,
     "",
     Range(20, 25),
     0},
    {"GT-6 after the GT-5: target 50 is wah type 0's",
     FormatGT6,
     {{44, 1}},
     false,
     50,
     1,
     0,
     "WahTypeNames[0]",
     Join({41, 42}, Range(43, 50)),
     9},
    {"GT-6 target 52 is wah type 1's",
     FormatGT6,
     {{44, 0}},
     false,
     52,
     1,
     1,
     "WahTypeNames[1]",
     Join({41, 42}, Range(51, 53)),
     3},
    {"GT-6 an FX2 type 0 target in a patch using FX2 type 4",
     FormatGT6,
     {{95, 4}},
     false,
     90,
     5,
     0,
     "Fx2TypeNamesGT6[0]",
     Join({85, 86}, Range(87, 95)),
     5},
    {"GT-6 FX2 type 4 offers its two fixed entries",
     FormatGT6,
     {{95, 4}},
     false,
     85,
     5,
     4,
     "Fx2TypeNamesGT6[4]",
     {85, 86},
     0},
};

TEST_F(AssignTargetPageTest, TheListsShowTheTargetsEffectTypeAndParameter) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        ShowTarget(c);
        EXPECT_EQ(editor->Combo(1)->currentIndex(), c.effect);
        QComboBox* types = editor->Combo(2);
        EXPECT_EQ(types->isEnabled(), c.type >= 0);
        if (c.type >= 0) {
            EXPECT_EQ(types->currentIndex(), c.type);
            EXPECT_EQ(types->currentText(), c.typeName);
        }
        QComboBox* params = editor->Combo(3);
        std::vector<int> shown;
        for (int i = 0; i < params->count(); ++i) shown.push_back(params->itemData(i).toInt());
        EXPECT_EQ(shown, c.params);
        EXPECT_EQ(params->currentIndex(), c.entry);

        // The target range is set up for the parameter selected.
        const int t = params->itemData(params->currentIndex()).toInt();
        const int pos = TargetToPos(t, c.model);
        const DblVSlider* range = editor->DblVSlider2();
        if (pos >= 0) {
            EXPECT_EQ(range->TFormat(), pos);
            EXPECT_EQ(range->Max(), ModelData().ParamMax(int16_t(c.model))[std::size_t(pos)]);
        } else {
            EXPECT_EQ(range->Max(), 1);
        }
        editor->Cancel_Click();
    }
}

} // namespace
} // namespace rw::test
