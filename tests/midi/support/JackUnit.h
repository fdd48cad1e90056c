#pragma once
// A simulated unit on JACK: its input and output are ports of JACK clients of its own,
// so the program reaches it through its real ports. The input is a plain JACK client,
// which sees where in its cycle each message was placed.

#include <jack/types.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "SimulatedUnit.h"

class RtMidiOut;

namespace rw {

class JackUnit {
  public:
    JackUnit(int model, std::string client);
    ~JackUnit();

    // The names under which the program sees the unit's ports.
    std::string InputName() const { return client_ + "-in:in"; }
    std::string OutputName() const { return client_ + "-out:out"; }

    // Runs f on the unit while no message is being taken in.
    template <class F> auto With(F f) {
        std::lock_guard lock(mutex_);
        return f(unit_);
    }
    // Sends the unit's bulk dump in real time, timed as SimulatedUnit::BulkDump gives it,
    // speedup times faster.
    void SendDump(int64_t gapUs, std::size_t burstBytes, int speedup = 1);
    void Send(const MidiMessage& message);
    // When each message arrived, steady-clock microseconds: when the unit's cycle ran, plus
    // the message's place in the cycle. The program's output runs just before the unit in
    // each cycle, so this follows when the output placed the message, to well within a
    // millisecond, however late a loaded machine runs the cycles.
    std::vector<int64_t> Arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }
    // Where each message arrived on the server's frame clock, in the order of Arrivals: the
    // frame its cycle began at plus its place in the cycle, as the port has it whatever
    // the cycles' lateness. Differences are taken modulo the clock's 32 bits.
    std::vector<jack_nframes_t> ArrivalFrames() {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // Whether the unit's output is connected to a port (the program's input), as the
    // server's cycles see it: false until a cycle of the unit's has run since it showed.
    bool OutputHeard();
    // The process cycles the unit's input has run: a message placed for it arrives within
    // the next one or two.
    uint64_t Cycles() const { return cycles_; }
    // Each message that arrived, in the order of Arrivals.
    std::vector<MidiMessage> Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    static int Process(jack_nframes_t frames, void* self);
    void Arrived(int64_t atUs, jack_nframes_t frame, MidiMessage message);

    std::string client_;
    std::mutex mutex_;
    SimulatedUnit unit_;
    std::vector<int64_t> arrivals_;
    std::vector<jack_nframes_t> frames_;
    uint64_t connectedAtCycle_ = 0; // 0: not seen connected yet
    std::vector<MidiMessage> received_;
    std::atomic<uint64_t> cycles_{0};
    jack_client_t* in_ = nullptr;
    jack_port_t* inPort_ = nullptr;
    jack_nframes_t rate_ = 0;
    std::unique_ptr<RtMidiOut> out_;
};

} // namespace rw
