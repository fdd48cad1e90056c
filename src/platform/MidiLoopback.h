#pragma once
// MIDI ports without a MIDI system, for tests: scripted device lists, ports that can be
// made to refuse opening or sending, a MIDI system that can stop and start again under
// them, a log of what was sent, and input fed by hand.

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

    bool Gone() const;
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

    int DeviceCount() const override { return DeviceCountOf(); }
    std::string DeviceName() const override { return NameOf(index_); }
    bool IsOpen() const override { return openIndex_ >= 0; }
    void Open() override { OpenOn(index_); }
    void Close() override { CloseNow(); }
    int Technology() const override { return TechnologyOf(index_); }
    bool Gone() const override { return LoopbackPort::Gone(); }
    void Reconnect() override { LoopbackPort::Reconnect(); }
    bool SendSysEx(std::span<const uint8_t> message) override;
    std::size_t LongestMessage() const override { return longest; }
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
    void Reconnect() override;
    bool PopMessage(MidiMessage& message) override;

  private:
    std::deque<MidiMessage> waiting_;
};

} // namespace rw
