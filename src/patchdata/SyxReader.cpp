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

// Inside a message every byte is below 80h. A status byte other than a real-time one
// (F8h to FFh, which may come between the bytes of a message) ends it: F7h as its end,
// any other as the sign that the message was cut short and the status byte begins what
// follows. Gives the index of that byte, or the buffer's size when none follows.
std::size_t FindStatusByte(std::span<const uint8_t> buffer, std::size_t start) {
    constexpr uint64_t kTopBits = 0x8080808080808080u;
    std::size_t k = start + 1;
    // Eight bytes at a time while none of them has its top bit set.
    for (uint64_t word; k + sizeof word <= buffer.size(); k += sizeof word) {
        std::memcpy(&word, buffer.data() + k, sizeof word);
        if (word & kTopBits) break;
    }
    for (; k < buffer.size(); ++k) {
        const uint8_t b = buffer[k];
        if (b >= 0x80 && b < 0xF8) return k;
    }
    return buffer.size();
}

// A file-information record: F0 00 dd 00 model 12. Its length bytes are raw and may
// hold any value, so it ends at its F7h alone.
bool IsInfoHeader(std::span<const uint8_t> buffer, std::size_t i) {
    return i + 5 < buffer.size() && buffer[i + 1] == kInfoMarker && buffer[i + 3] == 0x00 &&
           ModelFromByte(buffer[i + 4]) != 0 && buffer[i + 5] == kDataSet;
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
        std::size_t i = 0;
        while (true) {
            while (i < buffer_.size() && buffer_[i] != kStart) ++i;
            if (i >= buffer_.size()) break;
            if (IsInfoHeader(buffer_, i)) {
                const std::size_t e = FileInfoEnd(buffer_, i, FindSysExEnd(buffer_, i));
                Candidate(buffer_.subspan(i, e - i + 1), e + 1 == buffer_.size());
                i = e + 1;
                continue;
            }
            const std::size_t e = FindStatusByte(buffer_, i);
            if (e < buffer_.size() && buffer_[e] == kEnd) {
                Candidate(buffer_.subspan(i, e - i + 1), false);
                i = e + 1;
            } else {
                Candidate(buffer_.subspan(i, e - i), e == buffer_.size());
                i = e;
            }
        }
    }

    // Keeps the records every message block of which arrived whole, and counts the others.
    std::vector<PatchPtr> Whole() {
        std::vector<PatchPtr> whole;
        whole.reserve(added_.size());
        for (Record& r : added_)
            if (Complete(r)) whole.push_back(std::move(r.patch));
        report_.wholePatches = static_cast<int>(whole.size());
        report_.incompletePatches = static_cast<int>(added_.size() - whole.size()) + cutUnplaced_;
        return whole;
    }

    const SyxReadReport& Report() const { return report_; }

  private:
    struct Record {
        PatchPtr patch;
        uint32_t blocksSeen = 0; // bit k: message block k arrived whole
        bool damaged = false;    // a message of it arrived short, long, cut or spoilt
    };

    static bool Complete(const Record& r) {
        const auto blocks = MessageBlocks(r.patch->PatchFormat());
        return !r.damaged && r.blocksSeen == (uint32_t{1} << blocks.size()) - 1;
    }

    // m runs from its F0h to its F7h, or, cut short, to the byte before what ended it;
    // atEnd when the buffer ended it.
    void Candidate(std::span<const uint8_t> m, bool atEnd) {
        ++report_.messages;
        const bool ended = m.size() > 1 && m.back() == kEnd;
        if (!ended || m.size() < kShortest || m[3] != 0x00 || m[5] != kDataSet ||
            (m[1] != kInfoMarker && m[1] != kMaker)) {
            Unfinished(ended ? m.first(m.size() - 1) : m, atEnd);
            return;
        }
        const int16_t model = ModelFromByte(m[4]);
        if (model == 0) {
            if (m[1] == kMaker) ++report_.otherModels;
            return;
        }
        if (m[1] == kInfoMarker) {
            InfoRecord(m[6], std::size_t(m.data() - buffer_.data()) + 7);
        } else {
            DataSet(model, m);
        }
    }

    // A message that ended before it could be read (cut, or too short to hold its
    // address and data). When its bytes so far are those of a patch's data-set
    // message, that patch is damaged. One whose slot can't be told yet counts when the
    // buffer cut it after the last patch was finished: it began a patch of its own.
    void Unfinished(std::span<const uint8_t> m, bool atEnd) {
        if (m.size() > 1 && m[1] != kMaker) return;
        if (m.size() > 3 && m[3] != 0x00) return;
        const int16_t model = m.size() > 4 ? ModelFromByte(m[4]) : 0;
        if (m.size() > 4 && model == 0) return;
        if (m.size() > 5 && m[5] != kDataSet) return;
        if (m.size() > 6 && GetPatchBankNum(model, m[6], 0).Bank < 0) return;
        if (m.size() > 9 && m[9] != 0) return;
        if (m.size() > 7) {
            const BankNum slot = GetPatchBankNum(model, m[6], m[7]);
            if (slot.Bank >= 0) RecordFor(model, slot).damaged = true;
            return;
        }
        if (atEnd && (added_.empty() || Complete(added_.back()))) ++cutUnplaced_;
    }

    void InfoRecord(uint8_t t, std::size_t payload) {
        if (IsDateRecord(t)) {
            sysInfo_.dates[t] = ReadInfoDate(buffer_, payload);
        } else if (IsTextRecord(t)) {
            sysInfo_.texts[t] = ReadInfoString(buffer_, payload);
        }
    }

    void DataSet(int16_t model, std::span<const uint8_t> m) {
        const uint8_t a1 = m[6], a2 = m[7], a3 = m[8], a4 = m[9];
        unsigned sum = 0;
        for (std::size_t k = 6; k + 1 < m.size(); ++k) sum += m[k];
        // GT-5 files are read whatever their checksum.
        if (sum % 128 != 0 && model != FormatGT5) {
            ++report_.badChecksums;
            const BankNum slot = GetPatchBankNum(model, a1, a2);
            if (slot.Bank >= 0) RecordFor(model, slot).damaged = true;
            return;
        }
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

    // The record the slot's messages fill: the one being filled while they keep
    // coming, else a new one.
    Record& RecordFor(int16_t model, BankNum slot) {
        // The model is part of the key: a patch of another model for the same slot
        // is another record, never a mix of two layouts.
        if (added_.empty() || added_.back().patch->Bank() != slot.Bank ||
            added_.back().patch->Num() != slot.Num || added_.back().patch->PatchFormat() != model) {
            auto p = std::make_shared<cPatch>();
            p->Bank(slot.Bank);
            p->Num(slot.Num);
            p->PatchFormat(model);
            p->OriginalPatchFormat(model);
            added_.push_back({std::move(p)});
        }
        return added_.back();
    }

    void PatchMessage(int16_t model, uint8_t a1, uint8_t a2, uint8_t a3,
                      std::span<const uint8_t> data) {
        const BankNum slot = GetPatchBankNum(model, a1, a2);
        if (slot.Bank < 0) return;
        Record& r = RecordFor(model, slot);
        const auto blocks = MessageBlocks(model);
        if (a3 >= blocks.size()) return;
        // A block is taken at its own length only: a message that lost or gained a
        // byte would shift every byte after it. The GT-5's last block also comes with
        // its 11 name bytes alone, as the unit sends it.
        const PatchBlock b = blocks[a3];
        const bool nameAlone = model == FormatGT5 && a3 + 1u == blocks.size() &&
                               data.size() + 1 == static_cast<std::size_t>(b.length);
        if (data.size() != static_cast<std::size_t>(b.length) && !nameAlone) {
            r.damaged = true;
            return;
        }
        r.patch->DataRun(b.start, data);
        r.blocksSeen |= uint32_t{1} << a3;
    }

    std::span<const uint8_t> buffer_;
    SysDataImage& sysData_;
    SysInfo& sysInfo_;
    std::vector<Record> added_; // the last one is being filled
    int cutUnplaced_ = 0;       // patches cut before their slot could be told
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
