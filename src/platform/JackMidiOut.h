#pragma once
// The MIDI output on a JACK client of the program's own, in place of RtMidi's, whose send
// waits for room for ever once the server stops running its process cycles. Here a send
// never waits: the message goes whole into a buffer that the client's process cycle
// empties into its port. There each message is placed in its cycle where the wire is
// free of the one before and its pace is kept, so that what waited for a cycle held up
// goes at its pace, not at once. A send is refused while the buffer has no room, and
// while a message waits in it for a cycle that has not run for a couple of cycles (the
// server is held up): the caller then holds what is to follow. The devices are the
// server's MIDI input ports, by their full names; the client is made when first asked for
// one, and again after Reconnect. Its calls come from one thread at a time.

#include <jack/ringbuffer.h>
#include <jack/types.h>

#include <atomic>
#include <cstdint>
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
    // False, at once, when the port is closed, its server stopped, the buffer has no room
    // for the message now or the process cycle is held up. Sent now; the pace counts from
    // where the cycle places the last paced message.
    bool SendSysEx(std::span<const uint8_t> message) override;
    bool SendSysExAt(std::span<const uint8_t> message, int64_t dueUs, int64_t paceUs) override;
    // What the buffer holds is skipped by the next cycle.
    void DropUnsent() override;

  private:
    // A message in the buffer: its length and its pace, then its bytes.
    struct Header {
        uint32_t length;
        uint32_t paceUs;
    };

    static int Process(jack_nframes_t frames, void* self);
    // On the process thread: the messages whose time has come in the cycle that began at
    // startUs, into the port.
    void SendDue(jack_port_t* port, jack_nframes_t frames, int64_t startUs, int64_t periodUs);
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
    std::atomic<int64_t> cycleUs_{0};  // when the process cycle last ran
    std::atomic<int64_t> periodUs_{0}; // how long its cycles are
    jack_ringbuffer_t* buffer_;
    jack_nframes_t rate_ = 48000; // the server's, set before the client is active
    // Bytes of the buffer since it was last reset: written_ by the sender, read_ by the
    // process cycle, which skips those up to dropTo_.
    uint64_t written_ = 0;
    uint64_t read_ = 0;
    std::atomic<uint64_t> dropTo_{0};
    // The process cycle's: when the wire is free of the last message placed, and when the
    // last paced one is to leave.
    int64_t wireFreeUs_ = 0;
    int64_t pacedUs_ = 0;
    int index_ = 0;
    std::string openName_; // the device the port is connected to; "" when closed
};

} // namespace rw
