#include "midi/Sendable.h"

#include "patchdata/Models.h"

namespace rw {

bool Sendable(uint32_t address, int model, std::size_t dataBytes) {
    // A byte of 80h or more would be cut to 7 bits on the way: another address.
    return IsKnownModel(model) && (address & 0x80808080u) == 0 && dataBytes <= MaxDataSetData;
}

} // namespace rw
