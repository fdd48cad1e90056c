/*
 * Writes a number in decimal and puts in commas from the right, so positions still to come stay
 * valid.
 */
#include "patchdata/DigitGroups.h"

namespace rw {

std::string GroupedDigits(uint64_t n) {
    std::string digits = std::to_string(n);
    // The position is signed so that short numbers end the loop at once: two digits start at -1.
    for (auto at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), 1, ',');
    return digits;
}

} // namespace rw
