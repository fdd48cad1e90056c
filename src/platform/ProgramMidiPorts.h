#pragma once
// The program's two MIDI ports on the MIDI system chosen: RtMidi's input, and RtMidi's
// output on ALSA or one of the program's own on JACK (RtMidi's waits for room for ever
// once the server stops). Every call on them runs on the output's thread, so that the
// window waits on neither; they end there too. A thread stuck in a call is left behind,
// with the ports it may be using, so that leaving the program never waits on it.

#include <memory>

#include "platform/MidiApi.h"

namespace rw {

class IMidiIn;
class IMidiOut;
class MidiRtIn;
class ThreadedMidiIn;
class TimedMidiOut;

class ProgramMidiPorts {
  public:
    explicit ProgramMidiPorts(MidiApi api);
    ~ProgramMidiPorts();
    ProgramMidiPorts(const ProgramMidiPorts&) = delete;
    ProgramMidiPorts& operator=(const ProgramMidiPorts&) = delete;

    IMidiIn& In();
    IMidiOut& Out();
    // Raises Message, on the thread that made these ports, when messages arrived.
    MidiRtIn& Arrivals() { return *rtIn_; }

  private:
    std::unique_ptr<MidiRtIn> rtIn_;
    std::unique_ptr<IMidiOut> rtOut_;
    std::unique_ptr<TimedMidiOut> out_;
    std::unique_ptr<ThreadedMidiIn> in_;
};

} // namespace rw
