#include "platform/JackMidiOut.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/JackWatch.h"
#include "platform/MidiApi.h"

namespace rw {
namespace {

// Room for messages a few process cycles behind the sender, which sends no faster than
// the wire; a stopped server fills it within a second or two.
constexpr std::size_t BufferBytes = 4096;
// How long a close waits for the process cycle to take what is in the buffer.
constexpr auto CloseWait = std::chrono::milliseconds(200);
constexpr auto CloseStep = std::chrono::milliseconds(2);

using Length = uint32_t;

} // namespace

JackMidiOut::JackMidiOut(std::string clientName)
    : clientName_(std::move(clientName)), buffer_(jack_ringbuffer_create(BufferBytes)) {
    AddJackClientOwner(this, [this] {
        if (client_ && stopped_) DropClient();
    });
}

JackMidiOut::~JackMidiOut() {
    RemoveJackClientOwner(this);
    DropClient();
    jack_ringbuffer_free(buffer_);
}

bool JackMidiOut::Client() const {
    if (made_) return client_ != nullptr;
    made_ = true;
    DropStoppedJackClients(this);
    jack_client_t* client = jack_client_open(clientName_.c_str(), JackNoStartServer, nullptr);
    if (!client) return false;
    auto* self = const_cast<JackMidiOut*>(this);
    self->stopped_ = false;
    jack_on_shutdown(client, &JackMidiOut::Shutdown, self);
    jack_set_process_callback(client, &JackMidiOut::Process, self);
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        return false;
    }
    client_ = client;
    return true;
}

void JackMidiOut::DropClient() {
    Close();
    if (client_) jack_client_close(client_);
    client_ = nullptr;
    made_ = false;
}

std::vector<std::string> JackMidiOut::Ports() const {
    if (!Client()) return {};
    const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    std::vector<std::string> names;
    for (const char** p = ports; p && *p; ++p) names.emplace_back(*p);
    jack_free(ports);
    return names;
}

int JackMidiOut::DeviceCount() const {
    return static_cast<int>(Ports().size());
}

std::string JackMidiOut::DeviceName() const {
    const std::vector<std::string> ports = Ports();
    return index_ >= 0 && index_ < static_cast<int>(ports.size()) ? ports[std::size_t(index_)]
                                                                  : std::string();
}

int JackMidiOut::Technology() const {
    const std::string name = DeviceName();
    return !name.empty() && LeadsToDevice(MidiApi::Jack, name, clientName_) ? MidiPortTechnology
                                                                            : 0;
}

void JackMidiOut::Open() {
    const std::string name = DeviceName();
    if (IsOpen() && name == openName_) return;
    Close();
    if (name.empty() || stopped_) return;
    jack_port_t* port =
        jack_port_register(client_, "Rigwright Out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port) return;
    if (jack_connect(client_, jack_port_name(port), name.c_str()) != 0) {
        jack_port_unregister(client_, port);
        return;
    }
    openName_ = name;
    port_ = port;
}

void JackMidiOut::Close() {
    jack_port_t* port = port_;
    if (!port) return;
    // What the process cycle has not taken yet still goes, unless it does not run.
    const auto until = std::chrono::steady_clock::now() + CloseWait;
    while (!stopped_ && jack_ringbuffer_read_space(buffer_) > 0 &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(CloseStep);
    // Once a cycle under way has finished, no cycle uses the port or the buffer.
    port_ = nullptr;
    while (inCycle_) std::this_thread::yield();
    jack_ringbuffer_reset(buffer_);
    openName_.clear();
    if (!stopped_) jack_port_unregister(client_, port);
}

bool JackMidiOut::Gone() const {
    if (!Client() || stopped_) return true;
    if (!IsOpen()) return false;
    const std::vector<std::string> ports = Ports();
    return std::find(ports.begin(), ports.end(), openName_) == ports.end();
}

void JackMidiOut::Reconnect() {
    DropClient();
}

bool JackMidiOut::SendSysEx(std::span<const uint8_t> message) {
    if (!IsOpen() || message.empty() || stopped_) return false;
    const Length length = static_cast<Length>(message.size());
    if (jack_ringbuffer_write_space(buffer_) < sizeof length + length) return false;
    jack_ringbuffer_write(buffer_, reinterpret_cast<const char*>(&length), sizeof length);
    jack_ringbuffer_write(buffer_, reinterpret_cast<const char*>(message.data()), length);
    return true;
}

// On JACK's process thread: whole messages from the buffer into the port, as many as
// the port's buffer takes this cycle.
int JackMidiOut::Process(jack_nframes_t frames, void* self) {
    auto* me = static_cast<JackMidiOut*>(self);
    me->inCycle_ = true;
    if (jack_port_t* port = me->port_) {
        void* events = jack_port_get_buffer(port, frames);
        jack_midi_clear_buffer(events);
        bool first = true;
        Length length = 0;
        while (jack_ringbuffer_peek(me->buffer_, reinterpret_cast<char*>(&length), sizeof length) ==
                   sizeof length &&
               jack_ringbuffer_read_space(me->buffer_) >= sizeof length + length) {
            jack_midi_data_t* event = jack_midi_event_reserve(events, 0, length);
            // The rest goes next cycle; a message too long for an empty cycle never goes.
            if (!event && !first) break;
            jack_ringbuffer_read_advance(me->buffer_, sizeof length);
            if (event)
                jack_ringbuffer_read(me->buffer_, reinterpret_cast<char*>(event), length);
            else
                jack_ringbuffer_read_advance(me->buffer_, length);
            first = false;
        }
    }
    me->inCycle_ = false;
    return 0;
}

// On JACK's thread.
void JackMidiOut::Shutdown(void* self) {
    static_cast<JackMidiOut*>(self)->stopped_ = true;
}

} // namespace rw
