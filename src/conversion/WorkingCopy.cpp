/*
 * Takes a record's bytes aside, leaving the record all zero, and gives converters the writers that
 * fill it again from that copy. The copy must be built before the first write, because building it
 * wipes the record; a position no writer touches stays 0. The clamps test what the record holds
 * now, so they belong after the write they check.
 */
#include "conversion/WorkingCopy.h"

#include <algorithm>

namespace rw {

WorkingCopy::WorkingCopy(cPatch& patch) {
    for (int i = 0; i < PatchDataSize; ++i) {
        bytes_[static_cast<std::size_t>(i)] = patch.Data(i);
        patch.Data(i, 0);
    }
}

void CopyRows(cPatch& patch, const WorkingCopy& source, std::span<const CopyRow> rows) {
    for (const CopyRow& row : rows) {
        for (int k = 0; k < row.length; ++k) patch.Data(row.target + k, source[row.source + k]);
    }
}

void Write14(cPatch& patch, int position, int value) {
    // 300 is stored as 2 and 44, since 2 * 128 + 44 = 300; bits above the fourteenth are dropped.
    patch.Data(position, static_cast<uint8_t>((value >> 7) & 0x7F));
    patch.Data(position + 1, static_cast<uint8_t>(value & 0x7F));
}

void SetFlag(cPatch& patch, int32_t bit) {
    patch.ErrorFlags(patch.ErrorFlags() | bit);
}

void ClampWithBit(cPatch& patch, int position, int limit, uint8_t replacement, int32_t bit) {
    if (patch.Data(position) > limit) {
        patch.Data(position, replacement);
        SetFlag(patch, bit);
    }
}

void ClampWithBit14(cPatch& patch, int position, int limit, int replacement, int32_t bit) {
    if (patch.Data(position) * 128 + patch.Data(position + 1) > limit) {
        Write14(patch, position, replacement);
        SetFlag(patch, bit);
    }
}

void CopyName(cPatch& patch, const WorkingCopy& source, int sourceStart, int sourceLength,
              int targetStart, int targetLength) {
    const int shared = std::min(sourceLength, targetLength);
    for (int k = 0; k < shared; ++k) patch.Data(targetStart + k, source[sourceStart + k]);
    for (int k = shared; k < targetLength; ++k) patch.Data(targetStart + k, ' ');
}

} // namespace rw
