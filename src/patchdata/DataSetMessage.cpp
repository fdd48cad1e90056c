#include "patchdata/DataSetMessage.h"

#include "patchdata/Models.h"

#include <algorithm>
#include <iterator>

namespace rw {

std::array<uint8_t, 4> SplitAddress(uint32_t address) {
    return {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>((address >> 16) & 0x7F),
            static_cast<uint8_t>((address >> 8) & 0x7F), static_cast<uint8_t>(address & 0x7F)};
}

uint8_t DataSetChecksum(std::span<const uint8_t, 4> address, std::span<const uint8_t> data) {
    unsigned sum = 0;
    for (uint8_t b : address) sum += b;
    for (uint8_t b : data) sum += CarriedByte(b);
    return static_cast<uint8_t>((0u - sum) & 0x7F);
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
    out.resize(at + DataSetOverhead + data.size());
    uint8_t* p = out.data() + at;
    const uint8_t head[] = {0xF0, 0x41, deviceId, 0x00, ModelByte(model), 0x12};
    p = std::copy(std::begin(head), std::end(head), p);
    p = std::copy(a.begin(), a.end(), p);
    p = std::transform(data.begin(), data.end(), p, CarriedByte);
    *p++ = DataSetChecksum(a, data);
    *p = 0xF7;
    return true;
}

} // namespace rw
