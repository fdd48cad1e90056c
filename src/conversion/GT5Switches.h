#pragma once
// The GT-5 keeps its block, pedal-function and assign switches as bits of its first
// eight bytes; the other models keep each switch in a byte of its own.

#include "conversion/WorkingCopy.h"
#include "positions/GT5Positions.h"

#include <cstdint>
#include <span>

namespace rw {

// The GT-5's effect blocks in its own order.
enum class GT5Block { FbSg, CsLm, Wah, Loop, OdDs, Pre, Sp, Eq, Mod, Dd, Ce, Tr, Rvb, Mstr };

struct SwitchBit {
    int byte;
    uint8_t mask;
};

// Block i sits i \ 4 bytes before the FB/SG's byte under the mask of bit i And 3.
constexpr SwitchBit GT5BlockSwitch(GT5Block block) {
    const int i = static_cast<int>(block);
    return {Gt5::SwitchesFbCsWahLp - i / 4, static_cast<uint8_t>(1u << (i & 3))};
}

// Assigns 1 to 4 in one byte, assigns 5 to 8 in another, bit k-1 And 3.
constexpr SwitchBit GT5AssignSwitch(int k) {
    return {k <= 4 ? Gt5::SwitchesAssign14 : Gt5::SwitchesAssign58,
            static_cast<uint8_t>(1u << ((k - 1) & 3))};
}

constexpr SwitchBit GT5ExpSwitch{Gt5::SwitchesExpCtl, 0x1};
constexpr SwitchBit GT5CtlSwitch{Gt5::SwitchesExpCtl, 0x2};

inline bool SwitchOn(const WorkingCopy& source, SwitchBit bit) {
    return (source[bit.byte] & bit.mask) != 0;
}
inline bool SwitchOn(const WorkingCopy& source, GT5Block block) {
    return SwitchOn(source, GT5BlockSwitch(block));
}

// Turns a GT-5 switch on in the record (ORs its bit in); off leaves the byte alone.
inline void SetSwitch(cPatch& patch, SwitchBit bit, bool on) {
    if (on) patch.Data(bit.byte, static_cast<uint8_t>(patch.Data(bit.byte) | bit.mask));
}
inline void SetSwitch(cPatch& patch, GT5Block block, bool on) {
    SetSwitch(patch, GT5BlockSwitch(block), on);
}

// A switch byte of another model, on when either of two GT-5 block switches is on (the
// same block twice when one decides alone).
struct SwitchRow {
    int target;
    GT5Block first;
    GT5Block second;
};

inline void WriteSwitchBytes(cPatch& patch, const WorkingCopy& source,
                             std::span<const SwitchRow> rows) {
    for (const SwitchRow& r : rows)
        patch.Data(r.target, BoolToByte(SwitchOn(source, r.first) || SwitchOn(source, r.second)));
}

} // namespace rw
