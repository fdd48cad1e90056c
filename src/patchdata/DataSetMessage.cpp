/*
 * Builds the units' data-set messages in one place. The appending function checks its arguments,
 * grows the buffer once, then writes head, address, data and checksum through one moving pointer.
 * The returning function is the same call on an empty vector, so a refusal there shows as an empty
 * result.
 */
#include "patchdata/DataSetMessage.h"

#include "patchdata/Models.h"

#include <algorithm>
#include <iterator>

namespace rw {

std::array<uint8_t, 4> SplitAddress(uint32_t address) {
    // The top byte is not masked, so AppendDataSetMessage can see and refuse one of 80h or more.
    // The other three lose their top bit: 00018233h gives 00 01 02 33.
    return {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>((address >> 16) & 0x7F),
            static_cast<uint8_t>((address >> 8) & 0x7F), static_cast<uint8_t>(address & 0x7F)};
}

Bytes BuildDataSetMessage(uint8_t deviceId, int model, uint32_t address,
                          std::span<const uint8_t> data) {
    Bytes m;
    AppendDataSetMessage(m, deviceId, model, address, data);
    return m;
}

bool AppendDataSetMessage(Bytes& out, uint8_t deviceId, int model, uint32_t address,
                          std::span<const uint8_t> data) {
    const auto a = SplitAddress(address);
    if (!IsKnownModel(model) || deviceId >= 0x80 || a[0] >= 0x80) return false;
    const std::size_t at = out.size();
    // This may move the buffer, so p is taken after it and data must not view out's own bytes.
    out.resize(at + DataSetOverhead + data.size());
    uint8_t* p = out.data() + at;
    const uint8_t head[] = {0xF0, 0x41, deviceId, 0x00, ModelByte(model), 0x12};
    p = std::copy(std::begin(head), std::end(head), p);
    p = std::copy(a.begin(), a.end(), p);
    // The checksum, (-(address bytes + carried data bytes)) And 7Fh, is summed while the
    // data bytes are copied: one pass over each block.
    unsigned sum = unsigned(a[0]) + a[1] + a[2] + a[3];
    for (const uint8_t b : data) {
        const uint8_t carried = CarriedByte(b);
        *p++ = carried;
        // The sum takes the byte as sent, not as given. Address 10 00 00 00 with data 05 sums to
        // 15h, and the checksum is 6Bh.
        sum += carried;
    }
    *p++ = static_cast<uint8_t>((0u - sum) & 0x7F);
    *p = 0xF7;
    return true;
}

} // namespace rw
