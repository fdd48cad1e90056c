#pragma once
// An output port on a thread of its own, the one thread every call on the MIDI ports runs
// on, so that the window never waits on a port: the caller waits CallWaitMs at most. A
// call that takes longer (a JACK server that is stopped keeps every call to it waiting)
// goes on there, and until it has returned and the port has connected afresh, the port
// counts as gone and every call on it returns at once.
//
// The messages are held until they are due and sent in the order they came, each at its
// due time, never before the wire is free of the one before and never sooner after the
// last paced one than its pace, so that a user-interface thread that is busy when a
// message falls due does not make it late. A send the port refuses is tried again until
// it goes, unless the port has gone (what is held is then dropped, as the transport drops
// its queue) or is being closed; meanwhile the port takes no more. One refused for
// StallMs drops what is held and what the port has taken, and the port counts as stalled
// until it has connected afresh.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "midi/MidiPorts.h"

namespace rw {

class TimedMidiOut : public IMidiOut {
  public:
    static constexpr int CallWaitMs = 500;
    static constexpr int StallMs = 2000;

    explicit TimedMidiOut(IMidiOut& port);
    // Sends what it still holds first. A thread stuck in a call is left behind; the port
    // it may be using must then be left alone (Stuck tells).
    ~TimedMidiOut() override;
    TimedMidiOut(const TimedMidiOut&) = delete;
    TimedMidiOut& operator=(const TimedMidiOut&) = delete;

    int DeviceCount() const override;
    int DeviceIndex() const override { return index_; }
    void SetDeviceIndex(int index) override { index_ = index; }
    std::string DeviceName() const override;
    int Technology() const override;
    bool IsOpen() const override;
    // Opening and closing wait until every message held has gone to the device it was
    // meant for. A port that counts as gone does not open until it has connected afresh.
    void Open() override;
    void Close() override;
    bool Gone() const override;
    bool Stalled() const override;
    void Reconnect() override;
    // Now: behind the messages held, as soon as the wire is free. False, holding nothing,
    // when the port is closed, counts as gone or refuses what it holds.
    bool SendSysEx(std::span<const uint8_t> message) override;
    bool SendSysExAt(std::span<const uint8_t> message, int64_t dueUs, int64_t paceUs) override;

    // Runs call on the thread ahead of the messages held (for the other port): false
    // when it did not finish within CallWaitMs, or did not run since the thread is stuck.
    bool Call(std::function<void()> call) const;
    // The thread's last call, once every message held has gone: it ends what the thread
    // used (the ports). Waited for as a call is; a thread stuck in an earlier call never
    // runs it.
    void Finish(std::function<void()> last);
    // The thread is held up past a call's wait (in a call or a send) and not back yet.
    bool Stuck() const;

  private:
    struct Sender;
    bool Submit(std::function<void()> call, bool behindHeld) const;

    std::shared_ptr<Sender> sender_; // shared with the thread, which may outlive this
    int index_ = 0;
    std::thread thread_;
};

// What f gives of port with the device index selected, asked on thread's thread; none
// when the call did not finish in time.
template <class Port, class F>
auto AskOnThread(const TimedMidiOut& thread, Port& port, int index, F f)
    -> std::optional<decltype(f(port))> {
    auto answer = std::make_shared<decltype(f(port))>();
    Port* on = &port;
    if (!thread.Call([answer, on, index, f] {
            on->SetDeviceIndex(index);
            *answer = f(*on);
        }))
        return std::nullopt;
    return *answer;
}

} // namespace rw
