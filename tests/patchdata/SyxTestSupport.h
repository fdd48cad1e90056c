#pragma once
// Small builders of message streams for the reader and writer tests.

#include "patchdata/AddressMap.h"
#include "patchdata/BlockTables.h"
#include "patchdata/DataSetMessage.h"
#include "patchdata/cPatch.h"

#include <initializer_list>
#include <vector>

namespace rw::test {

inline Bytes Msg(int model, uint32_t address, const Bytes& data) {
    return BuildDataSetMessage(0x10, model, address, data);
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A patch of the model whose every used byte is its position plus seed, kept below 80h.
inline PatchPtr SamplePatch(int model, int bank, int num, int seed) {
    auto p = std::make_shared<cPatch>();
    p->Bank(static_cast<int16_t>(bank));
    p->Num(static_cast<int16_t>(num));
    p->PatchFormat(static_cast<int16_t>(model));
    p->OriginalPatchFormat(static_cast<int16_t>(model));
    for (int i = 0; i < PatchBytes(model); ++i) p->Data(i, static_cast<uint8_t>((i + seed) % 0x80));
    return p;
}

// The patch's message blocks at the base of its slot, as a unit would send them.
inline Bytes PatchStream(const cPatch& p, int model) {
    Bytes out;
    const uint32_t base = PatchBase(model, p.Bank(), p.Num());
    const auto bytes = p.Patch();
    const auto blocks = MessageBlocks(model);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const Bytes data(bytes.begin() + blocks[k].start,
                         bytes.begin() + blocks[k].start + blocks[k].length);
        const Bytes m = Msg(model, base + static_cast<uint32_t>(k) * 0x100, data);
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

// The messages of a stream, F0h to F7h each.
inline std::vector<Bytes> SplitMessages(const Bytes& stream) {
    std::vector<Bytes> out;
    std::size_t start = 0;
    for (std::size_t k = 0; k < stream.size(); ++k) {
        if (stream[k] == 0xF0) start = k;
        if (stream[k] == 0xF7) out.emplace_back(stream.begin() + start, stream.begin() + k + 1);
    }
    return out;
}

// The 32-bit address of a data-set message.
inline uint32_t AddressOf(const Bytes& m) {
    return static_cast<uint32_t>(m[6]) << 24 | m[7] << 16 | m[8] << 8 | m[9];
}

} // namespace rw::test
