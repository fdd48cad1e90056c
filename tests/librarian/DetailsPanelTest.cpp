// The details panel of each model: every box it shows has its block's name beside it.

#include "WindowFixture.h"

namespace rw {
namespace {

TEST_F(SyxFormTest, EveryDetailBoxShownHasItsBlockNameBesideIt) {
    for (int model : {FormatGT3, FormatGT5, FormatGT6}) {
        SyxForm* form = Open(QString("m%1.syx").arg(model), SetOf(model, {{0, 0}}));
        Click(form, 0, 0);
        const DetailsPanel* panel = form->Details();
        int shown = 0;
        for (int k = 0; k < DetailLines; ++k) {
            if (!panel->LineShown(k)) continue;
            ++shown;
            EXPECT_TRUE(panel->NameShown(k)) << "GT-" << model << " line " << k;
            EXPECT_FALSE(panel->BlockName(k).isEmpty()) << "GT-" << model << " line " << k;
        }
        // The GT-6 has no block for the second line; the others fill all ten.
        EXPECT_EQ(shown, model == FormatGT6 ? DetailLines - 1 : DetailLines) << "GT-" << model;
    }
}

} // namespace
} // namespace rw
