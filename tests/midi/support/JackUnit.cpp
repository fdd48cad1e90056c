#include "JackUnit.h"

#include <RtMidi.h>

#include <chrono>
#include <thread>

namespace rw {

JackUnit::JackUnit(int model, std::string client)
    : client_(std::move(client)), unit_(model),
      in_(std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client_ + "-in")),
      out_(std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client_ + "-out")) {
    in_->ignoreTypes(false, true, true);
    in_->setCallback(&JackUnit::Arrived, this);
    in_->openVirtualPort("in");
    out_->openVirtualPort("out");
}

JackUnit::~JackUnit() {
    in_->cancelCallback();
    in_->closePort();
    out_->closePort();
}

void JackUnit::Arrived(double, std::vector<unsigned char>* message, void* self) {
    auto* me = static_cast<JackUnit*>(self);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::lock_guard lock(me->mutex_);
    me->arrivals_.push_back(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    me->unit_.Receive(*message);
}

void JackUnit::Send(const MidiMessage& message) {
    out_->sendMessage(&message);
}

void JackUnit::SendDump(int64_t gapUs, std::size_t burstBytes, int speedup) {
    const auto dump = With([&](SimulatedUnit& u) { return u.BulkDump(gapUs, burstBytes); });
    const auto start = std::chrono::steady_clock::now();
    for (const auto& t : dump) {
        std::this_thread::sleep_until(start + std::chrono::microseconds(t.atUs / speedup));
        out_->sendMessage(&t.message);
    }
}

} // namespace rw
