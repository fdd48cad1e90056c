#include "patchdata/SyxReader.h"

#include "patchdata/AddressMap.h"
#include "patchdata/BlockTables.h"
#include "patchdata/Models.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace rw {
namespace {

constexpr uint8_t kStart = 0xF0;
constexpr uint8_t kEnd = 0xF7;
constexpr uint8_t kMaker = 0x41;
constexpr uint8_t kInfoMarker = 0x00;
constexpr uint8_t kDataSet = 0x12;
constexpr std::size_t kShortest = 12;

bool SlotLess(const PatchPtr& a, const PatchPtr& b) {
    return a->Bank() < b->Bank() || (a->Bank() == b->Bank() && a->Num() < b->Num());
}

// Between its F0h and F7h a data-set message carries only 7-bit bytes, so an F0h
// inside one means its F7h was lost: the message ends at the F0h, which starts the
// next one. Gives the index of the first F7h or F0h after start, or the last index.
std::size_t FindDataSetEnd(std::span<const uint8_t> buffer, std::size_t start) {
    // Two library scans of the message run far faster than one loop testing each byte.
    const uint8_t* first = buffer.data() + start + 1;
    const uint8_t* end = buffer.data() + buffer.size();
    const auto* f7 = static_cast<const uint8_t*>(std::memchr(first, kEnd, end - first));
    const uint8_t* stop = f7 ? f7 : end;
    const auto* f0 = static_cast<const uint8_t*>(std::memchr(first, kStart, stop - first));
    if (f0) return f0 - buffer.data();
    return f7 ? f7 - buffer.data() : buffer.size() - 1;
}

bool IsTextRecord(uint8_t t) {
    return t == InfoCreatedBy || t == InfoLastSavedBy || t == InfoOther;
}

// A text record's four length bytes are raw, so one of them can be F7h (a text of
// 247 bytes). When the first F7h after the record's start lies in the length field
// and the byte the length points to is F7h, the record ends there instead.
std::size_t FileInfoEnd(std::span<const uint8_t> buffer, std::size_t i, std::size_t e) {
    constexpr std::size_t kLengthAt = 7;
    if (e < i + kLengthAt || e >= i + kLengthAt + 4 || i + kLengthAt + 4 >= buffer.size()) return e;
    if (!IsTextRecord(buffer[i + 6])) return e;
    const auto* p = &buffer[i + kLengthAt];
    const uint32_t length = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                            static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    const std::size_t end = i + kLengthAt + 4 + length;
    return end < buffer.size() && buffer[end] == kEnd ? end : e;
}

class Reader {
  public:
    Reader(std::span<const uint8_t> buffer, SysDataImage& sysData, SysInfo& sysInfo)
        : buffer_(buffer), sysData_(sysData), sysInfo_(sysInfo) {}

    void Run() {
        const std::size_t last = buffer_.size() - 1;
        std::size_t i = 0;
        while (true) {
            while (i < last && buffer_[i] != kStart) ++i;
            if (i >= last) break; // an F0h in the last byte starts no message
            std::size_t e;
            if (buffer_[i + 1] == kMaker) {
                e = FindDataSetEnd(buffer_, i);
                if (buffer_[e] == kStart) {
                    i = e;
                    continue;
                }
            } else {
                e = FindSysExEnd(buffer_, i);
                if (buffer_[i + 1] == kInfoMarker) e = FileInfoEnd(buffer_, i, e);
            }
            Candidate(i, e);
            i = e + 1;
        }
    }

    // Keeps the records every message block of which arrived, and counts the others.
    std::vector<PatchPtr> Whole() {
        std::vector<PatchPtr> whole;
        whole.reserve(added_.size());
        for (std::size_t k = 0; k < added_.size(); ++k) {
            const auto blocks = MessageBlocks(added_[k]->PatchFormat());
            if (blocksSeen_[k] == (uint32_t{1} << blocks.size()) - 1)
                whole.push_back(std::move(added_[k]));
        }
        report_.wholePatches = static_cast<int>(whole.size());
        report_.incompletePatches = static_cast<int>(added_.size() - whole.size());
        return whole;
    }

    const SyxReadReport& Report() const { return report_; }

  private:
    void Candidate(std::size_t i, std::size_t e) {
        ++report_.messages;
        const auto m = buffer_.subspan(i, e - i + 1);
        if (m.size() < kShortest) return;
        if (m[3] != 0x00 || m[5] != kDataSet) return;
        if (m[1] != kInfoMarker && m[1] != kMaker) return;
        const int16_t model = ModelFromByte(m[4]);
        if (model == 0) {
            if (m[1] == kMaker && m.back() == kEnd) ++report_.otherModels;
            return;
        }
        if (m.back() != kEnd) return;
        if (m[1] == kInfoMarker) {
            InfoRecord(m[6], i + 7);
        } else {
            DataSet(model, m);
        }
    }

