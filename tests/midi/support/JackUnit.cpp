/*
 * Plays a MIDI device to the program over JACK: a plain client's process callback collects what
 * arrives, and an RtMidi virtual port carries what is sent. The callback runs on JACK's thread, so
 * the simulated unit and the arrival records are shared with the test's thread under one mutex,
 * while the cycle count is atomic.
 */
#include "JackUnit.h"

#include <RtMidi.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace rw {
namespace {

int64_t SteadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

JackUnit::JackUnit(int model, std::string client)
    : client_(std::move(client)), unit_(model),
      out_(std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client_ + "-out")) {
    in_ = jack_client_open((client_ + "-in").c_str(), JackNoStartServer, nullptr);
    if (!in_) throw std::runtime_error("the unit's input finds no JACK server");
    rate_ = jack_get_sample_rate(in_);
    inPort_ = jack_port_register(in_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // Process reads rate_ and inPort_, so both are set before activation lets the callback run.
    jack_set_process_callback(in_, &JackUnit::Process, this);
    if (!inPort_ || jack_activate(in_) != 0) {
        // A constructor that throws runs no destructor, so the client is closed by hand.
        jack_client_close(in_);
        throw std::runtime_error("the unit's input did not start");
    }
    out_->openVirtualPort("out");
}

JackUnit::~JackUnit() {
    // Closing the client first ends the callbacks before the members they use are destroyed.
    jack_client_close(in_);
    out_->closePort();
}

// On JACK's process thread.
int JackUnit::Process(jack_nframes_t frames, void* self) {
    auto* me = static_cast<JackUnit*>(self);
    // From where the cycle began, as the output places its messages.
    const int64_t period = int64_t{frames} * 1000000 / me->rate_;
    const int64_t since = int64_t{jack_frames_since_cycle_start(me->in_)} * 1000000 / me->rate_;
    // An offset above four periods counts as zero; at 256 frames and 48000 Hz a period is 5333 us,
    // so the limit is 21332 us.
    const int64_t cycleUs = SteadyUs() - (since <= 4 * period ? since : 0);
    void* events = jack_port_get_buffer(me->inPort_, frames);
    const jack_nframes_t frame = jack_last_frame_time(me->in_);
    const uint32_t count = jack_midi_get_event_count(events);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t e;
        if (jack_midi_event_get(&e, events, i) != 0) continue;
        me->Arrived(cycleUs + int64_t{e.time} * 1000000 / me->rate_, frame + e.time,
                    MidiMessage(e.buffer, e.buffer + e.size));
    }
    ++me->cycles_;
    return 0;
}

void JackUnit::Arrived(int64_t atUs, jack_nframes_t frame, MidiMessage message) {
    // One lock covers all the records, so the same index means the same message in each; the
    // message is moved only after the unit has read it.
    std::lock_guard lock(mutex_);
    arrivals_.push_back(atUs);
    frames_.push_back(frame);
    unit_.Receive(message);
    received_.push_back(std::move(message));
}

bool JackUnit::OutputHeard() {
    jack_port_t* out = jack_port_by_name(in_, OutputName().c_str());
    const char** to = out ? jack_port_get_all_connections(in_, out) : nullptr;
    const bool connected = to && *to;
    jack_free(to);
    if (!connected) {
        connectedAtCycle_ = 0;
        return false;
    }
    // A connection just made may not be in the graph of the cycle under way.
    if (connectedAtCycle_ == 0) connectedAtCycle_ = cycles_ + 1;
    // Seen connected at count 10, it stores 11 and turns true at 12, after a cycle that began
    // later has finished.
    return cycles_ > connectedAtCycle_;
}

void JackUnit::Send(const MidiMessage& message) {
    out_->sendMessage(&message);
}

void JackUnit::SendDump(int64_t gapUs, std::size_t burstBytes, int speedup) {
    // The dump is built under the lock but sent without it, so messages can still arrive during
    // the sleeps.
    const auto dump = With([&](SimulatedUnit& u) { return u.BulkDump(gapUs, burstBytes); });
    const auto start = std::chrono::steady_clock::now();
    for (const auto& t : dump) {
        // Times count from one fixed start, so a late send does not delay the rest; at speedup 3,
        // 30000 us becomes 10000.
        std::this_thread::sleep_until(start + std::chrono::microseconds(t.atUs / speedup));
        out_->sendMessage(&t.message);
    }
}

} // namespace rw
