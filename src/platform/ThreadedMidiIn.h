#pragma once
// An input port whose calls run on the thread of the MIDI ports (TimedMidiOut::Call), so
// that the window never waits on it; the messages that came are taken at once. A call
// that did not finish in time leaves the port gone until it has connected afresh.

#include <atomic>
#include <functional>
#include <memory>

#include "midi/MidiPorts.h"

namespace rw {

class TimedMidiOut;

class ThreadedMidiIn : public SelectedDevice<IMidiIn> {
  public:
    // thread: the output whose thread the calls run on; both outlive this.
    ThreadedMidiIn(IMidiIn& port, const TimedMidiOut& thread);

    int DeviceCount() const override;
    std::string DeviceName() const override;
    int Technology() const override;
    bool IsOpen() const override { return *open_; }
    void Open() override;
    void Close() override;
    bool Gone() const override;
    PortLoss WhyGone() const override;
    void Reconnect() override;
    bool PopMessage(MidiMessage& message) override { return port_.PopMessage(message); }

  private:
    // Runs call there; false, and the port lost, when it did not finish in time.
    bool Run(std::function<void()> call) const;
    template <class T, class F> T Ask(F f, T otherwise) const;

    IMidiIn& port_;
    const TimedMidiOut& thread_;
    // As the last open or close left the port; written there.
    std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(false);
    mutable bool lost_ = false;
};

} // namespace rw
