#include "platform/JackMidiOut.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <thread>

#include "midi/WireTime.h"
#include "platform/BeforeExec.h"
#include "platform/JackWatch.h"
#include "platform/MidiApi.h"
#include "platform/SteadyClock.h"

namespace rw {
namespace {

// Room for the messages of a few process cycles: the sender sends no faster than the
// wire, and nothing more once a cycle is held up.
constexpr std::size_t RingBytes = 4096;
// A process cycle that has not run for this many cycles and this much more, while a
// message waits for it, is held up (its server is stopped, or starved of the processor):
// what it is given meanwhile waits with the caller, which paces it.
constexpr int64_t HeldUpCycles = 2;
constexpr int64_t HeldUpMarginUs = 5000;
// Frames that take at least us microseconds at rate.
int64_t FramesFor(int64_t us, jack_nframes_t rate) {
    return (us * rate + 999999) / 1000000;
}
// How long a close waits for the process cycle to take what is in the ring, and then for
// a cycle to clear the port's buffer.
constexpr auto CloseWait = std::chrono::milliseconds(200);
constexpr auto SilentCycleWait = std::chrono::milliseconds(50);
constexpr auto CloseStep = std::chrono::milliseconds(2);

template <class Done> bool WaitUntil(Done done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(CloseStep);
    return done();
}

// The uuid of the client that has the port portName; "" when there is none.
std::string ClientUuid(jack_client_t* client, const std::string& portName) {
    const std::string clientName = portName.substr(0, portName.find(':'));
    char* uuid = jack_get_uuid_for_client_name(client, clientName.c_str());
    std::string r = uuid ? uuid : "";
    jack_free(uuid);
    return r;
}

} // namespace

JackMidiOut::JackMidiOut(std::string clientName)
    : clientName_(std::move(clientName)), ring_(jack_ringbuffer_create(RingBytes)) {
    AddJackClientOwner(this, [this] {
        if (client_ && stopped_) DropClient();
    });
    AddBeforeExec(this, [this] { CloseBeforeExec(); });
}

JackMidiOut::~JackMidiOut() {
    RemoveBeforeExec(this);
    RemoveJackClientOwner(this);
    DropClient();
    jack_ringbuffer_free(ring_);
}

void JackMidiOut::SetDeviceIndex(int index) {
    index_ = index;
    Connect();
}

bool JackMidiOut::Connect() {
    if (connectTried_) return client_ != nullptr;
    connectTried_ = true;
    DropStoppedJackClients(this);
    jack_client_t* client = jack_client_open(clientName_.c_str(), JackNoStartServer, nullptr);
    if (!client) return false;
    stopped_ = false;
    clockStarted_ = false; // a new server's frame clock begins anew
    rate_ = jack_get_sample_rate(client);
    jack_on_shutdown(client, &JackMidiOut::Shutdown, this);
    jack_set_process_callback(client, &JackMidiOut::Process, this);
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
    // Closing the client ends its cycles and takes with it a port left registered while the server
    // was held up.
    if (client_) jack_client_close(client_);
    client_ = nullptr;
    port_ = nullptr;
    connectTried_ = false;
}

void JackMidiOut::CloseBeforeExec() {
    // Deactivated first, so that no cycle of ours runs while the client goes. Marked as a
    // stopped server, which the sender's calls check before they use the client: one
    // that comes now is refused.
    stopped_ = true;
    sending_ = false;
    if (client_) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    client_ = nullptr;
    port_ = nullptr;
}

std::vector<std::string> JackMidiOut::Ports() const {
    if (!client_ || stopped_) return {};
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
    Connect();
    const std::string name = DeviceName();
    if (IsOpen() && name == openName_) return;
    Close();
    if (name.empty() || stopped_ || !UnregisterSilentPort()) return;
    jack_port_t* port =
        jack_port_register(client_, "Rigwright Out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port) return;
    if (jack_connect(client_, jack_port_name(port), name.c_str()) != 0) {
        jack_port_unregister(client_, port);
        return;
    }
    deviceClient_ = ClientUuid(client_, name);
    cycleRoom_ = 0;
    lost_ = false;
    seenConnected_ = false; // no cycle runs with the port yet
    openName_ = name;       // before the cycle reads it
    port_ = port;
    sending_ = true;
}

void JackMidiOut::Close() {
    if (!IsOpen()) return;
    // What the process cycle has not taken yet still goes, unless it does not run or has
    // nowhere to go: waited for as long as the cycle goes on placing it, however slowly a
    // loaded machine runs its frame clock.
    for (;;) {
        const uint64_t placed = placedCount_;
        const bool done = WaitUntil(
            [&] {
                return stopped_ || lost_ || jack_ringbuffer_read_space(ring_) == 0 ||
                       placedCount_ != placed;
            },
            CloseWait);
        if (!done || placedCount_ == placed) break;
    }
    sending_ = false;
    // Once a cycle under way has finished, no cycle sends from the ring.
    while (inCycle_) std::this_thread::yield();
    jack_ringbuffer_reset(ring_);
    written_ = read_ = 0;
    dropTo_ = 0;
    placedCount_ = 0;
    openName_.clear();
    UnregisterSilentPort();
}

bool JackMidiOut::UnregisterSilentPort() {
    jack_port_t* port = port_;
    if (!port) return true;
    if (!stopped_) {
        // Until a cycle has cleared it, the port's buffer holds the last cycle's messages,
        // and a cycle without the port would leave them there to be read again.
        const uint64_t from = silentCycles_;
        if (!WaitUntil([&] { return silentCycles_ > from; }, SilentCycleWait)) return false;
    }
    port_ = nullptr;
    while (inCycle_) std::this_thread::yield();
    if (!stopped_) jack_port_unregister(client_, port);
    return true;
}

// A device that went and came straight back lists its port under the same name, but a new
// port is connected to nothing: the connection, not the name, tells.
bool JackMidiOut::Gone() const {
    if (!client_ || stopped_) return true;
    return IsOpen() && lost_;
}

PortLoss JackMidiOut::WhyGone() const {
    if (!client_ || stopped_) return PortLoss::System;
    // A device that went and came straight back has its port under the same name, but its
    // client is a new one.
    const bool same = IsOpen() && jack_port_by_name(client_, openName_.c_str()) &&
                      ClientUuid(client_, openName_) == deviceClient_;
    return same ? PortLoss::Connection : PortLoss::Device;
}

// The next device selected connects afresh, not this call: other clients of this process
// of a server that went away may still be open, and one of them closed after a new client
// is made takes the new one down (JackWatch).
void JackMidiOut::Reconnect() {
    DropClient();
}

std::size_t JackMidiOut::LongestMessage() const {
    const std::size_t ring = RingBytes - 1 - sizeof(Header);
    const std::size_t cycle = cycleRoom_;
    return cycle == 0 ? ring : std::min(ring, cycle);
}

bool JackMidiOut::SendSysEx(std::span<const uint8_t> message) {
    return SendSysExAt(message, 0, 0);
}

bool JackMidiOut::SendSysExAt(std::span<const uint8_t> message, int64_t, int64_t paceUs) {
    if (!IsOpen() || message.empty() || stopped_ || lost_ || message.size() > LongestMessage())
        return false;
    if (jack_ringbuffer_read_space(ring_) > 0 &&
        SteadyUs() - cycleUs_ > HeldUpCycles * periodUs_ + HeldUpMarginUs)
        return false;
    const Header header{static_cast<uint32_t>(message.size()),
                        static_cast<uint32_t>(std::clamp<int64_t>(paceUs, 0, UINT32_MAX))};
    if (jack_ringbuffer_write_space(ring_) < sizeof header + header.length) return false;
    jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(&header), sizeof header);
    jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(message.data()), header.length);
    written_ += sizeof header + header.length;
    return true;
}

