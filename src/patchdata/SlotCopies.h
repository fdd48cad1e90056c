#pragma once
// The data-set messages of one slot that come one after another, split into the copies
// of the patch they carry, so that copies in a row are read as copies that stand apart
// and a damaged copy costs only itself.
//
// A patch is a stretch of as many messages as it has blocks that carries each block
// once, whole. Stretches are taken from the front; where the stretch at hand is not in
// block order while one in block order begins inside it, the one in order is taken (a
// lone message before a whole copy is not read as that copy's first block). The
// messages between the stretches taken are copies left out, a new one beginning
// wherever a block comes again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace rw {

struct SlotMessage {
    std::size_t at = 0, size = 0; // where it lies in what is read, real-time bytes and all
    bool realTime = false;        // real-time bytes lie between its own
    int block = -1;               // its message block; -1 when it can't be told
    bool whole = false;           // it arrived whole, at its block's length
};

class SlotCopies {
  public:
    // keep is given the messages of each patch found, one per block.
    using KeepCopy = std::function<void(std::span<const SlotMessage>)>;
    SlotCopies(std::size_t blocks, KeepCopy keep);

    void Add(const SlotMessage& m);
    // The slot's messages stopped coming: those not in a patch are left out. True when
    // the last of them ended a patch kept (or none came).
    bool End();

    int LeftOut() const { return leftOut_; } // copies left out so far
    bool Found() const { return found_; }    // a copy was kept or left out

  private:
    // Settles the front while enough messages follow it, or, at the end, all of them.
    void Settle(bool atEnd);
    bool IsWhole(std::size_t from) const;
    bool InOrder(std::size_t from) const;
    void Take(std::size_t from);
    void LeaveOutFront(std::size_t count);
    void EndLeftOut();

    std::size_t blocks_;
    KeepCopy keep_;
    std::vector<SlotMessage> latest_; // not settled yet
    uint32_t leftBlocks_ = 0;         // bit k: the copy being left out has block k
    bool leaving_ = false;            // a copy being left out has messages
    int leftOut_ = 0;
    bool found_ = false;
};

} // namespace rw
