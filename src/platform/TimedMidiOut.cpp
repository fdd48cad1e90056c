#include "platform/TimedMidiOut.h"

#include <algorithm>
#include <chrono>

#include "midi/WireTime.h"
#include "platform/TimingThread.h"

namespace rw {
namespace {

// The scheduler's clock (MidiQtScheduler::NowUs): the monotonic clock in microseconds.
int64_t SteadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The sender sleeps until this long before a message is due and waits out the rest
// awake: a sleeping thread on a loaded machine can wake a good deal later than asked.
constexpr int64_t AwakeUs = 500;
// A send the port refused is tried again after this long.
constexpr int64_t RetryUs = 15000;

} // namespace

TimedMidiOut::TimedMidiOut(IMidiOut& port) : port_(port), sender_([this] { Run(); }) {}

TimedMidiOut::~TimedMidiOut() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    sender_.join();
}

int TimedMidiOut::DeviceCount() const {
    std::lock_guard lock(portMutex_);
    return port_.DeviceCount();
}

int TimedMidiOut::DeviceIndex() const {
    std::lock_guard lock(portMutex_);
    return port_.DeviceIndex();
}

void TimedMidiOut::SetDeviceIndex(int index) {
    std::lock_guard lock(portMutex_);
    port_.SetDeviceIndex(index);
}

std::string TimedMidiOut::DeviceName() const {
    std::lock_guard lock(portMutex_);
    return port_.DeviceName();
}

int TimedMidiOut::Technology() const {
    std::lock_guard lock(portMutex_);
    return port_.Technology();
}

bool TimedMidiOut::IsOpen() const {
    std::lock_guard lock(portMutex_);
    return port_.IsOpen();
}

void TimedMidiOut::Open() {
    Drain();
    std::lock_guard lock(portMutex_);
    port_.Open();
}

void TimedMidiOut::Close() {
    Drain();
    std::lock_guard lock(portMutex_);
    port_.Close();
}

bool TimedMidiOut::Gone() const {
    std::lock_guard lock(portMutex_);
    return port_.Gone();
}

void TimedMidiOut::Reconnect() {
    Drain();
    std::lock_guard lock(portMutex_);
    port_.Reconnect();
}

bool TimedMidiOut::SendSysEx(std::span<const uint8_t> message) {
    return SendSysExAt(message, 0);
}

bool TimedMidiOut::SendSysExAt(std::span<const uint8_t> message, int64_t dueUs) {
    if (!IsOpen()) return false;
    {
        std::lock_guard lock(mutex_);
        held_.push_back({MidiMessage(message.begin(), message.end()), dueUs});
    }
    wake_.notify_one();
    return true;
}

void TimedMidiOut::Drain() {
    std::unique_lock lock(mutex_);
    draining_ = true;
    wake_.notify_one();
    drained_.wait(lock, [this] { return held_.empty() && !sending_; });
    draining_ = false;
}

void TimedMidiOut::Run() {
    MakeTimingThread();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !held_.empty(); });
        if (held_.empty()) return; // quit with nothing left to send
        const int64_t at = std::max(held_.front().dueUs, wireFreeUs_);
        if (SteadyUs() < at - AwakeUs) {
            wake_.wait_until(lock, std::chrono::steady_clock::time_point(
                                       std::chrono::microseconds(at - AwakeUs)));
            continue;
        }
        // The message stays at the front while it is sent: only this thread takes messages
        // off, and adding behind it leaves it in place.
        const MidiMessage& bytes = held_.front().bytes;
        sending_ = true;
        lock.unlock();
        while (SteadyUs() < at) {
        }
        bool sent = false, gone = false;
        {
            std::lock_guard port(portMutex_);
            sent = port_.SendSysEx(bytes);
            gone = !sent && port_.Gone();
        }
        const int64_t now = SteadyUs();
        lock.lock();
        sending_ = false;
        if (sent) {
            // Counted from when the port has taken it, whatever the port call took.
            wireFreeUs_ = now + WireTimeUs(bytes.size());
            held_.pop_front();
        } else if (gone || draining_ || quit_) {
            held_.clear();
        } else {
            wireFreeUs_ = now + RetryUs;
        }
        if (held_.empty()) drained_.notify_all();
    }
}

} // namespace rw
