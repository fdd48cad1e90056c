#pragma once
// Patch sets for the librarian tests, built with the message builders of the reader's
// tests, and the model data fixture loaded once.

#include <gtest/gtest.h>

#include "../patchdata/ModelFixture.h"
#include "../patchdata/SyxTestSupport.h"
#include "patchdata/Models.h"

namespace rw::test {

// The data files are loaded before the first test that needs them.
inline void NeedModelData() {
    static const bool loaded = LoadFixture();
    ASSERT_TRUE(loaded);
}

// A stream of patches of one model on the given cells.
inline Bytes SetOf(int model, const std::vector<std::pair<int, int>>& cells, int seed = 1) {
    Bytes out;
    for (const auto& [bank, num] : cells) {
        const Bytes one = PatchStream(*SamplePatch(model, bank, num, seed++), model);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

// A patch whose bytes are all zero (every effect off), so conversions lose nothing.
inline Bytes ZeroPatch(int model, int bank, int num) {
    cPatch p;
    p.Bank(int16_t(bank));
    p.Num(int16_t(num));
    return PatchStream(p, model);
}

// A patch with a recognisable first name byte, in its own model.
inline Bytes Named(int model, int bank, int num, uint8_t mark) {
    cPatch p;
    p.Bank(int16_t(bank));
    p.Num(int16_t(num));
    p.Data(PatchNameField(model).start, mark);
    return PatchStream(p, model);
}

// Every user slot of the model filled, each patch with its own bytes.
inline Bytes FullSet(int model) {
    Bytes out;
    for (int bank = 0; bank < UserBanks(model); ++bank)
        for (int num = 0; num < PatchesPerBank(model); ++num) {
            const Bytes one = PatchStream(*SamplePatch(model, bank, num, bank * 5 + num), model);
            out.insert(out.end(), one.begin(), one.end());
        }
    return out;
}

// Two patches of model a on the first two slots, then every user slot of model b: a
// file of several models whose a patches another takes the slots of.
inline Bytes TwoThenAll(int a, int b) {
    return Join({SetOf(a, {{0, 0}, {0, 1}}, 90), FullSet(b)});
}

} // namespace rw::test
