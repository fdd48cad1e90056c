// Moving between the assigns on the assign row of the real assign pages: every control
// shows the chosen assign and writes into its record only.

#include "EditorFixture.h"

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "editor/ClickImage.h"
#include "patchdata/ParamAddress.h"

#include <QComboBox>
#include <QLabel>

namespace rw::test {
namespace {

// Where the fields of assign n lie, by model.
struct Record {
    int model;
    int16_t assignBlock;
    int first, stride;
    int target, targetMin, source, option, sourceMin; // offsets from the first byte
    int time, box, trigger;                           // -1 where the model has none
    int internal;   // the internal pedal's source value; -1 for none
    int firstCC;    // the first source value that is a CC
    int targetBase; // assign n targets targetBase + n

    int At(int n, int offset) const { return first + stride * n + offset; }
};

constexpr Record Records[] = {
    {FormatGT3, 11, 246, 16, 1, 3, 7, 8, 9, 12, 13, 11, 5, 7, 175},
    {FormatGT5, 14, 214, 16, 0, 2, 6, 7, 8, 11, 12, 10, 4, 8, 100},
    {FormatGT6, 10, 298, 12, 2, 4, 8, 9, 10, -1, -1, -1, -1, 6, 198},
};

class AssignRowTest : public EditorTest {
  protected:
    // A patch whose eight assigns differ in every field the page shows. The source is the
    // internal pedal, whose time knob and trigger apply, triggered by controller n; the
    // GT-6 has no internal pedal, and its source is controller n.
    static cPatch EightAssigns(const Record& r) {
        cPatch p = PatchOf(r.model);
        for (int n = 0; n < 8; ++n) {
            const int target = r.targetBase + n;
            if (r.model == FormatGT5) {
                p.Data(r.At(n, r.target), uint8_t(target));
            } else {
                p.Data(r.At(n, r.target), uint8_t(target / 128));
                p.Data(r.At(n, r.target + 1), uint8_t(target % 128));
            }
            p.Data(r.At(n, r.targetMin + 1), uint8_t(n));      // target range n..
            p.Data(r.At(n, r.targetMin + 3), uint8_t(40 + n)); // ..40 + n
            if (r.internal >= 0) {
                p.Data(r.At(n, r.source), uint8_t(r.internal));
                p.Data(r.At(n, r.trigger), uint8_t(r.firstCC + 1 + n));
            } else {
                p.Data(r.At(n, r.source), uint8_t(r.firstCC + n));
            }
            p.Data(r.At(n, r.option), uint8_t(n & 1));
            p.Data(r.At(n, r.sourceMin), uint8_t(10 + n));
            p.Data(r.At(n, r.sourceMin + 1), uint8_t(100 + n));
            if (r.time >= 0) {
                p.Data(r.At(n, r.time), uint8_t(20 + n));
                p.Data(r.At(n, r.box), uint8_t(n % 3));
            }
        }
        return p;
    }
    uint32_t Address(const Record& r, int pos) const {
        return uint32_t(
            ParamAddress(int16_t(pos), r.model == FormatGT3 ? 0x0C000000 : 0x0B000000, r.model));
    }
    // The addresses of what one user change sent.
    std::vector<uint32_t> SentBy(const std::function<void()>& change) {
        Drain();
        change();
        std::vector<uint32_t> a;
        for (const Sent& s : Drain()) a.push_back(s.address);
        return a;
    }
};

TEST_F(AssignRowTest, ChoosingAnotherAssignOnTheAssignPageShowsItAndWritesIntoItsRecordOnly) {
    for (const Record& r : Records) {
        Open(EightAssigns(r));
        emit editor->OnOff2(r.assignBlock)->Clicked(); // the EXP pedal page
        for (int n : {0, 2, 7}) {
            SCOPED_TRACE(testing::Message() << "model " << r.model << " assign " << n + 1);
            emit editor->SubFxImage(n + 2)->Clicked();
            EXPECT_EQ(editor->State().AssignNo, n);
            EXPECT_EQ(editor->FxSelLabel(0)->text(), QString("Assigns: #%1").arg(n + 1));
            EXPECT_EQ(editor->SubFxChecks()->Selected(), n + 2);

            QComboBox* params = editor->Combo(3);
            EXPECT_EQ(params->itemData(params->currentIndex()).toInt(), r.targetBase + n);
            EXPECT_EQ(editor->DblVSlider2()->MinValue(), n);
            EXPECT_EQ(editor->DblVSlider2()->MaxValue(), 40 + n);
            EXPECT_EQ(editor->DblVSlider1()->MinValue(), 10 + n);
            EXPECT_EQ(editor->DblVSlider1()->MaxValue(), 100 + n);
            EXPECT_EQ(editor->Combo(4)->currentIndex(), r.internal >= 0 ? r.internal : r.firstCC);
            if (r.internal >= 0) {
                EXPECT_EQ(editor->Combo(5)->currentIndex(), r.firstCC + 1);
            }
            EXPECT_EQ(editor->RKnob1(0)->Value(), n);
            EXPECT_EQ(editor->CheckGroup(G2a)->Selected(), n & 1);
            if (r.time >= 0) {
                EXPECT_EQ(editor->RKnob1(1)->TFormat(), r.At(n, r.time));
                EXPECT_EQ(editor->RKnob1(1)->Value(), 20 + n);
                EXPECT_EQ(editor->CheckGroup(G3a)->Selected(), n % 3);
            }

            // Each control writes into the record of the assign shown.
            using Addresses = std::vector<uint32_t>;
            EXPECT_EQ(SentBy([&] { editor->RKnob1(0)->Scroll(1); }),
                      Addresses{Address(r, r.At(n, r.internal >= 0 ? r.trigger : r.source))});
            EXPECT_EQ(SentBy([&] { editor->CheckGroup(G2a)->ClickOn(int16_t(1 - (n & 1))); }),
                      Addresses{Address(r, r.At(n, r.option))});
            EXPECT_EQ(SentBy([&] { editor->DblVSlider1()->Scroll(1); }),
                      Addresses{Address(r, r.At(n, r.sourceMin))});
            EXPECT_EQ(SentBy([&] { editor->DblVSlider2()->Scroll(1); }),
                      Addresses{Address(r, r.At(n, r.targetMin))});
            if (r.time >= 0) {
                EXPECT_EQ(SentBy([&] { editor->RKnob1(1)->Scroll(1); }),
                          Addresses{Address(r, r.At(n, r.time))});
                EXPECT_EQ(SentBy([&] { editor->CheckGroup(G3a)->ClickOn(int16_t((n + 1) % 3)); }),
                          Addresses{Address(r, r.At(n, r.box))});
            }
        }
        editor->Cancel_Click();
    }
}

TEST_F(AssignRowTest, TheOptionGroupsApplyByTheSourceOfTheAssignShown) {
    // Assign 1 takes the internal pedal, whose option group applies; assign 3 the EXP pedal.
    Open(PatchOf(FormatGT3, {{253, 5}, {285, 0}}));
    emit editor->OnOff2(11)->Clicked();
    emit editor->SubFxImage(2)->Clicked();
    EXPECT_TRUE(editor->CheckGroup(G3a)->Enabled());
    emit editor->SubFxImage(4)->Clicked();
    EXPECT_FALSE(editor->CheckGroup(G3a)->Enabled());
    editor->Cancel_Click();
}

} // namespace
} // namespace rw::test
