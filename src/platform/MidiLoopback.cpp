#include "platform/MidiLoopback.h"

#include <algorithm>

namespace rw {

std::string LoopbackPort::NameOf(int index) const {
    return index >= 0 && index < DeviceCountOf() ? devices[index].name : std::string();
}

bool LoopbackPort::OpenOn(int index) {
    if (openIndex_ == index) return true;
    if (refuseOpen || dead_ || index < 0 || index >= DeviceCountOf()) return false;
    CloseNow();
    openIndex_ = index;
    openName_ = devices[index].name;
    ++opens;
    return true;
}

void LoopbackPort::CloseNow() {
    if (openIndex_ < 0) return;
    openIndex_ = -1;
    ++closes;
}

bool LoopbackPort::Gone() const {
    if (dead_) return true;
    if (openIndex_ < 0) return false;
    return std::none_of(devices.begin(), devices.end(),
                        [this](const LoopbackDevice& d) { return d.name == openName_; });
}

void LoopbackPort::Reconnect() {
    CloseNow();
    dead_ = !systemRunning_;
    ++reconnects;
}

int LoopbackPort::TechnologyOf(int index) const {
    return index >= 0 && index < DeviceCountOf() ? devices[index].technology : 0;
}

bool LoopbackMidiOut::SendSysEx(std::span<const uint8_t> message) {
    if (!IsOpen() || refuseSend || dead_) return false;
    sent.push_back({openIndex_, MidiMessage(message.begin(), message.end())});
    if (onSend) onSend(sent.back().message);
    return true;
}

bool LoopbackMidiIn::Deliver(MidiMessage message) {
    if (!IsOpen() || dead_) return false;
    waiting_.push_back(std::move(message));
    return true;
}

void LoopbackMidiIn::Close() {
    waiting_.clear();
    CloseNow();
}

void LoopbackMidiIn::Reconnect() {
    waiting_.clear();
    LoopbackPort::Reconnect();
}

bool LoopbackMidiIn::PopMessage(MidiMessage& message) {
    if (waiting_.empty()) return false;
    message = std::move(waiting_.front());
    waiting_.pop_front();
    return true;
}

} // namespace rw
