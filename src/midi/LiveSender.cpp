#include "midi/LiveSender.h"
#include "midi/Sendable.h"

namespace rw {

LiveSender::LiveSender(IScheduler& scheduler, const MidiSettings& settings, PortManager& ports,
                       SysExQueue& queue)
    : scheduler_(scheduler), settings_(settings), ports_(ports), queue_(queue) {
    delayTimer_ = scheduler_.CreateTimer(LiveDelayMs, [this] { FlushLive(); });
    ports_.AddOutputUser(*this);
}

void LiveSender::SendLive(uint32_t address, int16_t value, int16_t model) {
    if (settings_.MidiOutPortID == NoMidiPort || !Sendable(address, model, 2)) return;
    const bool sameSlot = address == address_ && model == model_;
    // The value the slot holds, sent or about to be: offered again it changes nothing.
    if (sameSlot && value == value_) return;
    if (!sameSlot) {
        if (pending_) FlushLive();
        address_ = address;
        model_ = model;
    }
    value_ = value;
    pending_ = true;
    delayTimer_->Restart();
}

void LiveSender::ForgetLive() {
    if (pending_) FlushLive();
    Drop();
}

bool LiveSender::OutputLost(PortLoss) {
    const bool cut = pending_;
    Drop();
    return cut;
}

void LiveSender::Drop() {
    delayTimer_->Stop();
    pending_ = false;
    model_ = 0;
}

void LiveSender::FlushLive() {
    delayTimer_->Stop();
    // A value that already went out is not sent again: the unit may have been given
    // another one by the queue since.
    if (!pending_) return;
    ports_.StopIdleClose();
    ports_.TakeOutputLoss();
    if (!pending_) return; // dropped, and said, with what the lost port held
    if (!ports_.EnsureOutputOpen()) return;
    const auto v = static_cast<uint16_t>(value_);
    Bytes data;
    if (v & 0x8000) data.push_back(static_cast<uint8_t>((v >> 7) & 0x7F));
    data.push_back(static_cast<uint8_t>(v & 0x7F));
    if (queue_.Transmit(BuildDataSetMessage(settings_.DeviceID, model_, address_, data),
                        scheduler_.NowUs(), 0)) {
        pending_ = false;
    } else if (ports_.Output().Gone()) {
        ports_.OutputLost();
    } else {
        delayTimer_->Start(); // the value is tried again
    }
}

} // namespace rw
