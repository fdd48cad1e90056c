/*
 * Finds a place in a GT-6 record for the source's EXP pedal function: the GT-6's own pedal
 * function if it drives foot volume, otherwise an assign. The record's assigns must already be
 * written, because their switches show which are free.
 */
#include "conversion/ExpRelocation.h"

#include "conversion/AssignPlaces.h"
#include "conversion/ConversionErrors.h"
#include "conversion/WorkingCopy.h"

namespace rw {

namespace {

void WriteExpAssign(cPatch& patch, int k, const ExpFunction& exp) {
    const int a = GT6AssignOffset(k);
    // A target the GT-6 lacks still takes the assign, switched off with target 0.
    if (exp.target == NoTarget) {
        SetFlag(patch, ConversionBit::AssignTarget);
        patch.Data(Gt6::AssignOnOff + a, 0);
        Write14(patch, Gt6::AssignTarget + a, 0);
    } else {
        patch.Data(Gt6::AssignOnOff + a, exp.on);
        Write14(patch, Gt6::AssignTarget + a, exp.target);
    }
    // Minimum and maximum, high and low byte each.
    for (int n = 0; n < 4; ++n)
        patch.Data(Gt6::AssignMin + a + n, exp.range[static_cast<std::size_t>(n)]);
    patch.Data(Gt6::AssignSource + a, 0);
    patch.Data(Gt6::AssignMode + a, 0);
    patch.Data(Gt6::AssignActLo + a, 0);
    patch.Data(Gt6::AssignActHi + a, 127);
}

} // namespace

void MoveExpFunctionToGT6(cPatch& patch, const ExpFunction& exp,
                          const std::optional<FootVolumeAssign>& footVolume) {
    if (exp.target == GT6FootVolume) {
        patch.Data(Gt6::ExpOnOff, exp.on);
        // Only the low bytes of minimum and maximum are used, at 1 and 3.
        patch.Data(Gt6::ExpMin, exp.range[1]);
        patch.Data(Gt6::ExpMax, exp.range[3]);
        return;
    }
    // The two trade places: foot volume moves to the pedal function, and its assign takes the EXP
    // function.
    if (footVolume) {
        patch.Data(Gt6::ExpOnOff, footVolume->on);
        patch.Data(Gt6::ExpMin, footVolume->minimumLow);
        patch.Data(Gt6::ExpMax, footVolume->maximumLow);
        WriteExpAssign(patch, footVolume->k, exp);
        return;
    }
    for (int k = 1; k <= 8; ++k) {
        // The first assign switched off is overwritten; with 1 and 2 on and 3 off, it is 3.
        if (patch.Data(Gt6::AssignOnOff + GT6AssignOffset(k)) == 0) {
            WriteExpAssign(patch, k, exp);
            return;
        }
    }
    SetFlag(patch, ConversionBit::NoAssignForExp);
}

} // namespace rw
