/*
 * Gathers a slot's messages until the newest form a copy in block order, then settles those before
 * it and keeps the copy. Begin opens each slot and drops anything still pending, so End must first
 * settle the slot before it.
 */
#include "patchdata/SlotCopies.h"

namespace rw {

SlotCopies::SlotCopies(KeepCopy keep) : keep_(std::move(keep)) {}

void SlotCopies::Begin(std::size_t blocks) {
    blocks_ = blocks;
    pending_.clear();
    inOrder_ = 0;
    leftBlocks_ = 0;
    leaving_ = false;
    leftOut_ = 0;
    found_ = false;
}

void SlotCopies::Add(SlotMessage m) {
    pending_.push_back(m);
    // With 3 blocks, 0 1 0 1 2 takes inOrder_ through 1, 2, 1, 2, 3: the second 0 starts afresh,
    // and the first two messages go to SettleBetween.
    if (m.whole && m.block == int(inOrder_))
        ++inOrder_;
    else
        inOrder_ = m.whole && m.block == 0 ? 1 : 0;
    if (inOrder_ < blocks_) return;
    inOrder_ = 0;
    SettleBetween(pending_.size() - blocks_);
    KeepInOrder();
}

bool SlotCopies::End() {
    SettleBetween(pending_.size());
    // Must be read before EndLeftOut, which clears leaving_.
    const bool finished = !leaving_;
    EndLeftOut();
    inOrder_ = 0;
    return finished;
}

void SlotCopies::SettleBetween(std::size_t count) {
    if (count == 0) return;
    if (IsOtherOrderCopy(count)) {
        EndLeftOut();
        keep_(std::span(pending_).first(count));
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(count));
        found_ = true;
        return;
    }
    LeaveOut(count);
}

bool SlotCopies::IsOtherOrderCopy(std::size_t count) const {
    if (count != blocks_) return false;
    uint32_t seen = 0;
    bool rotated = true; // blocks k to the last, then 0 to k - 1
    for (std::size_t k = 0; k < count; ++k) {
        const SlotMessage& m = pending_[k];
        if (!m.whole || m.block < 0) return false;
        seen |= uint32_t{1} << m.block;
        rotated = rotated && std::size_t(m.block) == (std::size_t(pending_[0].block) + k) % blocks_;
    }
    // With 3 blocks, 0 2 1 passes but 1 2 0 is a rotation. As count equals blocks_, a full mask
    // means no block came twice.
    return seen == (uint32_t{1} << blocks_) - 1 && !rotated;
}

// What is pending is one copy in block order.
void SlotCopies::KeepInOrder() {
    EndLeftOut();
    keep_(pending_);
    pending_.clear();
    found_ = true;
}

void SlotCopies::LeaveOut(std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
        const int block = pending_[k].block;
        // For 0 1 1 2 the second 1 closes the first copy, so two are counted; a block of -1 joins
        // the copy at hand.
        if (block >= 0 && (leftBlocks_ >> block & 1) != 0) EndLeftOut();
        leaving_ = true;
        if (block >= 0) leftBlocks_ |= uint32_t{1} << block;
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(count));
}

void SlotCopies::EndLeftOut() {
    if (!leaving_) return;
    ++leftOut_;
    leaving_ = false;
    leftBlocks_ = 0;
    found_ = true;
}

} // namespace rw
