#pragma once
// The first-in first-out queue of data-set messages and its pump: one whole message a
// tick, no sooner than TxRate after the one before nor before that one has left the wire;
// the wire itself, which the live sender's values take too; and the count of what has
// reached the unit, from what the output has passed on. Whole patches for the unit's edit
// buffer are marked, so that one not begun gives way to a newer one and the host knows
// while the unit may lack the last.

#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "midi/MidiHost.h"
#include "midi/MidiPorts.h"
#include "midi/MidiSettings.h"
#include "midi/PortManager.h"
#include "midi/Scheduler.h"
#include "patchdata/DataSetMessage.h"

namespace rw {

class SysExQueue : private IOutputUser {
  public:
    SysExQueue(IScheduler& scheduler, IMidiOut& out, IMidiHost& host, const MidiSettings& settings,
               PortManager& ports);
    SysExQueue(const SysExQueue&) = delete;
    SysExQueue& operator=(const SysExQueue&) = delete;

    // One data-set message of data[first..last] at address; editPatch: the edit-buffer
    // patch it belongs to (NewEditBufferPatch), 0 for any other message.
    void QueueDT1(uint32_t address, std::span<const uint8_t> data, int first, int last, int model,
                  uint64_t editPatch = 0);
    // The pump's tick.
    void SendNextQueuedSysEx();
    int32_t SysExQueueCount() const { return static_cast<int32_t>(queue_.size()); }
    // Messages ever queued, and how many of them have left the queue: every one queued
    // before the last one sent, sent or replaced. A caller that notes the first before
    // queueing its own can tell how many of them have left.
    uint64_t QueuedTotal() const { return queuedTotal_; }
    uint64_t SentTotal() const { return sentTotal_; }
    // How many have reached the unit, counted as SentTotal is: every one queued before the
    // last one the output has passed on to the device. One on its way is not, nor one
    // lost with its port, until a later one has reached the unit.
    uint64_t DeliveredTotal();
    // How long what waits to go out still takes, from now, at its pace and the wire's: the
    // queue, and what the output has taken that has not left the wire.
    int64_t WaitingUs() const;
    // How long a message of that many bytes takes to leave the queue: the pace, or its
    // wire time where that is longer.
    int64_t QueuedSendUs(std::size_t bytes) const;

    // Hands one message to the output, due at dueUs; paceUs: the least time since the last
    // paced message (0 for a live value). False when the output did not take it.
    bool Transmit(const Bytes& message, int64_t dueUs, int64_t paceUs);

    // A whole patch for the edit buffer is about to be queued: any earlier one whose first
    // message has not gone yet is dropped. Gives the mark of the new patch's messages.
    uint64_t NewEditBufferPatch();
    // Tells the host whether the unit may lack the last edit-buffer patch, when it changed.
    void SetEditBufferBehind(bool behind);

  private:
    struct Queued {
        Bytes message;
        uint64_t ordinal;   // its place among all messages ever queued, from 0
        uint64_t editPatch; // the edit-buffer patch it belongs to; 0 for any other
        int64_t us;         // how long it takes to send, at the pace or on the wire
    };
    // A queued message the output has taken and not yet passed on to the device.
    struct OnItsWay {
        uint64_t taken; // its place among what the output has taken since it opened
        uint64_t ordinal;
        uint64_t editPatch;
    };

    // The output opened afresh: delivery is counted from now. It went away: what waits is
    // dropped, and whether the unit may lack the last edit-buffer patch told. It closed
    // idle: what it had not passed on went nowhere.
    void OutputOpened() override;
    bool OutputLost(PortLoss why) override;
    bool OutputClosedIdle() override;
    void ArmPump(int64_t dueUs);
    // The messages on their way that the output has passed on since it opened; whether
    // some it took since then have not gone on.
    void ConfirmDelivered();
    bool Undelivered();
    bool EditPatchOnItsWay() const;

    IScheduler& scheduler_;
    IMidiOut& out_;
    IMidiHost& host_;
    const MidiSettings& settings_;
    PortManager& ports_;
    std::unique_ptr<ITimer> pumpTimer_;

    std::deque<Queued> queue_;
    int64_t queuedUs_ = 0; // the queue's messages' send times, summed
    uint64_t queuedTotal_ = 0;
    uint64_t sentTotal_ = 0;
    uint64_t deliveredTotal_ = 0;
    std::deque<OnItsWay> onItsWay_;
    uint64_t taken_ = 0;            // messages the output has taken since it opened
    uint64_t deliveredAtOpen_ = 0;  // its count of those passed on, as it opened
    uint64_t sendingEditPatch_ = 0; // the edit-buffer patch of the last message sent
    bool editBufferBehind_ = false; // an edit-buffer patch was dropped since one went whole
    int64_t pumpDueUs_ = 0;         // when the pump's next tick is due
    int64_t wireFreeUs_ = 0;        // when the last message sent has left the wire
};

} // namespace rw
