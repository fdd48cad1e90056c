#include "platform/MidiLoopback.h"

namespace rw {

std::string LoopbackPort::NameOf(int index) const {
    return index >= 0 && index < DeviceCountOf() ? devices[index].name : std::string();
}

bool LoopbackPort::OpenOn(int index) {
    if (openIndex_ == index) return true;
    if (refuseOpen || index < 0 || index >= DeviceCountOf()) return false;
    CloseNow();
    openIndex_ = index;
    ++opens;
    return true;
}

void LoopbackPort::CloseNow() {
    if (openIndex_ < 0) return;
    openIndex_ = -1;
    ++closes;
}

int LoopbackPort::TechnologyOf(int index) const {
    return index >= 0 && index < DeviceCountOf() ? devices[index].technology : 0;
}

bool LoopbackMidiOut::SendSysEx(std::span<const uint8_t> message) {
    if (!IsOpen() || refuseSend) return false;
    sent.push_back({openIndex_, MidiMessage(message.begin(), message.end())});
    if (onSend) onSend(sent.back().message);
    return true;
}

bool LoopbackMidiIn::Deliver(MidiMessage message) {
    if (!IsOpen()) return false;
    waiting_.push_back(std::move(message));
    return true;
}

void LoopbackMidiIn::Close() {
    waiting_.clear();
    CloseNow();
}

bool LoopbackMidiIn::PopMessage(MidiMessage& message) {
    if (waiting_.empty()) return false;
    message = std::move(waiting_.front());
    waiting_.pop_front();
    return true;
}

} // namespace rw
