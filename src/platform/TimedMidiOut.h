#pragma once
// An output port on a thread of its own, the one thread every call on the MIDI ports runs
// on, so that the window waits CallWaitMs at most on a port. Messages are held and sent
// in order, each at its due time, once the line is idle after the one before and its
// pace is met. Its state (OutputState) says whether it takes messages: a port held up
// takes no more, one refused for StallMs or held up in a call past its wait counts as
// gone, dropping what it held, until it has connected afresh.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "midi/MidiPorts.h"

namespace rw {

class TimedMidiOut : public SelectedDevice<IMidiOut> {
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
    std::string DeviceName() const override;
    int Technology() const override;
    bool IsOpen() const override;
    // Opening and closing wait until every message held has gone to the device it was
    // meant for. A port that counts as gone does not open until it has connected afresh.
    void Open() override;
    void Close() override;
    bool Gone() const override;
    // A port held up in a call: its MIDI system; otherwise the port's own answer.
    PortLoss WhyGone() const override;
    bool Stalled() const override;
    void Reconnect() override;
    // Now: behind the messages held, as soon as the line is idle. False, holding nothing,
    // when the port is closed, counts as gone, is held up or the message is longer than
    // LongestMessage.
    bool SendSysEx(std::span<const uint8_t> message) override;
    bool SendSysExAt(std::span<const uint8_t> message, int64_t dueUs, int64_t paceUs) override;
    // The port's, as it opened.
    std::size_t LongestMessage() const override;
    // The port's own count: what this one holds has not gone on yet.
    uint64_t Delivered() const override;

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
