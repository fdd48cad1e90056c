#pragma once
// An output port that holds each message until it is due. A sender thread of its own
// sends the messages in the order they came, each at its due time and never before the
// wire is free of the one before, so a user-interface thread that is busy when a message
// falls due does not make it late. Every other call goes straight to the port it wraps,
// which only one thread uses at a time. A send the port refuses is tried again until it
// goes, unless the port has gone (what is held is then dropped, as the transport drops its
// queue) or is being closed.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "midi/MidiPorts.h"

namespace rw {

class TimedMidiOut : public IMidiOut {
  public:
    explicit TimedMidiOut(IMidiOut& port);
    // Sends what it still holds first.
    ~TimedMidiOut() override;
    TimedMidiOut(const TimedMidiOut&) = delete;
    TimedMidiOut& operator=(const TimedMidiOut&) = delete;

    int DeviceCount() const override;
    int DeviceIndex() const override;
    void SetDeviceIndex(int index) override;
    std::string DeviceName() const override;
    int Technology() const override;
    bool IsOpen() const override;
    // Opening and closing wait until every message held has gone to the device it was
    // meant for.
    void Open() override;
    void Close() override;
    bool Gone() const override;
    void Reconnect() override;
    // Now: behind the messages held, as soon as the wire is free. False, holding nothing,
    // when the port is closed.
    bool SendSysEx(std::span<const uint8_t> message) override;
    bool SendSysExAt(std::span<const uint8_t> message, int64_t dueUs) override;

  private:
    struct Held {
        MidiMessage bytes;
        int64_t dueUs;
    };
    void Run();
    // Until everything held has gone or, once the port refuses a send, been dropped.
    void Drain();

    IMidiOut& port_;
    mutable std::mutex portMutex_; // one thread at a time on the port

    std::mutex mutex_; // guards what follows
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<Held> held_;
    bool sending_ = false;
    bool draining_ = false;
    bool quit_ = false;
    int64_t wireFreeUs_ = 0; // the sender thread's own: when the last one sent has left

    std::thread sender_;
};

} // namespace rw
