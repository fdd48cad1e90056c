#pragma once
// Builds source patches for conversion tests from the models' layouts, written out
// here on their own so that a fault in the converters' helpers cannot hide in both.
// Positions are the names the build makes from the models' parameter tables.

#include "patchdata/cPatch.h"
#include "positions/GT3Positions.h"
#include "positions/GT5Positions.h"
#include "positions/GT6Positions.h"

#include <initializer_list>
#include <string_view>

namespace rw::test {

// The GT-5's block switches, each a bit of one of its first bytes.
enum class B5 { FbSg, CsLm, Wah, Loop, OdDs, Pre, Sp, Eq, Mod, Dd, Ce, Tr, Rvb, Mstr };

class PatchBuilder {
  public:
    // A patch of the model with every byte 0 but a chain naming each block once.
    explicit PatchBuilder(int model);

    PatchBuilder& Set(int position, int value);
    PatchBuilder& Set14(int position, int value);
    // Consecutive bytes from position on.
    PatchBuilder& Bytes(int position, std::initializer_list<int> values);
    PatchBuilder& Chain(std::initializer_list<int> entries);
    PatchBuilder& Name(std::string_view name);

    // GT-5: block switches, the EXP and CTL functions and assigns (one-byte targets,
    // two-byte ranges).
    PatchBuilder& On(B5 block);
    PatchBuilder& Exp5(bool on, int target, int minimum = 0, int maximum = 100);
    PatchBuilder& Ctl5(bool on, int target, int minimum = 0, int maximum = 100);
    PatchBuilder& Assign5(int k, bool on, int target, int minimum = 0, int maximum = 100,
                          int source = 0);

    // GT-3: switch bytes and 14-bit targets and ranges.
    PatchBuilder& Exp3(bool on, int target, int minimum = 0, int maximum = 100);
    PatchBuilder& Ctl3(bool on, int target, int minimum = 0, int maximum = 100);
    PatchBuilder& Assign3(int k, bool on, int target, int minimum = 0, int maximum = 100,
                          int source = 0);

    // GT-6: the EXP pedal function (switch and two values), CTL function and assigns.
    PatchBuilder& ExpPedal6(bool on, int lower, int upper);
    PatchBuilder& Ctl6(bool on, int target, int minimum = 0, int maximum = 100);
    PatchBuilder& Assign6(int k, bool on, int target, int minimum = 0, int maximum = 100,
                          int source = 0);

    cPatch Build() const { return patch_; }

  private:
    int model_;
    cPatch patch_;
};

// Position of GT-5 assign k (1 to 8), GT-3 assign k and GT-6 assign k: its first byte, or
// the given position of assign 1 moved to assign k (Gt3Assign(2, Gt3::AssignSource)).
constexpr int Gt5Assign(int k, int first = Gt5::AssignTarget) {
    return first + Gt5::AssignStride * (k - 1);
}
constexpr int Gt3Assign(int k, int first = Gt3::AssignOnOff) {
    return first + Gt3::AssignStride * (k - 1);
}
constexpr int Gt6Assign(int k, int first = Gt6::AssignOnOff) {
    return first + Gt6::AssignStride * (k - 1);
}

// A 14-bit value as stored at position and position + 1.
int Word(const cPatch& patch, int position);

} // namespace rw::test
