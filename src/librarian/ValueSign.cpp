/*
 * Picks the sign from one patch value whose index and negative range depend on the format: in
 * FormatGT6, 14 at index 68 gives -1, 15 gives 1.
 */
#include "librarian/ValueSign.h"

namespace rw {

int16_t ValueSign = 1;

int16_t ValueSignOf(const cPatch* patch) {
    if (!patch) return 1;
    switch (patch->PatchFormat()) {
    case FormatGT3: {
        const int t = patch->Data(55);
        return t == 3 || t == 4 ? -1 : 1;
    }
    case FormatGT5: {
        const int t = patch->Data(59);
        return t == 3 || t == 4 ? -1 : 1;
    }
    case FormatGT6: {
        const int t = patch->Data(68);
        return t >= 9 && t <= 14 ? -1 : 1;
    }
    default:
        return 1;
    }
}

} // namespace rw
