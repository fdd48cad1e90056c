#pragma once
// What every converter does with the record: the source bytes taken aside, the record
// cleared, and the small writes all six directions share.

#include "patchdata/cPatch.h"

#include <cstdint>
#include <span>

namespace rw {

// The source patch as it was before the conversion started. Reading a position
// outside the 394 bytes is a fault in the converter and throws std::out_of_range.
class WorkingCopy {
  public:
    // Takes the record's 394 bytes aside and sets every byte of the record to 0.
    explicit WorkingCopy(cPatch& patch);

    uint8_t operator[](int position) const { return bytes_.at(static_cast<std::size_t>(position)); }
    // Two bytes as one 14-bit value: first byte x 128 + second byte.
    int Word(int position) const { return (*this)[position] * 128 + (*this)[position + 1]; }

  private:
    cPatch::Bytes bytes_;
};

// A source range copied byte for byte to a target range of the same length.
struct CopyRow {
    int target;
    int source;
    int length;
};

void CopyRows(cPatch& patch, const WorkingCopy& source, std::span<const CopyRow> rows);

// Writes a 14-bit value as high byte (value \ 128) and low byte (value And 127), each
// kept to the seven bits a data-set message can carry.
void Write14(cPatch& patch, int position, int value);

// ORs one problem bit into the record's ErrorFlags.
void SetFlag(cPatch& patch, int32_t bit);

// A byte above limit becomes replacement and sets bit; one at or below it stays.
void ClampWithBit(cPatch& patch, int position, int limit, uint8_t replacement, int32_t bit);
// The same for a 14-bit value at position and position + 1.
void ClampWithBit14(cPatch& patch, int position, int limit, int replacement, int32_t bit);

// Copies a patch name: as many characters as the shorter of the two fields holds, the
// rest of a longer target field filled with spaces.
void CopyName(cPatch& patch, const WorkingCopy& source, int sourceStart, int sourceLength,
              int targetStart, int targetLength);

// 1 when x is not 0, else 0: a tested switch bit as the 0/1 of a switch byte.
constexpr uint8_t BoolToByte(int x) {
    return x != 0 ? 1 : 0;
}

// A value map given as a table for the values 0 to N-1 and one value for all above.
template <std::size_t N>
constexpr uint8_t MapThrough(const uint8_t (&table)[N], uint8_t value, uint8_t above) {
    return value < N ? table[value] : above;
}

} // namespace rw
