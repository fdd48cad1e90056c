#include "conversion/ExpRelocation.h"

#include "conversion/AssignPlaces.h"
#include "conversion/ConversionErrors.h"
#include "conversion/WorkingCopy.h"

namespace rw {

namespace {

void WriteExpAssign(cPatch& patch, int k, const ExpFunction& exp) {
    const int a = GT6AssignBase(k);
    if (exp.target == NoTarget) {
        SetFlag(patch, ConversionBit::AssignTarget);
        patch.Data(a, 0);
        Write14(patch, a + 2, 0);
    } else {
        patch.Data(a, exp.on);
        Write14(patch, a + 2, exp.target);
    }
    for (int n = 0; n < 4; ++n) patch.Data(a + 4 + n, exp.range[static_cast<std::size_t>(n)]);
    patch.Data(a + 8, 0);
    patch.Data(a + 9, 0);
    patch.Data(a + 10, 0);
    patch.Data(a + 11, 127);
}

} // namespace

void MoveExpFunctionToGT6(cPatch& patch, const ExpFunction& exp,
                          const std::optional<FootVolumeAssign>& footVolume) {
    if (exp.target == GT6FootVolume) {
        patch.Data(277, exp.on);
        patch.Data(278, exp.range[1]);
        patch.Data(279, exp.range[3]);
        return;
    }
    if (footVolume) {
        patch.Data(277, footVolume->on);
        patch.Data(278, footVolume->minimumLow);
        patch.Data(279, footVolume->maximumLow);
        WriteExpAssign(patch, footVolume->k, exp);
        return;
    }
    for (int k = 1; k <= 8; ++k) {
        if (patch.Data(GT6AssignBase(k)) == 0) {
            WriteExpAssign(patch, k, exp);
            return;
        }
    }
    SetFlag(patch, ConversionBit::NoAssignForExp);
}

} // namespace rw
