#include "patchdata/DataSetMessage.h"

#include "patchdata/Models.h"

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
    const auto a = SplitAddress(address);
    if (!IsKnownModel(model) || deviceId >= 0x80 || a[0] >= 0x80) return {};
    Bytes m;
    m.reserve(DataSetOverhead + data.size());
    m.insert(m.end(), {0xF0, 0x41, deviceId, 0x00, ModelByte(model), 0x12});
    m.insert(m.end(), a.begin(), a.end());
    for (uint8_t b : data) m.push_back(CarriedByte(b));
    m.push_back(DataSetChecksum(a, data));
    m.push_back(0xF7);
    return m;
}

} // namespace rw
