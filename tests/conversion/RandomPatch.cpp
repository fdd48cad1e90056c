/*
 * Draws a patch from a seeded generator in two passes: Make fills the model's bytes with 0 to 100,
 * then the model's own method overwrites fields that need other ranges. The order matters, since
 * the fill also wipes the chain that PatchBuilder's constructor laid. One generator runs through
 * all draws, so adding or moving a draw changes what later ones give for a seed.
 */
#include "RandomPatch.h"

#include "PatchBuilder.h"
#include "patchdata/Models.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <span>
#include <vector>

namespace rw::test {

namespace {

struct Field {
    int position;
    // Inclusive, hence the + 1 in Types: {1, 5} draws 0 to 5.
    int largest;
};

// Type and mode bytes, the largest value each model numbers there.
constexpr Field Gt3Types[] = {{1, 5},   {27, 1},  {37, 2},  {49, 11},
                              {55, 13}, {78, 11}, {179, 1}, {194, 5}};
constexpr Field Gt5Types[] = {{24, 1}, {33, 1},  {42, 2},  {54, 12},  {59, 13}, {68, 4},
                              {81, 9}, {164, 1}, {165, 3}, {168, 10}, {183, 1}, {188, 5}};
constexpr Field Gt6Types[] = {{2, 8}, {44, 2}, {61, 17}, {68, 31}, {95, 15}, {219, 1}, {236, 5}};

constexpr int Gt3Switches[] = {0, 26, 36, 48, 54, 67, 77, 178, 186, 193, 204};
constexpr int Gt6Switches[] = {0, 42, 59, 66, 77, 82, 93, 217, 226, 234, 243};

class Maker {
  public:
    Maker(int model, uint32_t seed) : builder_(model), model_(model), random_(seed) {}

    // Gives 0 to n - 1, so n must be at least 1. How the distribution maps the generator's output
    // is left to the standard library, so a seed may name another patch elsewhere.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    cPatch Make() {
        const int bytes = PatchBytes(model_);
        for (int i = 0; i < bytes; ++i) builder_.Set(i, Below(101));
        switch (model_) {
        case FormatGT3:
            Gt3();
            break;
        case FormatGT5:
            Gt5();
            break;
        default:
            Gt6();
            break;
        }
        return builder_.Build();
    }

  private:
    void Types(std::span<const Field> fields) {
        for (const Field f : fields) builder_.Set(f.position, Below(f.largest + 1));
    }
    void Switches(std::span<const int> positions) {
        for (int p : positions) builder_.Set(p, Below(2));
    }
    // Shuffles the numbers 0 to count - 1, which keeps each block in the chain exactly once.
    void Chain(int first, int count) {
        std::vector<int> entries(static_cast<size_t>(count));
        std::iota(entries.begin(), entries.end(), 0);
        std::shuffle(entries.begin(), entries.end(), random_);
        for (int k = 0; k < count; ++k) builder_.Set(first + k, entries[static_cast<size_t>(k)]);
    }
    void Name(int first, int length) {
        // 32 plus 0 to 94 gives the printable ASCII characters, space to tilde.
        for (int k = 0; k < length; ++k) builder_.Set(first + k, 32 + Below(95));
    }

    void Gt3() {
        Types(Gt3Types);
        Switches(Gt3Switches);
        builder_.Set(180, Below(104)).Set(181, Below(20));
        Chain(208, 12);
        Name(220, 11);
        // Two-byte fields have to be redrawn: the fill could leave 100 and 100 there, which reads
        // as 12900.
        builder_.Exp3(Below(2), Below(207), Below(101), Below(101));
        builder_.Ctl3(Below(2), Below(207), Below(101), Below(101));
        for (int k = 1; k <= 8; ++k) {
            builder_.Assign3(k, Below(2), Below(207), Below(101), Below(101), Below(71));
        }
    }

    void Gt5() {
        Types(Gt5Types);
        for (int b = 0; b <= 7; ++b) builder_.Set(b, Below(16));
        // Narrows three of the bytes just drawn, so it must follow the loop: bytes 0 and 7 use two
        // bits, byte 6 none.
        builder_.Set(0, Below(4)).Set(6, 0).Set(7, Below(4));
        // At most 1819, stored as 14 and 27.
        builder_.Set14(166, Below(1820));
        Chain(8, 15);
        Name(342, 11);
        // False keeps the switch bits drawn above in bytes 4, 5 and 7; true would force them on.
        builder_.Exp5(false, Below(126), Below(101), Below(101));
        builder_.Ctl5(false, Below(126), Below(101), Below(101));
        for (int k = 1; k <= 8; ++k) {
            builder_.Assign5(k, false, Below(126), Below(101), Below(101), Below(72));
            builder_.Set(Gt5Assign(k) + 10, Below(73));
        }
    }

    void Gt6() {
        Types(Gt6Types);
        Switches(Gt6Switches);
        builder_.Set(220, Below(104)).Set(221, Below(20));
        Chain(250, 11);
        Name(261, 16);
        builder_.ExpPedal6(Below(2), Below(101), Below(101)).Set(280, Below(2));
        builder_.Ctl6(Below(2), Below(237), Below(101), Below(101));
        for (int k = 1; k <= 8; ++k) {
            builder_.Assign6(k, Below(2), Below(237), Below(101), Below(101), Below(71));
        }
    }

    PatchBuilder builder_;
    int model_;
    std::mt19937 random_;
};

} // namespace

cPatch RandomValidPatch(int model, uint32_t seed) {
    return Maker(model, seed).Make();
}

} // namespace rw::test
