#include "platform/MidiRtPorts.h"

#include <RtMidi.h>

#include "platform/BeforeExec.h"

namespace rw {
namespace {

RtMidi::Api RtApi(MidiApi api) {
    return api == MidiApi::Jack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
}

void OnError(RtMidiError::Type, const std::string&, void* devices) {
    static_cast<std::atomic<bool>*>(devices)->store(true);
}

template <class Rt> std::unique_ptr<Rt> Create(MidiApi api, const std::string& client) {
    try {
        return std::make_unique<Rt>(RtApi(api), client);
    } catch (const RtMidiError&) {
        return nullptr; // no MIDI system here: no devices, and the program runs on
    }
}

} // namespace

MidiRtDevices::MidiRtDevices(MidiApi a, std::string c, Maker make, Dropper drop)
    : api(a), client(std::move(c)), make_(std::move(make)), drop_(std::move(drop)) {
    AddJackClientOwner(this, [this] {
        if (watch_ && watch_->Stopped()) Disconnect();
    });
    // RtMidi's client ends with its object. made_ stays set: no client is made again
    // before the exec.
    AddBeforeExec(this, [this] {
        if (api != MidiApi::Jack || !rt_) return;
        CloseNow();
        drop_();
        rt_ = nullptr;
    });
}

MidiRtDevices::~MidiRtDevices() {
    RemoveBeforeExec(this);
    RemoveJackClientOwner(this);
}

RtMidi* MidiRtDevices::Rt() const {
    if (!made_) {
        made_ = true;
        if (api == MidiApi::Jack) {
            DropStoppedJackClients(this);
            // The watch first: a server that stops while the client is being made is seen.
            watch_ = std::make_unique<JackWatch>(client + " watch");
            // Without a server, no client: RtMidi's would connect by itself later, past
            // the dropping above.
            if (watch_->Stopped()) return nullptr;
        }
        rt_ = make_();
        // With a callback, RtMidi reports errors to it rather than throwing or printing.
        if (rt_) rt_->setErrorCallback(&OnError, &failed);
    }
    return rt_;
}

int MidiRtDevices::Count() const {
    return Rt() ? static_cast<int>(Rt()->getPortCount()) : 0;
}

std::string MidiRtDevices::NameAt(int i) const {
    if (i < 0 || i >= Count()) return {};
    return Rt()->getPortName(static_cast<unsigned>(i));
}

int MidiRtDevices::TechnologyAt(int i) const {
    const std::string name = NameAt(i);
    return !name.empty() && LeadsToDevice(api, name, client) ? MidiPortTechnology : 0;
}

void MidiRtDevices::OpenAt(int i, const char* portName) {
    if (!Rt() || (Opened() && openIndex_ == i)) return;
    CloseNow();
    if (i < 0 || i >= Count()) return;
    failed = false;
    openName_ = NameAt(i);
    rt_->openPort(static_cast<unsigned>(i), portName);
    openIndex_ = rt_->isPortOpen() ? i : -1;
}

void MidiRtDevices::CloseNow() {
    if (rt_ && rt_->isPortOpen()) rt_->closePort();
    openIndex_ = -1;
}

bool MidiRtDevices::Opened() const {
    return rt_ && openIndex_ >= 0 && rt_->isPortOpen();
}

bool MidiRtDevices::SystemGone() const {
    return !Rt() || (watch_ && watch_->Stopped());
}

bool MidiRtDevices::DeviceGone() const {
    if (!Opened()) return false;
    const unsigned n = rt_->getPortCount();
    for (unsigned i = 0; i < n; ++i)
        if (rt_->getPortName(i) == openName_) return false;
    return true;
}

PortLoss MidiRtDevices::Loss() const {
    return SystemGone() ? PortLoss::System : PortLoss::Device;
}

void MidiRtDevices::Disconnect() {
    // Closing a port whose JACK server has stopped waits about a second for a process
    // cycle that never comes; it happens once, when the loss is noticed.
    CloseNow();
    if (rt_) drop_();
    rt_ = nullptr;
    watch_.reset();
    made_ = false;
}

MidiRtOut::MidiRtOut(MidiApi a, std::string clientName)
    : MidiRtDevices(
          a, std::move(clientName),
          [this] {
              out_ = Create<RtMidiOut>(api, client);
              return out_.get();
          },
          [this] { out_.reset(); }) {}

MidiRtOut::~MidiRtOut() {
    CloseNow();
}

std::string MidiRtOut::DeviceName() const {
    return StoredDeviceName(NameAt(index_));
}

void MidiRtOut::Open() {
    OpenAt(index_, "Rigwright Out");
    if (api != MidiApi::Alsa || !Opened()) return;
    if (!subscription_) subscription_ = std::make_unique<AlsaSubscription>();
    subscription_->Find(OpenName(), "Rigwright Out");
}

bool MidiRtOut::Unsubscribed() const {
    return subscription_ && Opened() && !subscription_->Holds();
}

bool MidiRtOut::Gone() const {
    return SystemGone() || DeviceGone() || Unsubscribed();
}

PortLoss MidiRtOut::WhyGone() const {
    if (SystemGone() || DeviceGone()) return Loss();
    return PortLoss::Connection;
}

bool MidiRtOut::SendSysEx(std::span<const uint8_t> message) {
    // Without its server, RtMidi's JACK output would take messages until its buffer is
    // full and then wait for room for ever. A message is not sent where the subscription
    // has ended: it would reach only the port's other listeners.
    if (!IsOpen() || message.empty() || SystemGone() || Unsubscribed()) return false;
    failed = false;
    out_->sendMessage(message.data(), message.size());
    if (failed) return false;
    ++delivered_;
    return true;
}

MidiRtIn::MidiRtIn(MidiApi a, std::string clientName)
    : MidiRtDevices(
          a, std::move(clientName),
          [this] {
              in_ = Create<RtMidiIn>(api, client);
              if (in_) {
                  in_->ignoreTypes(false, true, true);
                  in_->setCallback(&MidiRtIn::Arrived, this);
              }
              return in_.get();
          },
          [this] {
              in_->cancelCallback();
              in_.reset();
          }) {}

MidiRtIn::~MidiRtIn() {
    CloseNow();
    if (in_) in_->cancelCallback();
}

std::string MidiRtIn::DeviceName() const {
    return StoredDeviceName(NameAt(index_));
}

// On RtMidi's thread: only the locked queue and one posted notice.
void MidiRtIn::Arrived(double, std::vector<unsigned char>* message, void* self) {
    auto* me = static_cast<MidiRtIn*>(self);
    bool post = false;
    {
        std::lock_guard lock(me->mutex_);
        me->waiting_.emplace_back(message->begin(), message->end());
        post = !me->noticePosted_;
        me->noticePosted_ = true;
    }
    if (post) QMetaObject::invokeMethod(me, &MidiRtIn::Notice, Qt::QueuedConnection);
}

void MidiRtIn::Notice() {
    {
        std::lock_guard lock(mutex_);
        noticePosted_ = false;
    }
    emit Message();
}

void MidiRtIn::Close() {
    CloseNow();
    std::lock_guard lock(mutex_);
    waiting_.clear();
}

void MidiRtIn::Reconnect() {
    Disconnect();
    std::lock_guard lock(mutex_);
    waiting_.clear();
}

bool MidiRtIn::PopMessage(MidiMessage& message) {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    message = std::move(waiting_.front());
    waiting_.pop_front();
    return true;
}

} // namespace rw
