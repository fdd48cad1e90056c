#pragma once
// The MIDI ports on RtMidi: the input, and the output on ALSA (on JACK the program has
// an output of its own, JackMidiOut). Where the MIDI system is missing (RtMidi throws,
// as on a machine without an ALSA sequencer) a port has no devices and never opens. Each
// port makes its RtMidi client when it is first asked for a device, not before, and
// makes it again after Reconnect. Their calls come from one thread at a time. On ALSA the
// output also counts as gone once its subscription to the device has ended.

#include <QObject>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "midi/MidiPorts.h"
#include "platform/AlsaSubscription.h"
#include "platform/JackWatch.h"
#include "platform/MidiApi.h"

class RtMidi;
class RtMidiIn;
class RtMidiOut;

namespace rw {

// What both ports share: the device list and the open port.
class MidiRtDevices {
  public:
    ~MidiRtDevices();
    int Count() const;
    std::string NameAt(int index) const; // as RtMidi reports it
    int TechnologyAt(int index) const;
    void OpenAt(int index, const char* portName);
    void CloseNow();
    bool Opened() const;
    bool SystemGone() const;
    bool DeviceGone() const;
    // System or Device, as which of the two holds.
    PortLoss Loss() const;
    void Disconnect();
    const std::string& OpenName() const { return openName_; }

    MidiApi api;
    std::string client;
    mutable std::atomic<bool> failed{false}; // set by RtMidi's error callback

  protected:
    // Makes the client, which the port owns; null without a MIDI system. Dropping it
    // ends it.
    using Maker = std::function<RtMidi*()>;
    using Dropper = std::function<void()>;
    MidiRtDevices(MidiApi a, std::string c, Maker make, Dropper drop);
    // The client, made on first use.
    RtMidi* Rt() const;

  private:
    Maker make_;
    Dropper drop_;
    mutable RtMidi* rt_ = nullptr;
    mutable bool made_ = false;
    mutable std::unique_ptr<JackWatch> watch_; // under JACK, made with the client
    int openIndex_ = -1;
    std::string openName_; // the open device's name as RtMidi reports it
};

class MidiRtOut : public SelectedDevice<IMidiOut>, private MidiRtDevices {
  public:
    explicit MidiRtOut(MidiApi api, std::string clientName = "Rigwright");
    ~MidiRtOut() override;

    int DeviceCount() const override { return Count(); }
    std::string DeviceName() const override;
    bool IsOpen() const override { return Opened(); }
    void Open() override;
    void Close() override { CloseNow(); }
    int Technology() const override { return TechnologyAt(index_); }
    bool Gone() const override;
    PortLoss WhyGone() const override;
    void Reconnect() override { Disconnect(); }
    // Sent on as it is taken: a send that the MIDI system took is counted delivered.
    bool SendSysEx(std::span<const uint8_t> message) override;
    uint64_t Delivered() const override { return delivered_; }

  private:
    // ALSA only: the subscription has ended while the device is listed.
    bool Unsubscribed() const;

    std::unique_ptr<RtMidiOut> out_;
    std::unique_ptr<AlsaSubscription> subscription_; // made at the first ALSA open
    std::atomic<uint64_t> delivered_{0};
};

class MidiRtIn : public QObject, public SelectedDevice<IMidiIn>, private MidiRtDevices {
    Q_OBJECT
  public:
    // System Exclusive is taken; timing clock and active sensing are not.
    explicit MidiRtIn(MidiApi api, std::string clientName = "Rigwright");
    ~MidiRtIn() override;

    int DeviceCount() const override { return Count(); }
    std::string DeviceName() const override;
    bool IsOpen() const override { return Opened(); }
    void Open() override { OpenAt(index_, "Rigwright In"); }
    void Close() override;
    int Technology() const override { return TechnologyAt(index_); }
    bool Gone() const override { return SystemGone() || DeviceGone(); }
    PortLoss WhyGone() const override { return Loss(); }
    void Reconnect() override;
    bool PopMessage(MidiMessage& message) override;

  signals:
    // Messages arrived: raised on this object's thread, once until they were read.
    void Message();

  private:
    static void Arrived(double, std::vector<unsigned char>* message, void* self);
    void Notice();

    std::unique_ptr<RtMidiIn> in_;
    std::mutex mutex_;
    std::deque<MidiMessage> waiting_;
    bool noticePosted_ = false;
};

} // namespace rw
