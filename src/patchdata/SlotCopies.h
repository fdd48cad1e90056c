#pragma once
// The data-set messages of one slot that come one after another, split into the copies
// of the patch they carry, so that copies in a row are read as copies that stand apart
// and a damaged copy costs only itself. A patch kept is always one copy, byte for byte.
//
// A copy in block order is a stretch of as many messages as the patch has blocks, each
// whole, block 0 first and every block after the one before it: every such stretch is a
// patch. The messages between two of them (or before the first, or after the last) are
// one patch only when they are one copy in another block order: as many messages as
// blocks, each block once and whole, and not a rotation of the block order (blocks k
// to the last, then 0 to k - 1), which is how the tail of a copy begun late and the
// head of one that ended early look. Anything else there is copies left out, a new one
// beginning wherever a block comes again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rw {

// One message of a slot.
struct SlotMessage {
    std::size_t at = 0;    // where it lies in what is read, real-time bytes and all
    uint32_t size = 0;     // its length there (only a message far shorter is ever whole)
    int16_t block = -1;    // its message block; -1 when it can't be told
    bool realTime = false; // real-time bytes lie between its own
    bool whole = false;    // it arrived whole, at its block's length
};

class SlotCopies {
  public:
    // keep is given the messages of each patch found, one per block.
    using KeepCopy = std::function<void(std::span<const SlotMessage>)>;
    explicit SlotCopies(KeepCopy keep);

    // Starts on the messages of another slot, of a patch of so many blocks (at most 32).
    void Begin(std::size_t blocks);
    void Add(SlotMessage m);
    // The slot's messages stopped coming: those not in a patch are left out. True when
    // the last of them ended a patch kept (or none came).
    bool End();

    int LeftOut() const { return leftOut_; } // copies left out so far
    bool Found() const { return found_; }    // a copy was kept or left out

  private:
    // The messages before the copy in block order that ends the pending ones (all of
    // them at the end): one copy in another order, or copies left out.
    void SettleBetween(std::size_t count);
    bool IsOtherOrderCopy(std::size_t count) const;
    void KeepInOrder();
    void LeaveOut(std::size_t count);
    void EndLeftOut();

    std::size_t blocks_ = 0;
    KeepCopy keep_;
    std::vector<SlotMessage> pending_; // since the last patch kept
    std::size_t inOrder_ = 0;          // the last messages pending are blocks 0 to this - 1
    uint32_t leftBlocks_ = 0;          // bit k: the copy being left out has block k
    bool leaving_ = false;             // a copy being left out has messages
    int leftOut_ = 0;
    bool found_ = false;
};

} // namespace rw