void JackMidiOut::DropUnsent() {
    dropTo_ = written_;
}

// On JACK's process thread.
int JackMidiOut::Process(jack_nframes_t frames, void* self) {
    auto* me = static_cast<JackMidiOut*>(self);
    me->cycleUs_ = SteadyUs();
    me->periodUs_ = int64_t{frames} * 1000000 / me->rate_;
    me->inCycle_ = true;
    // The frame clock, not the moment this call runs: a late cycle has its frames all the same.
    const jack_nframes_t frame = jack_last_frame_time(me->client_);
    if (!me->clockStarted_) {
        me->cycleFrame_ = frame;
        me->wireFreeFrame_ = 0;
        me->pacedFrame_ = INT64_MIN / 4;
        me->clockStarted_ = true;
    } else {
        me->cycleFrame_ += static_cast<jack_nframes_t>(frame - me->lastCycleFrame_);
    }
    me->lastCycleFrame_ = frame;
    if (jack_port_t* port = me->port_) {
        void* events = jack_port_get_buffer(port, frames);
        jack_midi_clear_buffer(events);
        me->cycleRoom_ = jack_midi_max_event_size(events);
        // Messages wait in the ring until the connection shows, and go nowhere once it ended.
        if (me->sending_ && me->Connected(port))
            me->SendDue(events, frames);
        else if (!me->sending_)
            ++me->silentCycles_;
    }
    me->inCycle_ = false;
    return 0;
}

bool JackMidiOut::Connected(jack_port_t* port) {
    if (lost_) return false;
    // Another client listening on the port keeps it connected, but not to the device. The
    // count first: the name is looked for only while there is a connection at all.
    const bool connected =
        jack_port_connected(port) > 0 && jack_port_connected_to(port, openName_.c_str()) > 0;
    if (connected) seenConnected_ = true;
    if (!connected && seenConnected_) lost_ = true;
    return connected;
}

void JackMidiOut::SendDue(void* events, jack_nframes_t frames) {
    if (const uint64_t dropTo = dropTo_; read_ < dropTo) {
        jack_ringbuffer_read_advance(ring_, dropTo - read_);
        read_ = dropTo;
    }
    const int64_t end = cycleFrame_ + frames;
    Header header{};
    while (jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&header), sizeof header) ==
               sizeof header &&
           jack_ringbuffer_read_space(ring_) >= sizeof header + header.length) {
        // The line idle after the one before, and no sooner than its pace after the last
        // paced one, in frames of the server's clock.
        const int64_t pace = header.paceUs > 0 ? FramesFor(header.paceUs, rate_) : 0;
        const int64_t at = PacedStartUs(cycleFrame_, wireFreeFrame_, pacedFrame_, pace);
        if (at >= end) break; // a later cycle's
        // The rest goes next cycle: every message fits a cycle of its own, as a longer one
        // is refused.
        jack_midi_data_t* event = jack_midi_event_reserve(
            events, static_cast<jack_nframes_t>(at - cycleFrame_), header.length);
        if (!event) break;
        jack_ringbuffer_read_advance(ring_, sizeof header);
        jack_ringbuffer_read(ring_, reinterpret_cast<char*>(event), header.length);
        read_ += sizeof header + header.length;
        ++placedCount_;
        ++delivered_;
        wireFreeFrame_ = at + FramesFor(WireTimeUs(header.length), rate_);
        if (pace > 0) pacedFrame_ = at;
    }
}

// On JACK's thread.
void JackMidiOut::Shutdown(void* self) {
    static_cast<JackMidiOut*>(self)->stopped_ = true;
}

} // namespace rw
