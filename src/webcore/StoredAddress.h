#pragma once
// How the favourites file stores an address in its Windows-1252 text: every byte
// outside ASCII percent-encoded, so that an address in any script comes back as it
// went in.

#include <string>
#include <string_view>

namespace rw {

// The UTF-8 address with each byte outside ASCII written as %XX.
std::string AddressForFile(std::string_view url);

// Each run of %XX that spells one whole UTF-8 character outside ASCII made that
// character again; controls and characters that hide or reorder text stay encoded, so
// the address box shows them, and everything else stays as written.
std::string AddressFromFile(std::string_view url);

} // namespace rw
