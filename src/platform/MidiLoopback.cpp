/*
 * Simulates MIDI ports in memory, steered by public flags and device lists. Opening picks a device
 * by index but remembers its name, and loss is judged by looking for that name in the current
 * list. Output reaches Pass at once or by way of the held queue, and is logged there before onSend
 * is called; input waits in a queue until popped.
 */
#include "platform/MidiLoopback.h"

#include <algorithm>

namespace rw {

std::string LoopbackPort::NameOf(int index) const {
    return index >= 0 && index < DeviceCountOf() ? devices[index].name : std::string();
}

bool LoopbackPort::OpenOn(int index) {
    if (openIndex_ == index) return true;
    // Comes before CloseNow, so a failed switch leaves the earlier device open.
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
    cut_ = false;
    ++closes;
}

bool LoopbackPort::Gone() const {
    if (dead_) return true;
    if (openIndex_ < 0) return false;
    return cut_ || std::none_of(devices.begin(), devices.end(),
                                [this](const LoopbackDevice& d) { return d.name == openName_; });
}

PortLoss LoopbackPort::WhyGone() const {
    if (dead_) return PortLoss::System;
    const bool listed =
        std::any_of(devices.begin(), devices.end(),
                    [this](const LoopbackDevice& d) { return d.name == openName_; });
    // A cut port whose device has also left the list reports Device.
    return cut_ && listed ? PortLoss::Connection : PortLoss::Device;
}

void LoopbackPort::Reconnect() {
    CloseNow();
    // StartSystem alone leaves dead_ set; it is cleared here, and only while the system runs.
    dead_ = !systemRunning_;
    ++reconnects;
}

int LoopbackPort::TechnologyOf(int index) const {
    return index >= 0 && index < DeviceCountOf() ? devices[index].technology : 0;
}

bool LoopbackMidiOut::SendSysEx(std::span<const uint8_t> message) {
    if (!IsOpen() || refuseSend || dead_ || cut_) return false;
    if (holdSends)
        held.emplace_back(message.begin(), message.end());
    else
        Pass(MidiMessage(message.begin(), message.end()));
    return true;
}

void LoopbackMidiOut::Pass(MidiMessage message) {
    // The device is the one open when the message passes on, which for a held message is later
    // than when it was taken.
    sent.push_back({openIndex_, std::move(message)});
    ++delivered_;
    if (onSend) onSend(sent.back().message);
}

void LoopbackMidiOut::PassOn(std::size_t count) {
    // Nothing goes where the connection or the system has gone, and nothing while the
    // port is held up (it refuses sends).
    if (dead_ || cut_ || !IsOpen()) held.clear();
    if (refuseSend) return;
    for (; count > 0 && !held.empty(); --count) {
        MidiMessage m = std::move(held.front());
        held.pop_front();
        Pass(std::move(m));
    }
}

void LoopbackMidiOut::Close() {
    // What it holds goes first, as far as it can.
    PassOn();
    // Drops what refuseSend kept back. PassOn has to run before CloseNow, since it clears the
    // queue of a closed port.
    held.clear();
    CloseNow();
}

void LoopbackMidiOut::Reconnect() {
    held.clear();
    LoopbackPort::Reconnect();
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
