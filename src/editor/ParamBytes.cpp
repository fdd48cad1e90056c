/*
 * Looks a control's position up in its model's short list to tell whether the value spreads over
 * two patch bytes; an unknown model has no such positions.
 */
#include "editor/ParamBytes.h"

#include "patchdata/Models.h"

namespace rw {

bool FourteenBit(int model, int pos) {
    switch (model) {
    case FormatGT3:
        return pos == 84 || pos == 92 || pos == 138 || pos == 202;
    case FormatGT5:
        return pos == 88 || pos == 98 || pos == 124 || pos == 166;
    case FormatGT6:
        return pos == 114 || pos == 119 || pos == 128 || pos == 135 || pos == 163 || pos == 247;
    default:
        return false;
    }
}

} // namespace rw
