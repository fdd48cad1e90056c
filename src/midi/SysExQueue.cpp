#include "midi/SysExQueue.h"
#include "midi/Sendable.h"
#include "midi/WireTime.h"

#include <algorithm>

namespace rw {

SysExQueue::SysExQueue(IScheduler& scheduler, IMidiOut& out, IMidiHost& host,
                       const MidiSettings& settings, PortManager& ports)
    : scheduler_(scheduler), out_(out), host_(host), settings_(settings), ports_(ports) {
    pumpTimer_ = scheduler_.CreateTimer(
        settings_.TxRate, [this] { SendNextQueuedSysEx(); }, true);
    ports_.AddOutputUser(*this);
}

void SysExQueue::QueueDT1(uint32_t address, std::span<const uint8_t> data, int first, int last,
                          int model, uint64_t editPatch) {
    if (settings_.MidiOutPortID == NoMidiPort) return;
    if (first < 0 || last >= static_cast<int>(data.size())) return;
    const auto carried =
        last < first ? std::span<const uint8_t>() : data.subspan(first, last - first + 1);
    if (!Sendable(address, model, 0)) return;
    ports_.StopIdleClose();
    // A click after the unit was switched off and straight on again: its port is found
    // afresh, not sent to where nothing listens; what was cut off by it is told.
    ports_.TakeOutputLoss();
    if (!ports_.EnsureOutputOpen()) return;
    // Too long for the unit or for the output: refused whole and said, before it is built.
    const std::size_t bytes = carried.size() + DataSetOverhead;
    const std::size_t longest = std::min(MaxDataSetMessage, out_.LongestMessage());
    if (bytes > longest) {
        host_.MidiMessageTooLong(bytes, longest);
        return;
    }
    Bytes m = BuildDataSetMessage(settings_.DeviceID, model, address, carried);
    if (m.empty()) return;
    const int64_t us = QueuedSendUs(m.size());
    queuedUs_ += us;
    queue_.push_back({std::move(m), queuedTotal_++, editPatch, us});
    if (!pumpTimer_->Running())
        ArmPump(std::max(scheduler_.NowUs() + settings_.TxRate * int64_t{1000}, wireFreeUs_));
}

void SysExQueue::SendNextQueuedSysEx() {
    pumpTimer_->Stop();
    if (!ports_.EnsureOutputOpen()) return;
    if (queue_.empty()) {
        if (!ports_.OutputHeld()) ports_.StartIdleClose();
        return;
    }
    // The tick may come a little ahead of its deadline; the port holds the message until
    // then. One that comes late sends at once.
    const int64_t sendAt = std::max(scheduler_.NowUs(), pumpDueUs_);
    // The previous message has not had its time on the wire yet (a long block, the
    // faster rate, or a live value in between): wait for it.
    if (sendAt < wireFreeUs_) {
        ArmPump(wireFreeUs_);
        return;
    }
    ports_.StopIdleClose();
    // Deadlines, not re-arming after each send, keep the interval at TxRate however early
    // the ticks come. A tick that comes late is not made up for: TxRate is the least time
    // between two messages of the queue, which the port keeps too (a port held up sends
    // what it held at that pace once it takes again).
    const int64_t pace = settings_.TxRate * int64_t{1000};
    const int64_t due = sendAt + pace;
    if (!Transmit(queue_.front().message, sendAt, pace)) {
        // A port that went away ends what waits; any other failure keeps the message
        // for the next tick, so that it still goes exactly once.
        if (out_.Gone())
            ports_.OutputLost();
        else
            ArmPump(due);
        return;
    }
    const Queued sent = std::move(queue_.front());
    queue_.pop_front();
    queuedUs_ -= sent.us;
    sentTotal_ = sent.ordinal + 1;
    onItsWay_.push_back({taken_ - 1, sent.ordinal, sent.editPatch});
    ConfirmDelivered();
    sendingEditPatch_ = sent.editPatch;
    if (sent.editPatch != 0 && (queue_.empty() || queue_.front().editPatch != sent.editPatch))
        SetEditBufferBehind(false); // its last message has gone
    ArmPump(std::max(due, wireFreeUs_));
    if (queue_.empty()) host_.QueueEmpty();
}

uint64_t SysExQueue::NewEditBufferPatch() {
    // Only whole patches for the edit buffer that have not begun: the one whose messages
    // are going out finishes, and nothing else waiting is dropped or moved.
    std::erase_if(queue_, [this](const Queued& q) {
        const bool drop = q.editPatch != 0 && q.editPatch != sendingEditPatch_;
        if (drop) queuedUs_ -= q.us;
        return drop;
    });
    // The patch is known by its first message's ordinal plus one (0 is no patch).
    return queuedTotal_ + 1;
}

void SysExQueue::SetEditBufferBehind(bool behind) {
    if (behind == editBufferBehind_) return;
    editBufferBehind_ = behind;
    host_.EditBufferBehind(behind);
}

int64_t SysExQueue::QueuedSendUs(std::size_t bytes) const {
    return std::max(settings_.TxRate * int64_t{1000}, WireTimeUs(bytes));
}

int64_t SysExQueue::WaitingUs() const {
    return std::max<int64_t>(0, wireFreeUs_ - scheduler_.NowUs()) + queuedUs_;
}

void SysExQueue::ArmPump(int64_t dueUs) {
    pumpDueUs_ = dueUs;
    // To the microsecond: whole-millisecond waits would put up to a millisecond after
    // every message, a fifth of the wire time of a short one at the faster rate.
    pumpTimer_->SetIntervalUs(std::max<int64_t>(0, dueUs - scheduler_.NowUs()));
    pumpTimer_->Start();
}

bool SysExQueue::Transmit(const Bytes& message, int64_t dueUs, int64_t paceUs) {
    if (message.empty()) return true;
    if (!out_.SendSysExAt(message, dueUs, paceUs)) return false;
    ++taken_;
    // Counted from when the message is due, or from when the port has taken it if that
    // is later: a send that was held up inside the port call must not let the next one
    // start before this one has left.
    wireFreeUs_ = std::max({dueUs, scheduler_.NowUs(), wireFreeUs_}) + WireTimeUs(message.size());
    return true;
}

} // namespace rw
