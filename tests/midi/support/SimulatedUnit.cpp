/*
 * Plays the receiving unit in memory: a message that passes the checks is written into a sparse
 * map from address to byte, which the tests read back. Stored patches and areas take a second
 * path, built into data-set messages that are kept for the dump and also written to the same map.
 * Reads, writes and patch layout all step through addresses with the same 7-bit arithmetic, so
 * they agree on where a byte lies.
 */
#include "SimulatedUnit.h"

#include "midi/WireTime.h"
#include "patchdata/BlockTables.h"
#include "patchdata/DataSetMessage.h"
#include "patchdata/Models.h"

namespace rw {

uint32_t SimulatedUnit::Advance(uint32_t address, int by) {
    // Unpack to a plain number of 7-bit digits, add, pack again.
    uint32_t flat = ((address >> 24) & 0x7F) << 21 | ((address >> 16) & 0x7F) << 14 |
                    ((address >> 8) & 0x7F) << 7 | (address & 0x7F);
    flat += static_cast<uint32_t>(by);
    // A carry out of the top digit is dropped by its mask. For example, 0x0600007F plus 1 gives
    // 0x06000100, not 0x06000080.
    return ((flat >> 21) & 0x7F) << 24 | ((flat >> 14) & 0x7F) << 16 | ((flat >> 7) & 0x7F) << 8 |
           (flat & 0x7F);
}

bool SimulatedUnit::Receive(std::span<const uint8_t> m) {
    // The length test comes first, so the indexing after it stays within the message.
    bool ok = m.size() >= DataSetOverhead && m[0] == 0xF0 && m[1] == 0x41 && m[2] == deviceId_ &&
              m[3] == 0x00 && m[4] == ModelByte(model_) && m[5] == 0x12 && m.back() == 0xF7;
    unsigned sum = 0;
    // The sum runs from the address through the checksum byte and leaves out the closing F7.
    // Address 06 00 00 00 with data 01 sums to 7, so checksum 79h (121) brings it to 128 and the
    // message passes.
    for (std::size_t i = 6; ok && i + 1 < m.size(); ++i) {
        ok = m[i] < 0x80;
        sum += m[i];
    }
    if (!ok || sum % 128 != 0) {
        ++rejected_;
        return false;
    }
    const uint32_t address =
        uint32_t{m[6]} << 24 | uint32_t{m[7]} << 16 | uint32_t{m[8]} << 8 | m[9];
    Write(address, m.subspan(10, m.size() - DataSetOverhead));
    ++accepted_;
    return true;
}

void SimulatedUnit::Write(uint32_t address, std::span<const uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        memory_[Advance(address, static_cast<int>(i))] = bytes[i];
}

int SimulatedUnit::At(uint32_t address) const {
    const auto it = memory_.find(address);
    return it == memory_.end() ? -1 : it->second;
}

cPatch::Bytes SimulatedUnit::PatchAt(uint32_t base) const {
    cPatch::Bytes p{};
    const auto blocks = MessageBlocks(model_);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        for (int j = 0; j < blocks[k].length; ++j) {
            // Blocks start one step of the third address byte apart: block 2 of base 0x06010000
            // starts at 0x06010200.
            const int b = At(Advance(base + static_cast<uint32_t>(k) * 0x100, j));
            p[blocks[k].start + j] = b < 0 ? 0 : static_cast<uint8_t>(b);
        }
    }
    return p;
}

void SimulatedUnit::StorePatch(uint32_t base, const cPatch& patch) {
    const cPatch::Bytes data = patch.Patch();
    const auto blocks = MessageBlocks(model_);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const auto block =
            std::span<const uint8_t>(data).subspan(blocks[k].start, blocks[k].length);
        const uint32_t address = base + static_cast<uint32_t>(k) * 0x100;
        dump_.push_back(BuildDataSetMessage(deviceId_, model_, address, block));
        Write(address, std::span<const uint8_t>(dump_.back()).subspan(10, block.size()));
    }
}

void SimulatedUnit::StoreArea(uint32_t address, std::span<const uint8_t> bytes) {
    dump_.push_back(BuildDataSetMessage(deviceId_, model_, address, bytes));
    Write(address, std::span<const uint8_t>(dump_.back()).subspan(10, bytes.size()));
}

std::vector<SimulatedUnit::Timed> SimulatedUnit::BulkDump(int64_t gapUs,
                                                          std::size_t burstBytes) const {
    std::vector<Timed> out;
    int64_t t = 0;
    std::size_t inBurst = 0;
    for (const MidiMessage& m : dump_) {
        // Tested between messages, so none is split: with burstBytes 100 and messages of 60 bytes,
        // the gap comes after every second one.
        if (gapUs > 0 && inBurst >= burstBytes) {
            t += gapUs;
            inBurst = 0;
        }
        out.push_back({t, m});
        t += WireTimeUs(m.size());
        inBurst += m.size();
    }
    return out;
}

MidiMessage SimulatedUnit::ControlChange(uint8_t controller, uint8_t value, int channel) {
    return {static_cast<uint8_t>(0xB0 | (channel & 0x0F)), controller, value};
}

} // namespace rw
