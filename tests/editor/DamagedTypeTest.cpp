// Patches whose type bytes name no type of their block, opened after a visit to the EXP
// or the CTL pedal page: each block shows one of its own pages or none, and no control
// reaches outside the patch record. Worth running under the address sanitizer.

#include "EditorFixture.h"

#include "controls/DblVSlider.h"
#include "controls/RKnob.h"
#include "controls/VSlider.h"
#include "editor/ClickImage.h"
#include "patchdata/ParamAddress.h"

#include <QLabel>

#include <set>

namespace rw::test {
namespace {

struct BlockPages {
    int16_t first;
    int16_t count; // the block's pages: one per type
};

struct ModelCase {
    int model;
    std::vector<int> typeBytes;
    std::vector<BlockPages> blocks; // in button order, the Assign block last
    int lastPos;
};

const ModelCase Models[] = {
    {FormatGT3,
     {1, 27, 37, 78},
     {{0, 6},
      {6, 2},
      {8, 2},
      {10, 1},
      {11, 1},
      {12, 1},
      {13, 12},
      {25, 1},
      {26, 1},
      {27, 1},
      {28, 1},
      {29, 3}},
     373},
    {FormatGT5,
     {24, 33, 42, 81},
     {{500, 2},
      {502, 2},
      {504, 2},
      {506, 1},
      {507, 1},
      {508, 1},
      {509, 1},
      {510, 1},
      {511, 10},
      {521, 1},
      {522, 1},
      {523, 1},
      {524, 1},
      {525, 1},
      {526, 3}},
     352},
    {FormatGT6,
     {2, 44, 95},
     {{600, 9},
      {609, 3},
      {612, 1},
      {613, 1},
      {614, 1},
      {615, 16},
      {631, 1},
      {632, 1},
      {633, 1},
      {634, 1},
      {635, 3}},
     393},
};

void PrintTo(const ModelCase& m, std::ostream* os) {
    *os << "GT-" << m.model;
}

class DamagedTypeTest : public EditorTest, public testing::WithParamInterface<ModelCase> {
  protected:
    // Every address a position of the record is sent to.
    static std::set<uint32_t> RecordAddresses(const ModelCase& m) {
        std::set<uint32_t> a;
        for (int p = 0; p <= m.lastPos; ++p) a.insert(EditAddress(p, m.model));
        return a;
    }
    // The position a knob or slider format stands for is in the record, or it is a
    // display code: the controller number of assign 1 to 8 or a harmonist form.
    static bool Bound(int format, int model) {
        const int stride = model == FormatGT6 ? 12 : 16;
        return (format >= 0 && format < PatchDataSize) ||
               (format >= 800 && format <= 800 + 7 * stride && (format - 800) % stride == 0) ||
               format == -84 || format == -51;
    }
    // A wheel notch up and one down on every control shown.
    void TurnEverything() {
        for (int i = 0; i < 13; ++i) {
            RKnob* k = editor->RKnob1(i);
            if (k->isHidden()) continue;
            EXPECT_TRUE(Bound(k->TFormat(), editor->State().PatchFormat)) << "knob " << i;
            k->Scroll(1);
            k->Scroll(-1);
        }
        for (int i = 0; i < 3; ++i) {
            VSlider* v = editor->VSlider1(i);
            if (v->isHidden()) continue;
            EXPECT_TRUE(Bound(v->TFormat(), editor->State().PatchFormat)) << "slider " << i;
            v->Scroll(1);
            v->Scroll(-1);
        }
        for (DblVSlider* d : {editor->DblVSlider1(), editor->DblVSlider2()}) {
            if (d->isHidden()) continue;
            d->Scroll(1);
            d->Scroll(-1);
        }
    }
};

TEST_P(DamagedTypeTest, EveryBlockShowsOnlyItsOwnPagesAndNoControlReachesOutsideTheRecord) {
    const ModelCase& m = GetParam();
    const std::set<uint32_t> addresses = RecordAddresses(m);
    const int16_t assignBlock = int16_t(m.blocks.size() - 1);
    for (int visit : {0, 1}) { // the EXP page, the CTL page
        for (int type = 0; type < 128; ++type) {
            SCOPED_TRACE(testing::Message()
                         << "model " << m.model << " visit " << visit << " type byte " << type);
            Open(PatchOf(m.model));
            emit editor->OnOff2(assignBlock)->Clicked();
            if (visit == 1) emit editor->SubFxImage(1)->Clicked();
            editor->Cancel_Click();

            cPatch p = PatchOf(m.model);
            for (int pos : m.typeBytes) p.Data(pos, uint8_t(type));
            Open(p);
            Drain();
            for (int16_t b = 0; b <= assignBlock; ++b) {
                emit editor->OnOff2(b)->Clicked();
                const BlockPages& own = m.blocks[std::size_t(b)];
                const int16_t page = editor->State().PageCode;
                const bool ownPage = page >= own.first && page < own.first + own.count;
                ASSERT_TRUE(ownPage || (own.count > 1 && type >= own.count))
                    << "block " << b << " shows page " << page;
                if (!ownPage) {
                    EXPECT_TRUE(editor->FxSelLabel(0)->text().isEmpty()) << "block " << b;
                    EXPECT_FALSE(editor->SubFxFrame()->isVisible()) << "block " << b;
                }
                if (b != assignBlock) {
                    EXPECT_FALSE(editor->FxSelLabel(0)->text().startsWith("Assigns"))
                        << "block " << b;
                }
                TurnEverything();
            }
            for (const Sent& s : Drain()) EXPECT_TRUE(addresses.count(s.address)) << s.address;
            EXPECT_EQ(editor->State().SourcePatch, &owner.patch);
            editor->Save_Click();
            for (const auto& [pos, b] : owner.writes) EXPECT_LE(pos, m.lastPos);
            owner.writes.clear();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DamagedTypeTest, testing::ValuesIn(Models),
                         [](const testing::TestParamInfo<ModelCase>& i) {
                             return "GT" + std::to_string(i.param.model);
                         });

} // namespace
} // namespace rw::test
