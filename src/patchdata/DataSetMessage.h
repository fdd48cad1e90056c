#pragma once
// The units' System Exclusive data-set message: F0 41 dev 00 model 12 a1 a2 a3 a4
// data... checksum F7. One builder serves the queue, the live sender and files.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace rw {

using Bytes = std::vector<uint8_t>;

constexpr std::size_t DataSetOverhead = 12; // message length is 12 + data bytes

// The four 7-bit address bytes a1 a2 a3 a4 of a 32-bit address.
std::array<uint8_t, 4> SplitAddress(uint32_t address);

// A data byte as carried: a byte with its top bit set goes out as 00h.
constexpr uint8_t CarriedByte(uint8_t b) {
    return b < 0x80 ? b : 0;
}

// The whole message. Empty when the model code is unknown, the device ID is not a
// 7-bit value, or a1 would be 80h or more: such a message would be malformed.
Bytes BuildDataSetMessage(uint8_t deviceId, int model, uint32_t address,
                          std::span<const uint8_t> data);
// The same message appended to out; false, out unchanged, where Build gives nothing.
bool AppendDataSetMessage(Bytes& out, uint8_t deviceId, int model, uint32_t address,
                          std::span<const uint8_t> data);

} // namespace rw
