#pragma once
// The MIDI output on a JACK client of the program's own, in place of RtMidi's, whose send
// waits for room for ever once the server stops running its process cycles. Here a send
// never waits: the message goes whole into a buffer that the client's process cycle
// empties into its port, or is refused while the buffer has no room for it. The devices
// are the server's MIDI input ports, by their full names; the client is made when first
// asked for one, and again after Reconnect. Its calls come from one thread at a time.

#include <jack/ringbuffer.h>
#include <jack/types.h>

#include <atomic>
#include <string>
#include <vector>

#include "midi/MidiPorts.h"

namespace rw {

class JackMidiOut : public IMidiOut {
  public:
    explicit JackMidiOut(std::string clientName = "Rigwright");
    ~JackMidiOut() override;
    JackMidiOut(const JackMidiOut&) = delete;
    JackMidiOut& operator=(const JackMidiOut&) = delete;

    int DeviceCount() const override;
    int DeviceIndex() const override { return index_; }
    void SetDeviceIndex(int index) override { index_ = index; }
    std::string DeviceName() const override;
    int Technology() const override;
    bool IsOpen() const override { return !openName_.empty(); }
    void Open() override;
    void Close() override;
    bool Gone() const override;
    void Reconnect() override;
    // False, at once, when the port is closed, its server stopped or the buffer has no
    // room for the message now.
    bool SendSysEx(std::span<const uint8_t> message) override;

  private:
    static int Process(jack_nframes_t frames, void* self);
    static void Shutdown(void* self);
    // The client, made on first use since the last drop; false without a server.
    bool Client() const;
    void DropClient();
    std::vector<std::string> Ports() const;

    std::string clientName_;
    mutable jack_client_t* client_ = nullptr;
    mutable bool made_ = false;
    std::atomic<bool> stopped_{false};        // set by the server's shutdown call
    std::atomic<jack_port_t*> port_{nullptr}; // while open; read by the process cycle
    std::atomic<bool> inCycle_{false};
    jack_ringbuffer_t* buffer_;
    int index_ = 0;
    std::string openName_; // the device the port is connected to; "" when closed
};

} // namespace rw
