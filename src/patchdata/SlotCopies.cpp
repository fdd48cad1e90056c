#include "patchdata/SlotCopies.h"

namespace rw {

SlotCopies::SlotCopies(std::size_t blocks, KeepCopy keep)
    : blocks_(blocks), keep_(std::move(keep)) {
    latest_.reserve(2 * blocks_);
}

void SlotCopies::Add(const SlotMessage& m) {
    latest_.push_back(m);
    Settle(false);
}

bool SlotCopies::End() {
    Settle(true);
    const bool finished = latest_.empty() && !leaving_;
    LeaveOutFront(latest_.size());
    EndLeftOut();
    return finished;
}

void SlotCopies::Settle(bool atEnd) {
    // A stretch in order may begin at any of the first blocks_ messages: the front is
    // settled once all of those stretches have come, or at the end.
    while (latest_.size() >= (atEnd ? blocks_ : 2 * blocks_ - 1)) {
        std::size_t from = 0;
        while (from + blocks_ <= latest_.size() && from < blocks_ && !InOrder(from)) ++from;
        if (from + blocks_ <= latest_.size() && from < blocks_) {
            Take(from);
        } else if (IsWhole(0)) {
            Take(0);
        } else {
            LeaveOutFront(1);
        }
    }
}

bool SlotCopies::IsWhole(std::size_t from) const {
    uint32_t seen = 0;
    for (std::size_t k = from; k < from + blocks_; ++k) {
        const SlotMessage& m = latest_[k];
        if (!m.whole || m.block < 0) return false;
        seen |= uint32_t{1} << m.block;
    }
    return seen == (uint32_t{1} << blocks_) - 1;
}

bool SlotCopies::InOrder(std::size_t from) const {
    for (std::size_t k = 0; k < blocks_; ++k) {
        const SlotMessage& m = latest_[from + k];
        if (!m.whole || m.block != int(k)) return false;
    }
    return true;
}

// The stretch of blocks_ messages at from is a patch; those before it are left out.
void SlotCopies::Take(std::size_t from) {
    LeaveOutFront(from);
    EndLeftOut();
    keep_(std::span(latest_).first(blocks_));
    latest_.erase(latest_.begin(), latest_.begin() + std::ptrdiff_t(blocks_));
    found_ = true;
}

void SlotCopies::LeaveOutFront(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const int block = latest_[k].block;
        if (block >= 0 && (leftBlocks_ >> block & 1) != 0) EndLeftOut();
        leaving_ = true;
        if (block >= 0) leftBlocks_ |= uint32_t{1} << block;
    }
    latest_.erase(latest_.begin(), latest_.begin() + std::ptrdiff_t(count));
}

void SlotCopies::EndLeftOut() {
    if (!leaving_) return;
    ++leftOut_;
    leaving_ = false;
    leftBlocks_ = 0;
    found_ = true;
}

} // namespace rw