    void InfoRecord(uint8_t t, std::size_t payload) {
        if (IsDateRecord(t)) {
            sysInfo_.dates[t] = ReadInfoDate(buffer_, payload);
        } else if (IsTextRecord(t)) {
            sysInfo_.texts[t] = ReadInfoString(buffer_, payload);
        }
    }

    void DataSet(int16_t model, std::span<const uint8_t> m) {
        unsigned sum = 0;
        for (std::size_t k = 6; k + 1 < m.size(); ++k) sum += m[k];
        // GT-5 files are read whatever their checksum.
        if (sum % 128 != 0 && model != FormatGT5) {
            ++report_.badChecksums;
            return;
        }
        const uint8_t a1 = m[6], a2 = m[7], a3 = m[8], a4 = m[9];
        if (a4 != 0) return;
        const auto data = m.subspan(10, m.size() - kShortest);
        if (a1 == 0x01) {
            if (model != FormatGT6) {
                CopySystem(model, a2, a3, data);
            } else if (a2 == 0 && a3 == 0 && !data.empty()) {
                sysData_[1] = data[0]; // the GT-6's first global byte stands alone
            }
        } else if (a1 == 0x02) {
            if (model == FormatGT6) CopySystem(model, a2, a3, data);
        } else if (a1 >= 0x06 && a1 <= 0x0B) {
            PatchMessage(model, a1, a2, a3, data);
        }
    }

    void CopySystem(int model, uint8_t a2, uint8_t a3, std::span<const uint8_t> data) {
        const SysDataRange r = GetSysDataRange(model, a2, a3);
        if (r.empty()) return;
        const std::size_t n = std::min(static_cast<std::size_t>(r.last - r.first + 1), data.size());
        std::copy_n(data.begin(), n, sysData_.begin() + r.first);
    }

    void PatchMessage(int16_t model, uint8_t a1, uint8_t a2, uint8_t a3,
                      std::span<const uint8_t> data) {
        const BankNum slot = GetPatchBankNum(model, a1, a2);
        if (slot.Bank < 0) return;
        // The model is part of the key: a patch of another model for the same slot
        // is another record, never a mix of two layouts.
        if (!current_ || current_->Bank() != slot.Bank || current_->Num() != slot.Num ||
            current_->PatchFormat() != model) {
            current_ = std::make_shared<cPatch>();
            current_->Bank(slot.Bank);
            current_->Num(slot.Num);
            current_->PatchFormat(model);
            current_->OriginalPatchFormat(model);
            added_.push_back(current_);
            blocksSeen_.push_back(0);
        }
        // The block's bytes and no more: a long message never spills into the next block.
        const auto blocks = MessageBlocks(model);
        if (a3 >= blocks.size()) return;
        const PatchBlock b = blocks[a3];
        const std::size_t n = std::min(static_cast<std::size_t>(b.length), data.size());
        current_->DataRun(b.start, data.first(n));
        // A block counts once its message arrived, whatever the number of bytes it
        // carried: a patch is incomplete when one of its messages never came.
        blocksSeen_.back() |= uint32_t{1} << a3;
    }

    std::span<const uint8_t> buffer_;
    SysDataImage& sysData_;
    SysInfo& sysInfo_;
    PatchPtr current_;
    std::vector<PatchPtr> added_;
    std::vector<uint32_t> blocksSeen_; // per record in added_, bit k: message block k
    SyxReadReport report_;
};

// Adds the new records in bank-then-number order; a record whose slot is already
// present goes after it, so equal slots keep the order in which they arrived.
void InsertInSlotOrder(std::vector<PatchPtr>& patches, std::vector<PatchPtr>& added) {
    if (!std::is_sorted(added.begin(), added.end(), SlotLess))
        std::stable_sort(added.begin(), added.end(), SlotLess);
    if (patches.empty()) {
        patches = std::move(added);
        return;
    }
    std::vector<PatchPtr> merged;
    merged.reserve(patches.size() + added.size());
    // std::merge takes the first range's element first among equals.
    std::merge(patches.begin(), patches.end(), added.begin(), added.end(),
               std::back_inserter(merged), SlotLess);
    patches = std::move(merged);
}

} // namespace

std::size_t FindSysExEnd(std::span<const uint8_t> buffer, std::size_t start) {
    for (std::size_t k = start; k < buffer.size(); ++k) {
        if (buffer[k] == kEnd) return k;
    }
    return buffer.empty() ? 0 : buffer.size() - 1;
}

SyxReadReport ParseSysExBuffer(std::span<const uint8_t> buffer, std::vector<PatchPtr>& patches,
                               SysDataImage& sysData, SysInfo& sysInfo) {
    if (buffer.size() < 2) return {};
    Reader reader(buffer, sysData, sysInfo);
    reader.Run();
    std::vector<PatchPtr> whole = reader.Whole();
    InsertInSlotOrder(patches, whole);
    return reader.Report();
}

} // namespace rw
