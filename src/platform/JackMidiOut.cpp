#include "platform/JackMidiOut.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>

#include "midi/WireTime.h"
#include "platform/JackWatch.h"
#include "platform/MidiApi.h"

namespace rw {
namespace {

// Room for the messages of a few process cycles: the sender sends no faster than the
// wire, and nothing more once a cycle is held up.
constexpr std::size_t BufferBytes = 4096;
// A process cycle that has not run for this many cycles and this much more, while a
// message waits for it, is held up (its server is stopped, or starved of the processor):
// what it is given meanwhile waits with the caller, where the pace is kept.
constexpr int64_t HeldUpCycles = 2;
constexpr int64_t HeldUpMarginUs = 5000;
// A process call later than this many cycles after its cycle began is taken as on time.
constexpr int64_t LateCycles = 4;
// How long a close waits for the process cycle to take what is in the buffer.
constexpr auto CloseWait = std::chrono::milliseconds(200);
constexpr auto CloseStep = std::chrono::milliseconds(2);

// The clock of the sender thread and of the process cycle alike.
int64_t SteadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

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
    self->rate_ = jack_get_sample_rate(client);
    jack_on_shutdown(client, &JackMidiOut::Shutdown, self);
    jack_set_process_callback(client, &JackMidiOut::Process, self);
    client_ = client; // the process cycle asks it where the cycle began
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        client_ = nullptr;
        return false;
    }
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
    written_ = read_ = 0;
    dropTo_ = 0;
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
    return SendSysExAt(message, 0, 0);
}

bool JackMidiOut::SendSysExAt(std::span<const uint8_t> message, int64_t, int64_t paceUs) {
    if (!IsOpen() || message.empty() || stopped_) return false;
    if (jack_ringbuffer_read_space(buffer_) > 0 &&
        SteadyUs() - cycleUs_ > HeldUpCycles * periodUs_ + HeldUpMarginUs)
        return false;
    const Header header{static_cast<uint32_t>(message.size()),
                        static_cast<uint32_t>(std::clamp<int64_t>(paceUs, 0, UINT32_MAX))};
    if (jack_ringbuffer_write_space(buffer_) < sizeof header + header.length) return false;
    jack_ringbuffer_write(buffer_, reinterpret_cast<const char*>(&header), sizeof header);
    jack_ringbuffer_write(buffer_, reinterpret_cast<const char*>(message.data()), header.length);
    written_ += sizeof header + header.length;
    return true;
}

void JackMidiOut::DropUnsent() {
    dropTo_ = written_;
}

// On JACK's process thread.
int JackMidiOut::Process(jack_nframes_t frames, void* self) {
    auto* me = static_cast<JackMidiOut*>(self);
    const int64_t now = SteadyUs();
    const int64_t period = int64_t{frames} * 1000000 / me->rate_;
    me->cycleUs_ = now;
    me->periodUs_ = period;
    me->inCycle_ = true;
    // The messages are placed from where the cycle began, which this call may be late
    // for. (Just after the server was held up its clock may say a cycle began long ago:
    // that is not believed.)
    const int64_t since = int64_t{jack_frames_since_cycle_start(me->client_)} * 1000000 / me->rate_;
    const int64_t start = since <= LateCycles * period ? now - since : now;
    if (jack_port_t* port = me->port_) me->SendDue(port, frames, start, period);
    me->inCycle_ = false;
    return 0;
}

void JackMidiOut::SendDue(jack_port_t* port, jack_nframes_t frames, int64_t startUs,
                          int64_t periodUs) {
    void* events = jack_port_get_buffer(port, frames);
    jack_midi_clear_buffer(events);
    if (const uint64_t dropTo = dropTo_; read_ < dropTo) {
        jack_ringbuffer_read_advance(buffer_, dropTo - read_);
        read_ = dropTo;
    }
    bool first = true;
    Header header{};
    while (jack_ringbuffer_peek(buffer_, reinterpret_cast<char*>(&header), sizeof header) ==
               sizeof header &&
           jack_ringbuffer_read_space(buffer_) >= sizeof header + header.length) {
        // At its place in the cycle, as the sender placed it in time: the wire free of the
        // one before, and no sooner than its pace after the last paced one.
        const int64_t at = PacedStartUs(startUs, wireFreeUs_, pacedUs_, header.paceUs);
        if (at >= startUs + periodUs) break; // a later cycle's
        const auto offset = static_cast<jack_nframes_t>((at - startUs) * rate_ / 1000000);
        jack_midi_data_t* event = jack_midi_event_reserve(events, offset, header.length);
        // The rest goes next cycle; a message too long for an empty cycle never goes.
        if (!event && !first) break;
        jack_ringbuffer_read_advance(buffer_, sizeof header);
        if (event)
            jack_ringbuffer_read(buffer_, reinterpret_cast<char*>(event), header.length);
        else
            jack_ringbuffer_read_advance(buffer_, header.length);
        read_ += sizeof header + header.length;
        wireFreeUs_ = at + WireTimeUs(header.length);
        if (header.paceUs > 0) pacedUs_ = at;
        first = false;
    }
}

// On JACK's thread.
void JackMidiOut::Shutdown(void* self) {
    static_cast<JackMidiOut*>(self)->stopped_ = true;
}

} // namespace rw
