#pragma once
// What the transport sends to the unit at all: a data-set message the unit can take as
// it stands and every MIDI output carries in one piece. The queue and the live sender
// drop anything else before it is built (the queue says so of a message too long), so
// it never holds up what comes after it.

#include <cstddef>
#include <cstdint>

#include "patchdata/DataSetMessage.h"

namespace rw {

// The longest data-set message sent, its 12 bytes of frame included: the JACK output
// holds it in its buffer with room to spare.
constexpr std::size_t MaxDataSetMessage = 2048;
constexpr std::size_t MaxDataSetData = MaxDataSetMessage - DataSetOverhead;

// A known model, each of the four address bytes 7 bits, and at most MaxDataSetData data
// bytes.
bool Sendable(uint32_t address, int model, std::size_t dataBytes);

} // namespace rw
