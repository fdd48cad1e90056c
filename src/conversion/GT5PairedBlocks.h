#pragma once
// The GT-5 chain names the external loop and OD/DS, and the speaker simulator and the
// preamp, as blocks of their own; the GT-3 and the GT-6 have one place for each pair.

#include <cstdint>

namespace rw {

// False for the GT-5 chain entry that gives way: OD/DS (4) when the loop (3) plays as
// OD/DS, else the loop; the preamp (5) when the speaker simulator (6) stands alone, else
// the speaker simulator. Every other entry stays.
constexpr bool GT5EntryStays(uint8_t entry, bool loopAsOdDs, bool speakerOnly) {
    switch (entry) {
    case 3:
        return loopAsOdDs;
    case 4:
        return !loopAsOdDs;
    case 6:
        return speakerOnly;
    case 5:
        return !speakerOnly;
    default:
        return true;
    }
}

} // namespace rw
