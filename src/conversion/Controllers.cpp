/*
 * Reads each model's pedal and assign switches and targets into one common form for
 * ProbeControllers. Targets keep the source model's own numbering, so the hit test passed there
 * must be written for that model.
 */
#include "conversion/Controllers.h"
#include "conversion/AssignPlaces.h"

#include "conversion/GT5Switches.h"

namespace rw {

Controllers GT5Controllers(const WorkingCopy& source) {
    Controllers c;
    c.exp = {SwitchOn(source, GT5ExpSwitch), source[Gt5::ExpTarget]};
    c.ctl = {SwitchOn(source, GT5CtlSwitch), source[Gt5::CtlTarget]};
    for (int k = 1; k <= 8; ++k) {
        // Assigns count from 1 and the array from 0, so assign 8 lands at index 7.
        c.assigns[static_cast<std::size_t>(k - 1)] = {
            SwitchOn(source, GT5AssignSwitch(k)), source[Gt5::AssignTarget + GT5AssignOffset(k)]};
    }
    return c;
}

Controllers GT3Controllers(const WorkingCopy& source) {
    Controllers c;
    // Any nonzero switch byte counts as on, and Word reads the target from two bytes.
    c.exp = {source[Gt3::ExpOnOff] != 0, source.Word(Gt3::ExpTarget)};
    c.ctl = {source[Gt3::CtlOnOff] != 0, source.Word(Gt3::CtlTarget)};
    for (int k = 1; k <= 8; ++k) {
        // Assign 1 has offset 0 and assign 3 has two strides; the same offset serves switch and
        // target.
        const int a = GT3AssignOffset(k);
        c.assigns[static_cast<std::size_t>(k - 1)] = {source[Gt3::AssignOnOff + a] != 0,
                                                      source.Word(Gt3::AssignTarget + a)};
    }
    return c;
}

Controllers GT6Controllers(const WorkingCopy& source) {
    Controllers c;
    // Gt6::ExpOnOff, the switch that MoveExpFunctionToGT6 sets, is not consulted here.
    c.exp = {source[Gt6::ExpSwOnOff] != 0, source.Word(Gt6::ExpSwTarget)};
    c.ctl = {source[Gt6::CtlOnOff] != 0, source.Word(Gt6::CtlTarget)};
    for (int k = 1; k <= 8; ++k) {
        const int a = GT6AssignOffset(k);
        c.assigns[static_cast<std::size_t>(k - 1)] = {source[Gt6::AssignOnOff + a] != 0,
                                                      source.Word(Gt6::AssignTarget + a)};
    }
    return c;
}

} // namespace rw
