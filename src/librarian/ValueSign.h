#pragma once
// The program-wide sign that value text code 13 applies, taken from the preamp type of
// the patch the user works on: set by a librarian window when it becomes active and by
// the editor when the preamp type changes.

#include <cstdint>

#include "patchdata/cPatch.h"

namespace rw {

extern int16_t ValueSign;

// -1 for the preamp types that count down, +1 for every other patch (and for none).
int16_t ValueSignOf(const cPatch* patch);

} // namespace rw
