#include "patchdata/SyxReader.h"

#include "patchdata/AddressMap.h"
#include "patchdata/BlockTables.h"
#include "patchdata/Models.h"
#include "patchdata/SlotCopies.h"
#include "patchdata/SysExScan.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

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

// A large set's patches fill many megabytes at once: where the system has large pages
// on request, they take a fault a large page instead of one every 4 KB.
void AskForLargePages([[maybe_unused]] void* at, [[maybe_unused]] std::size_t size) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(at) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(at) + size) & ~(kLarge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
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

// The message block a3 names, or -1 when the model's table has no such block.
int BlockOf(int16_t model, uint8_t a3) {
    return a3 < MessageBlocks(model).size() ? int(a3) : -1;
}

// The fewest bytes a whole patch of any of the models takes in a stream.
std::size_t SmallestPatchInStream() {
    std::size_t fewest = SIZE_MAX;
    for (const int16_t model : {FormatGT3, FormatGT5, FormatGT6}) {
        std::size_t bytes = 0;
        for (const PatchBlock& b : MessageBlocks(model)) bytes += std::size_t(b.length) + kShortest;
        fewest = std::min(fewest, bytes - 1); // the GT-5's name alone is a byte short
    }
    return fewest;
}

// Every slot a patch read can have (a bank up to the temporary one, fewer than eight
// patches a bank), numbered in slot order.
constexpr std::size_t kSlotKeys = (TempBank + 1) * 8;
std::size_t SlotKey(const cPatch& p) {
    return std::size_t(p.Bank()) * 8 + std::size_t(p.Num());
}

// Where a message lies in what is read, real-time bytes and all.
struct Place {
    std::size_t at, size;
    bool realTime; // real-time bytes lie between its own
    SlotMessage Message(int block, bool whole) const {
        return {at, uint32_t(size), int16_t(block), realTime, whole};
    }
};

class Reader {
  public:
    Reader(std::span<const uint8_t> buffer, SysDataImage& sysData, SysInfo& sysInfo)
        : buffer_(buffer), sysData_(sysData), sysInfo_(sysInfo) {
        // Room for as many patches as the buffer could hold, so that none moves while
        // the buffer is read; pages never written take no memory.
        const std::size_t most = buffer.size() / SmallestPatchInStream() + 1;
        kept_->reserve(most);
        keys_.reserve(most);
        AskForLargePages(kept_->data(), most * sizeof(cPatch));
    }

    void Run() {
        std::size_t i = 0;
        while (true) {
            while (i < buffer_.size() && buffer_[i] != kStart) ++i;
            if (i >= buffer_.size()) break;
            if (IsInfoHeader(buffer_, i)) {
                const std::size_t e = FileInfoEnd(buffer_, i, FindSysExEnd(buffer_, i));
                InfoMessage(buffer_.subspan(i, e - i + 1));
                i = e + 1;
                continue;
            }
            const MessageEnd e = FindStatusByte(buffer_, i);
            if (e.at < buffer_.size() && buffer_[e.at] == kEnd) {
                Candidate(buffer_.subspan(i, e.at - i + 1), e.realTime, false, e.sum);
                i = e.at + 1;
            } else {
                Candidate(buffer_.subspan(i, e.at - i), e.realTime, e.at == buffer_.size(), e.sum);
                i = e.at;
            }
        }
        EndCopies();
    }

    // The patches read whole, in slot order; those of one slot in the order they were
    // read. They share one block of memory, which lives while any of them does.
    std::vector<PatchPtr> TakeWhole() {
        std::vector<cPatch>& kept = *kept_;
        report_.wholePatches = static_cast<int>(kept.size());
        // A count of the patches of each slot, then each patch in the next place of its
        // slot: slot order, those of one slot in the order read.
        // The slots are read from their own small array, not from the patches spread
        // over the block.
        std::vector<uint32_t> next(kSlotKeys + 1, 0);
        for (const uint16_t key : keys_) ++next[key + 1];
        for (std::size_t k = 1; k < next.size(); ++k) {
            if (next[k] > 1) report_.replacedCopies += int(next[k] - 1);
            next[k] += next[k - 1];
        }
        std::vector<PatchPtr> whole(kept.size());
        for (std::size_t k = 0; k < kept.size(); ++k)
            whole[next[keys_[k]]++] = PatchPtr(kept_, &kept[k]);
        return whole;
    }

    SyxReadReport& Report() { return report_; }

  private:
    // The slot whose copies are being read.
    struct Slot {
        int16_t model;
        BankNum slot;
        std::span<const PatchBlock> blocks; // the model's message blocks
        bool stray = false;                 // a message for a block the table doesn't have came
        // The address bytes of its last data-set message, a1 0 while none came.
        uint8_t a1 = 0, a2 = 0;
    };

    // A file-information record: its text and length bytes are raw, real-time values
    // included, and it is read from the buffer as it stands.
    void InfoMessage(std::span<const uint8_t> m) {
        ++report_.messages;
        if (m.size() >= kShortest && m.back() == kEnd)
            InfoRecord(m[6], std::size_t(m.data() - buffer_.data()) + 7);
    }

    // raw runs from its F0h to its F7h, or, cut short, to the byte before what ended
    // it; atEnd when the buffer ended it.
    // sum: of the message's own bytes after its F0h.
    void Candidate(std::span<const uint8_t> raw, bool realTime, bool atEnd, unsigned sum) {
        ++report_.messages;
        const std::span<const uint8_t> m = OwnBytes(raw, realTime, scratch_);
        const bool ended = m.size() > 1 && m.back() == kEnd;
        if (!ended || m.size() < kShortest || m[1] != kMaker || m[3] != 0x00 || m[5] != kDataSet) {
            Unfinished(ended ? m.first(m.size() - 1) : m, atEnd);
            return;
        }
        const int16_t model = ModelFromByte(m[4]);
        if (model == 0) {
            ++report_.otherModels;
            return;
        }
        const Place where{std::size_t(raw.data() - buffer_.data()), raw.size(), realTime};
        // The checksum holds over the address, the data and the checksum byte itself.
        DataSet(model, m, where, sum - (m[1] + m[2] + m[3] + m[4] + m[5]));
    }

    // A message that ended before it could be read (cut, or too short to hold its
    // address and data). When its bytes so far are those of a patch's data-set
    // message, it is a damaged message of that slot. One whose slot can't be told yet
    // counts when the buffer cut it after the last patch was finished: it began a
    // patch of its own.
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
            SlotMessage cut;
            cut.block = int16_t(m.size() > 8 ? BlockOf(model, m[8]) : -1);
            if (slot.Bank >= 0) CopiesOf(model, slot).Add(cut);
            return;
        }
        // Cut before its slot can be told: among the messages of a slot it is a damaged
        // one of them, so that the copies it stands between are never read as one.
        if (reading_ && (m.size() <= 4 || model == reading_->model)) {
            split_.Add(SlotMessage{});
            return;
        }
        // The buffer ends here: the slot read last ends with it.
        if (atEnd && EndCopies()) ++report_.incompletePatches;
    }

    void InfoRecord(uint8_t t, std::size_t payload) {
        if (IsDateRecord(t)) {
            sysInfo_.dates[t] = ReadInfoDate(buffer_, payload);
        } else if (IsTextRecord(t)) {
            sysInfo_.texts[t] = ReadInfoString(buffer_, payload);
        }
    }

    // m holds the message's own bytes; where holds where it lies in the buffer; sum is
    // that of its address, data and checksum bytes.
    void DataSet(int16_t model, std::span<const uint8_t> m, const Place& where, unsigned sum) {
        const uint8_t a1 = m[6], a2 = m[7], a3 = m[8], a4 = m[9];
        // GT-5 files are read whatever their checksum.
        if (sum % 128 != 0 && model != FormatGT5) {
            ++report_.badChecksums;
            const BankNum slot = GetPatchBankNum(model, a1, a2);
            if (slot.Bank >= 0) CopiesOf(model, slot).Add(where.Message(BlockOf(model, a3), false));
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
            PatchMessage(model, m, where);
        }
    }

    void CopySystem(int model, uint8_t a2, uint8_t a3, std::span<const uint8_t> data) {
        const SysDataRange r = GetSysDataRange(model, a2, a3);
        if (r.empty()) return;
        const std::size_t n = std::min(static_cast<std::size_t>(r.last - r.first + 1), data.size());
        std::copy_n(data.begin(), n, sysData_.begin() + r.first);
    }

    void PatchMessage(int16_t model, std::span<const uint8_t> m, const Place& where) {
        // The slot's next message, most of the time: its address is that of the last.
        if (!reading_ || reading_->model != model || reading_->a1 != m[6] || reading_->a2 != m[7]) {
            const BankNum slot = GetPatchBankNum(model, m[6], m[7]);
            if (slot.Bank < 0) return;
            CopiesOf(model, slot);
            reading_->a1 = m[6];
            reading_->a2 = m[7];
        }
        const auto blocks = reading_->blocks;
        const int block = m[8] < blocks.size() ? int(m[8]) : -1;
        // A message for a block the table doesn't have stores nothing; alone, it still
        // began a patch.
        if (block < 0) {
            reading_->stray = true;
            return;
        }
        // A block is taken at its own length only: a message that lost or gained a
        // byte would shift every byte after it. The GT-5's last block also comes with
        // its 11 name bytes alone, as the unit sends it.
        const PatchBlock b = blocks[std::size_t(block)];
        const std::size_t length = m.size() - kShortest;
        const bool nameAlone = model == FormatGT5 && std::size_t(block) + 1 == blocks.size() &&
                               length + 1 == static_cast<std::size_t>(b.length);
        const bool whole = length == static_cast<std::size_t>(b.length) || nameAlone;
        split_.Add(where.Message(block, whole));
    }

    // The copies being read, those of the slot the message is for.
    SlotCopies& CopiesOf(int16_t model, BankNum slot) {
        // The model is part of the key: a patch of another model for the same slot is
        // another patch, never a mix of two layouts.
        if (!reading_ || reading_->model != model || reading_->slot.Bank != slot.Bank ||
            reading_->slot.Num != slot.Num) {
            EndCopies();
            reading_ = Slot{model, slot, MessageBlocks(model)};
            split_.Begin(reading_->blocks.size());
        }
        return split_;
    }

    void Keep(std::span<const SlotMessage> messages) {
        const int16_t model = reading_->model;
        cPatch& p = kept_->emplace_back();
        p.Bank(reading_->slot.Bank);
        p.Num(reading_->slot.Num);
        p.PatchFormat(model);
        p.OriginalPatchFormat(model);
        keys_.push_back(uint16_t(SlotKey(p)));
        const auto blocks = reading_->blocks;
        for (const SlotMessage& m : messages) {
            const auto raw = buffer_.subspan(m.at, m.size);
            const auto own = m.realTime ? OwnBytes(raw, true, keptBytes_) : raw;
            p.DataRun(blocks[std::size_t(m.block)].start, own.subspan(10, own.size() - kShortest));
        }
    }

    // The slot's messages have stopped coming. True when its last copy was a patch kept
    // (or no slot was being read).
    bool EndCopies() {
        if (!reading_) return true;
        const bool finished = split_.End() && (split_.Found() || !reading_->stray);
        report_.incompletePatches += split_.LeftOut();
        if (reading_->stray && !split_.Found()) ++report_.incompletePatches;
        reading_.reset();
        return finished;
    }

    std::span<const uint8_t> buffer_;
    SysDataImage& sysData_;
    SysInfo& sysInfo_;
    std::optional<Slot> reading_;
    SlotCopies split_{[this](std::span<const SlotMessage> messages) { Keep(messages); }};
    std::shared_ptr<std::vector<cPatch>> kept_ = std::make_shared<std::vector<cPatch>>();
    std::vector<uint16_t> keys_; // the slot of each patch kept, by SlotKey
    // A message's own bytes, less its real-time ones: of the message being read, and of
    // one being stored in a patch kept.
    std::vector<uint8_t> scratch_, keptBytes_;
    SyxReadReport report_;
};

// Adds the new records, in slot order, in bank-then-number order; a record whose slot
// is already present goes after it, so equal slots keep the order in which they arrived.
void InsertInSlotOrder(std::vector<PatchPtr>& patches, std::vector<PatchPtr>& added) {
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
    std::vector<PatchPtr> whole = reader.TakeWhole();
    InsertInSlotOrder(patches, whole);
    return reader.Report();
}

} // namespace rw
