#include "conversion/Controllers.h"
#include "conversion/AssignPlaces.h"

#include "conversion/GT5Switches.h"

namespace rw {

Controllers GT5Controllers(const WorkingCopy& source) {
    Controllers c;
    c.exp = {SwitchOn(source, GT5ExpSwitch), source[200]};
    c.ctl = {SwitchOn(source, GT5CtlSwitch), source[206]};
    for (int k = 1; k <= 8; ++k) {
        c.assigns[static_cast<std::size_t>(k - 1)] = {SwitchOn(source, GT5AssignSwitch(k)),
                                                      source[GT5AssignBase(k)]};
    }
    return c;
}

Controllers GT3Controllers(const WorkingCopy& source) {
    Controllers c;
    c.exp = {source[231] != 0, source.Word(232)};
    c.ctl = {source[238] != 0, source.Word(239)};
    for (int k = 1; k <= 8; ++k) {
        const int a = GT3AssignBase(k);
        c.assigns[static_cast<std::size_t>(k - 1)] = {source[a] != 0, source.Word(a + 1)};
    }
    return c;
}

Controllers GT6Controllers(const WorkingCopy& source) {
    Controllers c;
    c.exp = {source[280] != 0, source.Word(282)};
    c.ctl = {source[289] != 0, source.Word(291)};
    for (int k = 1; k <= 8; ++k) {
        const int a = GT6AssignBase(k);
        c.assigns[static_cast<std::size_t>(k - 1)] = {source[a] != 0, source.Word(a + 2)};
    }
    return c;
}

} // namespace rw
