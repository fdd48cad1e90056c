/*
 * Builds the two raw ports and the wrappers around them that callers get, each made after what it
 * refers to and taken down before it.
 */
#include "platform/ProgramMidiPorts.h"

#include "platform/JackMidiOut.h"
#include "platform/MidiRtPorts.h"
#include "platform/ThreadedMidiIn.h"
#include "platform/TimedMidiOut.h"

namespace rw {

ProgramMidiPorts::ProgramMidiPorts(MidiApi api)
    : rtIn_(std::make_unique<MidiRtIn>(api)),
      rtOut_(api == MidiApi::Jack ? std::unique_ptr<IMidiOut>(std::make_unique<JackMidiOut>())
                                  : std::make_unique<MidiRtOut>(api)),
      out_(std::make_unique<TimedMidiOut>(*rtOut_)),
      in_(std::make_unique<ThreadedMidiIn>(*rtIn_, *out_)) {}

ProgramMidiPorts::~ProgramMidiPorts() {
    // in_ holds on to *rtIn_ and *out_, so it goes first.
    in_.reset();
    // Ending a JACK client waits on its server: the ports end on their thread.
    out_->Finish([in = rtIn_.release(), out = rtOut_.release()] {
        // release() left both members null, so the ports are deleted here and not again by the
        // members.
        delete in;
        delete out;
    });
    out_.reset();
}

IMidiIn& ProgramMidiPorts::In() {
    return *in_;
}

IMidiOut& ProgramMidiPorts::Out() {
    return *out_;
}

} // namespace rw
