/*
 * Splits a harmony above 28 into mark and scale, 31 into 1 and 2; a lower one leaves the mark byte
 * untouched.
 */
#include "conversion/GT5Harmony.h"

namespace rw {

void WriteGT5Harmony(cPatch& patch, int position, uint8_t harmony) {
    if (harmony > 28) {
        patch.Data(position - 1, 1);
        patch.Data(position, static_cast<uint8_t>(harmony - 29));
    } else {
        patch.Data(position, harmony);
    }
}

} // namespace rw
