#pragma once
// A simulated unit on JACK: its input and output are ports of a JACK client of its own,
// so the program reaches it through real RtMidi ports.

#include <memory>
#include <mutex>
#include <string>

#include "SimulatedUnit.h"

class RtMidiIn;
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
    // When each message arrived, steady-clock microseconds.
    std::vector<int64_t> Arrivals() {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

  private:
    static void Arrived(double, std::vector<unsigned char>* message, void* self);

    std::string client_;
    std::mutex mutex_;
    SimulatedUnit unit_;
    std::vector<int64_t> arrivals_;
    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiOut> out_;
};

} // namespace rw
