#pragma once
// The MIDI output on a JACK client of the program's own (RtMidi's waits for ever once the
// server stops). A send never waits: the message goes whole into a ring buffer that the
// process cycle empties into the port, each message placed by the server's frame clock once
// the line is idle after the one before and its pace is met, so that no gap at the port is
// shorter than either however late the cycles run. A send is refused while the ring has no
// room, while the cycle is held up, and for a message longer than a cycle takes.
//
// The port is closed (none registered), open (the cycle sends into it), silent (closed
// to the caller, registered until a cycle has cleared its buffer, so that no message is
// read twice; a held-up server keeps it so until the next open or reconnect), or gone
// (the server shut down, or the connection to the device's port ended: the device went,
// perhaps to come straight back under the same name, unconnected, or another client cut
// the connection). Only the connection to the device counts, whatever else is connected
// to the port: each cycle sends only while it finds that one, so a message placed is one
// the device has. The ring's counters are the sender's and the cycle's own.

#include <jack/ringbuffer.h>
#include <jack/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "midi/MidiPorts.h"

namespace rw {

class JackMidiOut : public SelectedDevice<IMidiOut> {
  public:
    explicit JackMidiOut(std::string clientName = "Rigwright");
    ~JackMidiOut() override;
    JackMidiOut(const JackMidiOut&) = delete;
    JackMidiOut& operator=(const JackMidiOut&) = delete;

    // Selecting a device connects to the server when not connected since the last
    // Reconnect: the device list is the server's MIDI input ports, by their full names.
    void SetDeviceIndex(int index) override;
    int DeviceCount() const override;
    std::string DeviceName() const override;
    int Technology() const override;
    bool IsOpen() const override { return !openName_.empty(); }
    void Open() override;
    void Close() override;
    void Reconnect() override;
    // The server stopped, or the open port's connection to its device ended since it opened.
    bool Gone() const override;
    // The server stopped; the device's port is the one connected at the open (its client
    // the same), so only the connection ended; or the device went.
    PortLoss WhyGone() const override;
    // False, at once, when the port is closed or gone, the message longer than
    // LongestMessage, the ring has no room for it now or the process cycle is held up.
    // Sent now; the pace counts from where the cycle places the last paced message.
    bool SendSysEx(std::span<const uint8_t> message) override;
    bool SendSysExAt(std::span<const uint8_t> message, int64_t dueUs, int64_t paceUs) override;
    // What the ring holds is skipped by the next cycle.
    void DropUnsent() override;
    std::size_t LongestMessage() const override;
    uint64_t Delivered() const override { return delivered_; }

  private:
    // A message in the ring: its length and its pace, then its bytes.
    struct Header {
        uint32_t length;
        uint32_t paceUs;
    };

    static int Process(jack_nframes_t frames, void* self);
    // On the process thread: whether the port is connected to the device (not only to
    // something), as this cycle sees it; once it has been, its end is the connection lost.
    bool Connected(jack_port_t* port);
    // On the process thread: the messages whose time has come in this cycle of frames,
    // into the port's cleared buffer.
    void SendDue(void* events, jack_nframes_t frames);
    static void Shutdown(void* self);
    // Makes the client when there is none since the last drop; false without a server.
    bool Connect();
    void DropClient();
    // Before the process image is replaced, on the restart's thread, while the main
    // thread is held elsewhere: the server sees the client leave.
    void CloseBeforeExec();
    // The port goes once a cycle has cleared its buffer since it stopped sending. False
    // while the cycle is held up: the port stays, silent, until a later try.
    bool UnregisterSilentPort();
    std::vector<std::string> Ports() const;

    std::string clientName_;
    jack_client_t* client_ = nullptr;
    bool connectTried_ = false;        // since the last drop
    std::atomic<bool> stopped_{false}; // set by the server's shutdown call
    // Read by the process cycle: the registered port, whose buffer each cycle clears, and
    // whether the cycle sends into it. Changed only while no cycle is under way.
    std::atomic<jack_port_t*> port_{nullptr};
    std::atomic<bool> sending_{false};
    std::atomic<bool> inCycle_{false};
    std::atomic<bool> lost_{false}; // the connection to the device ended since the port opened
    bool seenConnected_ = false;    // the cycle's: it has seen the connection since the open
    std::atomic<uint64_t> silentCycles_{0}; // cycles that cleared the port and sent nothing
    std::atomic<int64_t> cycleUs_{0};       // when the process cycle last ran
    std::atomic<int64_t> periodUs_{0};      // how long its cycles are
    std::atomic<std::size_t> cycleRoom_{0}; // the longest event a cleared buffer takes; 0 unknown
    jack_ringbuffer_t* ring_;
    jack_nframes_t rate_ = 48000; // the server's, set before the client is active
    // Bytes of the ring since it was last reset: written_ by the sender, read_ by the
    // process cycle, which skips those up to dropTo_.
    uint64_t written_ = 0;
    uint64_t read_ = 0;
    std::atomic<uint64_t> dropTo_{0};
    // Messages the cycle has placed since the ring was last reset: a close waits while
    // they go on. And all it has placed, over this object's life.
    std::atomic<uint64_t> placedCount_{0};
    std::atomic<uint64_t> delivered_{0};
    // The process cycle's, on the server's frame clock, counted on past its wrap: where this
    // cycle begins, where the line is idle after the last message placed, and where the last
    // paced one was placed.
    std::atomic<bool> clockStarted_{false}; // cleared as a client is made
    jack_nframes_t lastCycleFrame_ = 0;
    int64_t cycleFrame_ = 0;
    int64_t wireFreeFrame_ = 0;
    int64_t pacedFrame_ = 0;
    // The device the port is connected to, "" when closed; read by the cycle while it sends.
    std::string openName_;
    std::string deviceClient_; // the JACK uuid of the device's client at the open
};

} // namespace rw
