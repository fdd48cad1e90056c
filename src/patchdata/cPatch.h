#pragma once
// One patch of a GT-3, GT-5 or GT-6: its parameter bytes, its slot, the model its
// bytes are laid out for, the model it was read in, and the conversion problems.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "patchdata/Models.h"

namespace rw {

class cPatch {
  public:
    using Bytes = std::array<uint8_t, PatchDataSize>;

    int16_t PatchFormat() const { return patchFormat_; }
    void PatchFormat(int16_t fmt) { patchFormat_ = fmt; }
    int16_t OriginalPatchFormat() const { return originalPatchFormat_; }
    void OriginalPatchFormat(int16_t fmt) { originalPatchFormat_ = fmt; }

    // A copy of all 394 bytes.
    Bytes Patch() const { return data_; }

    // Throws std::out_of_range outside 0 to 393.
    uint8_t Data(int i) const;
    // Ignores a position outside 0 to 393.
    void Data(int i, uint8_t b);

    // Byte j of block i of the model's block table: 0 for an unknown model or block,
    // 255 past the array; j is not checked against the block's length.
    uint8_t IData(int i, int j) const;
    // Stores only inside the block, so a writer never spills into the next one.
    void IData(int i, int j, uint8_t b);
    // Stores bytes from position first on, as Data does each of them, in one copy.
    void DataRun(int first, std::span<const uint8_t> bytes);

    int16_t Bank() const { return bank_; }
    void Bank(int16_t n) { bank_ = n; }
    int16_t Num() const { return num_; }
    void Num(int16_t n) { num_ = n; }

    // The display name (UTF-8), trailing spaces cut.
    std::string Name() const;
    // The display number: "bank-num", "group-bank-num" on the GT-5, 1-based.
    std::string Number() const;

    int32_t ErrorFlags() const { return errorFlags_; }
    void ErrorFlags(int32_t flags) { errorFlags_ = flags; }

  private:
    Bytes data_{};
    int16_t bank_ = 0;
    int16_t num_ = 0;
    int16_t patchFormat_ = 0;
    int16_t originalPatchFormat_ = 0;
    int32_t errorFlags_ = 0;
};

using PatchPtr = std::shared_ptr<cPatch>;

// The first position and length of the patch name in a model's layout; a model
// without one gives position 0 alone.
struct NameField {
    int start;
    int length;
};
NameField PatchNameField(int model);

// The display form of patch-name bytes: 7Eh is "»", 7Fh is "«", trailing spaces cut.
std::string PatchNameText(const uint8_t* bytes, int length);

} // namespace rw
