#pragma once
// Sizes written for a person: the digits in groups of three, set apart by commas.

#include <cstdint>
#include <string>

namespace rw {

// 1073741824 gives "1,073,741,824".
std::string GroupedDigits(uint64_t n);

} // namespace rw
