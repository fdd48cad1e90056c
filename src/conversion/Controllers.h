#pragma once
// The pedal functions and assigns of a source patch as the converters probe them: does
// a controller drive a given target, the way the unit would look at it?

#include "conversion/WorkingCopy.h"

#include <array>

namespace rw {

struct Controller {
    bool on = false;
    int target = 0;
};

struct Controllers {
    Controller exp;
    Controller ctl;
    std::array<Controller, 8> assigns;
};

// The EXP function's target when it is on; otherwise the CTL function's when that is
// on; otherwise the target of every assign that is on. True when one tested target hits.
template <class Hit> bool ProbeControllers(const Controllers& c, Hit hit) {
    if (c.exp.on) return hit(c.exp.target);
    if (c.ctl.on) return hit(c.ctl.target);
    for (const Controller& a : c.assigns) {
        if (a.on && hit(a.target)) return true;
    }
    return false;
}

// GT-5: switches as bits of its first bytes, one-byte targets.
Controllers GT5Controllers(const WorkingCopy& source);
// GT-3: switch bytes, each followed by a 14-bit target.
Controllers GT3Controllers(const WorkingCopy& source);
// GT-6: the EXP pedal switch function (Gt6::ExpSwOnOff) stands first, then the CTL
// function and the assigns, each with a 14-bit target two bytes after its switch.
Controllers GT6Controllers(const WorkingCopy& source);

} // namespace rw
