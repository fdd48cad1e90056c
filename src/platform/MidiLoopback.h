#pragma once
// MIDI ports without a MIDI system, for tests: scripted device lists, ports that can be
// made to refuse opening or sending, a MIDI system that can stop and start again under
// them, a connection another program can cut, an output that can hold what it takes
// before it passes it on, a log of what was sent, and input fed by hand.

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "midi/MidiPorts.h"

namespace rw {

struct LoopbackDevice {
    std::string name;
    int technology = MidiPortTechnology;
};

class LoopbackPort {
  public:
    std::vector<LoopbackDevice> devices;
    bool refuseOpen = false;
    int opens = 0;      // how often a closed port was opened
    int closes = 0;     // how often an open port was closed
    int reconnects = 0; // how often the port connected to the system afresh

    // The MIDI system stops: the port's connection to it is dead (the device list stays
    // as it was, nothing opens or sends) until it reconnects while the system runs.
    void StopSystem() {
        systemRunning_ = false;
        dead_ = true;
    }
    void StartSystem() { systemRunning_ = true; }
    // Another program ends the open port's connection to its device, which stays listed:
    // the port counts as gone until it is opened afresh, which connects it again.
    void CutConnection() { cut_ = openIndex_ >= 0; }

    bool Gone() const;
    PortLoss WhyGone() const;
    void Reconnect();

  protected:
    int DeviceCountOf() const { return static_cast<int>(devices.size()); }
    std::string NameOf(int index) const;
    int TechnologyOf(int index) const;
    bool OpenOn(int index);
    void CloseNow();
    int openIndex_ = -1;
    bool systemRunning_ = true;
    bool dead_ = false;
    bool cut_ = false;
    std::string openName_; // the open device's name
};

class LoopbackMidiOut : public SelectedDevice<IMidiOut>, public LoopbackPort {
  public:
    struct Sent {
        int device;
        MidiMessage message;
    };
    std::vector<Sent> sent;
    bool refuseSend = false;
    std::size_t longest = SIZE_MAX; // what LongestMessage gives
    // Called with each message sent, for a simulated unit on the other end.
    std::function<void(const MidiMessage&)> onSend;
    // With holdSends, what the port takes waits in held until PassOn sends it on, as a port
    // that holds messages for their time does (a close passes it on first); it is dropped
    // with the port's connection or its MIDI system, and while refuseSend holds the port up
    // nothing is passed on (a close then drops it).
    bool holdSends = false;
    std::deque<MidiMessage> held;
    void PassOn(std::size_t count = SIZE_MAX);

    int DeviceCount() const override { return DeviceCountOf(); }
    std::string DeviceName() const override { return NameOf(index_); }
    bool IsOpen() const override { return openIndex_ >= 0; }
    void Open() override { OpenOn(index_); }
    void Close() override;
    int Technology() const override { return TechnologyOf(index_); }
    bool Gone() const override { return LoopbackPort::Gone(); }
    PortLoss WhyGone() const override { return LoopbackPort::WhyGone(); }
    void Reconnect() override;
    bool SendSysEx(std::span<const uint8_t> message) override;
    std::size_t LongestMessage() const override { return longest; }
    uint64_t Delivered() const override { return delivered_; }

  private:
    void Pass(MidiMessage message);
    std::atomic<uint64_t> delivered_{0};
};

class LoopbackMidiIn : public SelectedDevice<IMidiIn>, public LoopbackPort {
  public:
    // Queues a message as if it had arrived; dropped while the port is closed. Returns
    // whether it was taken.
    bool Deliver(MidiMessage message);

    int DeviceCount() const override { return DeviceCountOf(); }
    std::string DeviceName() const override { return NameOf(index_); }
    bool IsOpen() const override { return openIndex_ >= 0; }
    void Open() override { OpenOn(index_); }
    void Close() override;
    int Technology() const override { return TechnologyOf(index_); }
    bool Gone() const override { return LoopbackPort::Gone(); }
    PortLoss WhyGone() const override { return LoopbackPort::WhyGone(); }
    void Reconnect() override;
    bool PopMessage(MidiMessage& message) override;

  private:
    std::deque<MidiMessage> waiting_;
};

} // namespace rw
