/*
 * Keeps a patch as one flat byte array and reaches it either by position or by block and offset,
 * the latter through the block table of the current patch format. Changing the format therefore
 * changes which bytes a block, and the name, refer to, without moving any data. The text functions
 * turn the stored name bytes and the zero-based slot into what is displayed.
 */
#include "patchdata/cPatch.h"

#include "patchdata/BlockTables.h"
#include "patchdata/Cp1252.h"

#include <algorithm>
#include <stdexcept>

namespace rw {

uint8_t cPatch::Data(int i) const {
    if (i < 0 || i >= PatchDataSize) throw std::out_of_range("patch position out of range");
    return data_[i];
}

void cPatch::Data(int i, uint8_t b) {
    if (i >= 0 && i < PatchDataSize) data_[i] = b;
}

void cPatch::DataRun(int first, std::span<const uint8_t> bytes) {
    if (first < 0 || first >= PatchDataSize) return;
    // A run that passes the end is cut: from position 390 of 394, ten bytes store only the first
    // four.
    const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(PatchDataSize - first));
    std::copy_n(bytes.begin(), n, data_.begin() + first);
}

uint8_t cPatch::IData(int i, int j) const {
    const auto table = BlockTable(patchFormat_);
    if (i < 0 || i >= static_cast<int>(table.size())) return 0;
    const long position = static_cast<long>(table[i].start) + j;
    if (position < 0 || position >= PatchDataSize) return 255;
    return data_[position];
}

void cPatch::IData(int i, int j, uint8_t b) {
    const auto table = BlockTable(patchFormat_);
    if (i < 0 || i >= static_cast<int>(table.size())) return;
    if (j < 0 || j >= table[i].length) return;
    // Data checks the position again, so a block entry reaching past the array is dropped here
    // too.
    Data(table[i].start + j, b);
}

NameField PatchNameField(int model) {
    switch (model) {
    case FormatGT3:
        return {220, 11};
    case FormatGT5:
        return {342, 11};
    case FormatGT6:
        return {261, 16};
    default:
        return {0, 1};
    }
}

std::string PatchNameText(const uint8_t* bytes, int length) {
    std::string out;
    // Spaces are cut from the raw bytes before conversion; a name of spaces alone gives an empty
    // string.
    int end = length;
    while (end > 0 && bytes[end - 1] == ' ') --end;
    for (int k = 0; k < end; ++k) {
        const uint8_t b = bytes[k];
        AppendUtf8(out, b == 0x7E ? U'»' : b == 0x7F ? U'«' : Cp1252ToUnicode(b));
    }
    return out;
}

std::string cPatch::Name() const {
    const NameField f = PatchNameField(patchFormat_);
    return PatchNameText(data_.data() + f.start, f.length);
}

std::string cPatch::Number() const {
    if (bank_ == TempBank) return patchFormat_ == FormatGT5 ? "0-0-0" : "0-0";
    if (patchFormat_ == FormatGT5) {
        // Banks go in groups of five: bank 7, num 2 gives 7 / 5 + 1 = 2, 7 % 5 + 1 = 3 and 2 + 1 =
        // 3, so "2-3-3"; the other models show "8-3".
        return std::to_string(bank_ / 5 + 1) + "-" + std::to_string(bank_ % 5 + 1) + "-" +
               std::to_string(num_ + 1);
    }
    return std::to_string(bank_ + 1) + "-" + std::to_string(num_ + 1);
}

} // namespace rw
