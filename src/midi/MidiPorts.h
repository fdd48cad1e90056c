#pragma once
// The two MIDI ports the transport drives, by the roles it relies on: a device list
// with a selected index, open and close, and whole messages in and out.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rw {

using MidiMessage = std::vector<uint8_t>;

// The technology of a device that leads to a unit (not a software port).
constexpr int MidiPortTechnology = 1;

// Why a port counts as gone: its device left the MIDI system's list, its connection to
// the device was ended by another program while the device stayed, or the MIDI system
// itself stopped (or is not there).
enum class PortLoss { Device, Connection, System };

class IMidiPort {
  public:
    virtual ~IMidiPort() = default;
    virtual int DeviceCount() const = 0;
    virtual int DeviceIndex() const = 0;
    // Selects a device; an open port stays on its device until it is opened again.
    virtual void SetDeviceIndex(int index) = 0;
    // The selected device's name; "" when the index names no device.
    virtual std::string DeviceName() const = 0;
    // MidiPortTechnology for the selected device when it leads to a device.
    virtual int Technology() const = 0;
    virtual bool IsOpen() const = 0;
    // Opens the selected device (an input also starts receiving). Opening a port that
    // is open on the same device leaves it open.
    virtual void Open() = 0;
    // Stops and closes; the waiting input messages are dropped.
    virtual void Close() = 0;
    // Whether the MIDI system went away under this port (stopped since the port's
    // connection to it was made, or not there then), or the open device is no longer in
    // the system's list. A port keeps its device list of before until it connects again.
    virtual bool Gone() const = 0;
    // What happened, asked while the port counts as gone and before it closes.
    virtual PortLoss WhyGone() const { return PortLoss::Device; }
    // Closes the port and connects to the MIDI system afresh, so that a restarted system
    // and the devices it lists now are seen.
    virtual void Reconnect() = 0;
};

class IMidiOut : public IMidiPort {
  public:
    // Transmits one whole System Exclusive message, F0h to F7h, exactly once.
    virtual bool SendSysEx(std::span<const uint8_t> message) = 0;
    // The port has refused every message for some seconds: its MIDI system takes none
    // (it runs no more). It counts as gone too, until it has connected afresh.
    virtual bool Stalled() const { return false; }
    // The same, due at dueUs (the scheduler's clock) and paced: no sooner than paceUs after
    // the last message sent with a pace (0: none). A port that can hold a message sends it
    // then, one that cannot sends it now.
    virtual bool SendSysExAt(std::span<const uint8_t> message, int64_t /*dueUs*/,
                             int64_t /*paceUs*/) {
        return SendSysEx(message);
    }
    // Drops, without waiting, what the port has taken and not sent yet: what a port that
    // stalled held must not go once its MIDI system runs again.
    virtual void DropUnsent() {}
    // The longest message the open port takes whole; a longer one is refused.
    virtual std::size_t LongestMessage() const { return SIZE_MAX; }
    // How many of the messages the port took have gone on to the device, counted over the
    // port's whole life, open or closed: one it still holds (for its time, or for the MIDI
    // system's next cycle) is not counted yet, and one dropped, or sent once its
    // connection to the device had ended, never is. Messages go on in the order taken, so
    // the first of those taken since an open are the ones that went. A plain counter,
    // which may be read from any thread.
    virtual uint64_t Delivered() const = 0;
};

class IMidiIn : public IMidiPort {
  public:
    // Takes the oldest waiting message (status byte first); false when none waits.
    virtual bool PopMessage(MidiMessage& message) = 0;
};

// The selected device index, for a port that keeps it itself.
template <class Port> class SelectedDevice : public Port {
  public:
    int DeviceIndex() const override { return index_; }
    void SetDeviceIndex(int index) override { index_ = index; }

  protected:
    int index_ = 0;
};

} // namespace rw
