#include "platform/TimedMidiOut.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "midi/WireTime.h"
#include "platform/OutputState.h"
#include "platform/SteadyClock.h"
#include "platform/TimingThread.h"

namespace rw {
namespace {

std::chrono::steady_clock::time_point AtUs(int64_t us) {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(us));
}

// The sender sleeps until this long before a message is due and waits out the rest
// awake: a sleeping thread on a loaded machine can wake a good deal later than asked.
constexpr int64_t AwakeUs = 500;
// A send the port refused is tried again after this long.
constexpr int64_t RetryUs = 15000;

struct PortCall {
    std::function<void()> run;
    bool started = false;
    bool finished = false;
};

} // namespace

// What the thread and the callers share, under mutex. The thread holds it too, so that a
// thread left behind stuck in a call never uses what has gone.
struct TimedMidiOut::Sender {
    explicit Sender(IMidiOut& p) : port(p) {}
    using State = OutputState::State;

    struct Held {
        MidiMessage bytes;
        int64_t dueUs = 0;
        int64_t paceUs = 0; // the least time since the last paced message went
        uint64_t ordinal = 0;
        std::shared_ptr<PortCall> call; // a call to run once the messages before it have gone
    };

    void Run();
    // When the front message may go: due, the line idle, and its pace met.
    int64_t StartOfFront() const;
    void RunCall(std::unique_lock<std::mutex>& lock, const std::shared_ptr<PortCall>& call);
    void SendFront(std::unique_lock<std::mutex>& lock);
    // Drops the messages held ahead of the first call held (all: every message).
    void DropMessages(bool all);

    IMidiOut& port;
    std::mutex mutex;
    std::condition_variable wake;                // something to do for the thread
    std::condition_variable finished;            // a call has finished
    std::deque<std::shared_ptr<PortCall>> calls; // ahead of what is held
    std::deque<Held> held;
    uint64_t nextOrdinal = 0;
    bool quit = false;
    OutputState state{int64_t{StallMs} * 1000};
    std::size_t longest = SIZE_MAX; // the longest message the port takes, as it opened
    int64_t wireFreeUs = 0;
    int64_t pacedAtUs = 0; // when the last message with a pace went
};

void TimedMidiOut::Sender::Run() {
    MakeTimingThread();
    std::unique_lock lock(mutex);
    for (;;) {
        if (!calls.empty()) {
            const std::shared_ptr<PortCall> call = calls.front();
            calls.pop_front();
            RunCall(lock, call);
            continue;
        }
        if (held.empty()) {
            if (quit) return; // with nothing left to send
            wake.wait(lock);
            continue;
        }
        if (held.front().call) {
            const std::shared_ptr<PortCall> call = held.front().call;
            held.pop_front();
            RunCall(lock, call);
            continue;
        }
        const int64_t at = StartOfFront();
        if (SteadyUs() < at - AwakeUs) {
            wake.wait_until(lock, AtUs(at - AwakeUs));
            continue;
        }
        SendFront(lock);
        state.ThreadBack();
    }
}

int64_t TimedMidiOut::Sender::StartOfFront() const {
    const Held& front = held.front();
    return PacedStartUs(front.dueUs, wireFreeUs, pacedAtUs, front.paceUs);
}

void TimedMidiOut::Sender::RunCall(std::unique_lock<std::mutex>& lock,
                                   const std::shared_ptr<PortCall>& call) {
    call->started = true;
    lock.unlock();
    call->run();
    lock.lock();
    call->finished = true;
    state.ThreadBack();
    finished.notify_all();
}

void TimedMidiOut::Sender::SendFront(std::unique_lock<std::mutex>& lock) {
    const Held front = held.front();
    const int64_t at = StartOfFront();
    lock.unlock();
    int64_t startUs = SteadyUs();
    while (startUs < at) startUs = SteadyUs();
    const bool sent = port.SendSysExAt(front.bytes, front.dueUs, front.paceUs);
    const bool gone = !sent && port.Gone();
    const int64_t now = SteadyUs();
    lock.lock();
    // A caller may have dropped what was held meanwhile.
    const bool stillFront =
        !held.empty() && !held.front().call && held.front().ordinal == front.ordinal;
    if (sent) {
        // Counted from when the port has taken it, whatever the port call took.
        wireFreeUs = now + WireTimeUs(front.bytes.size());
        if (front.paceUs > 0) pacedAtUs = startUs;
        state.Sent();
        if (stillFront) held.pop_front();
        return;
    }
    const bool closing =
        std::any_of(held.begin(), held.end(), [](const Held& h) { return bool(h.call); });
    if (gone || quit || closing) {
        DropMessages(gone);
        if (gone) state.Lost();
        return;
    }
    if (!stillFront) return; // what was refused is no longer held
    if (state.Refused(now)) {
        // Nothing takes the messages: the MIDI system has stopped. Neither what is held
        // nor what the port has taken goes once it runs again.
        DropMessages(true);
        lock.unlock();
        port.DropUnsent();
        lock.lock();
        return;
    }
    wireFreeUs = now + RetryUs;
}

void TimedMidiOut::Sender::DropMessages(bool all) {
    state.Sent(); // the message refused was the front one, dropped here
    std::deque<Held> remaining;
    bool passedCall = false;
    for (Held& h : held) {
        passedCall = passedCall || bool(h.call);
        if (h.call || (passedCall && !all)) remaining.push_back(std::move(h));
    }
    held = std::move(remaining);
}

TimedMidiOut::TimedMidiOut(IMidiOut& port) : sender_(std::make_shared<Sender>(port)) {
    thread_ = std::thread([sender = sender_] { sender->Run(); });
}

TimedMidiOut::~TimedMidiOut() {
    bool stuck = false;
    {
        std::lock_guard lock(sender_->mutex);
        sender_->quit = true;
        stuck = sender_->state.Now() == Sender::State::Stuck;
    }
    sender_->wake.notify_one();
    if (stuck)
        thread_.detach(); // it ends when its call returns, if ever
    else
        thread_.join();
}

bool TimedMidiOut::Submit(std::function<void()> run, bool behindHeld) const {
    auto call = std::make_shared<PortCall>();
    call->run = std::move(run);
    Sender& s = *sender_;
    std::unique_lock lock(s.mutex);
    if (s.state.Now() == Sender::State::Stuck) return false;
    if (behindHeld)
        s.held.push_back({{}, 0, 0, s.nextOrdinal++, call});
    else
        s.calls.push_back(call);
    s.wake.notify_one();
    if (s.finished.wait_for(lock, std::chrono::milliseconds(CallWaitMs),
                            [&] { return call->finished; }))
        return true;
    // Too long: the thread is held up in a call or a send, and the port is not to be
    // relied on until it has connected afresh. A call that has not begun never runs.
    s.state.CallTimedOut();
    if (!call->started) {
        std::erase(s.calls, call);
        std::erase_if(s.held, [&](const Sender::Held& h) { return h.call == call; });
    }
    return false;
}

bool TimedMidiOut::Call(std::function<void()> call) const {
    return Submit(std::move(call), false);
}

void TimedMidiOut::Finish(std::function<void()> last) {
    Submit(std::move(last), true);
}

bool TimedMidiOut::Stuck() const {
    std::lock_guard lock(sender_->mutex);
    return sender_->state.Now() == Sender::State::Stuck;
}

int TimedMidiOut::DeviceCount() const {
    return AskOnThread(*this, sender_->port, index_, [](IMidiOut& p) { return p.DeviceCount(); })
        .value_or(0);
}

std::string TimedMidiOut::DeviceName() const {
    return AskOnThread(*this, sender_->port, index_, [](IMidiOut& p) { return p.DeviceName(); })
        .value_or(std::string());
}

int TimedMidiOut::Technology() const {
    return AskOnThread(*this, sender_->port, index_, [](IMidiOut& p) { return p.Technology(); })
        .value_or(0);
}

bool TimedMidiOut::IsOpen() const {
    std::lock_guard lock(sender_->mutex);
    return sender_->state.OpenToCaller();
}

void TimedMidiOut::Open() {
    const std::shared_ptr<Sender> s = sender_;
    const int index = index_;
    Submit(
        [s, index] {
            s->port.SetDeviceIndex(index);
            s->port.Open();
            const bool open = s->port.IsOpen();
            const std::size_t longest = s->port.LongestMessage();
            std::lock_guard lock(s->mutex);
            // An open that comes back after the caller gave up on it was told as failed:
            // the port counts as gone and stays closed to the caller until it connects
            // afresh, so the next send finds it anew instead of failing on it.
            s->state.Opened(open);
            s->longest = longest;
        },
        true);
}

void TimedMidiOut::Close() {
    const std::shared_ptr<Sender> s = sender_;
    {
        std::lock_guard lock(s->mutex);
        // A port that counts as gone is closed as it connects afresh: a call now might
        // only wait on what made it gone.
        if (s->state.CountsAsGone()) {
            s->state.Closed();
            s->DropMessages(true);
            return;
        }
    }
    if (Submit(
            [s] {
                s->port.Close();
                std::lock_guard lock(s->mutex);
                s->state.Closed();
            },
            true))
        return;
    std::lock_guard lock(s->mutex);
    s->state.Closed();
}

bool TimedMidiOut::Gone() const {
    {
        std::lock_guard lock(sender_->mutex);
        if (sender_->state.CountsAsGone()) return true;
    }
    return AskOnThread(*this, sender_->port, index_, [](IMidiOut& p) { return p.Gone(); })
        .value_or(true);
}

PortLoss TimedMidiOut::WhyGone() const {
    if (Stuck()) return PortLoss::System;
    return AskOnThread(*this, sender_->port, index_, [](IMidiOut& p) { return p.WhyGone(); })
        .value_or(PortLoss::System);
}

uint64_t TimedMidiOut::Delivered() const {
    return sender_->port.Delivered();
}

std::size_t TimedMidiOut::LongestMessage() const {
    std::lock_guard lock(sender_->mutex);
    return sender_->longest;
}

bool TimedMidiOut::Stalled() const {
    std::lock_guard lock(sender_->mutex);
    return sender_->state.Now() == Sender::State::Stalled;
}

void TimedMidiOut::Reconnect() {
    const std::shared_ptr<Sender> s = sender_;
    Submit(
        [s] {
            {
                std::lock_guard lock(s->mutex);
                s->state.ReconnectStarted();
            }
            s->port.Reconnect();
            std::lock_guard lock(s->mutex);
            s->state.Reconnected();
        },
        true);
}

bool TimedMidiOut::SendSysEx(std::span<const uint8_t> message) {
    return SendSysExAt(message, 0, 0);
}

bool TimedMidiOut::SendSysExAt(std::span<const uint8_t> message, int64_t dueUs, int64_t paceUs) {
    Sender& s = *sender_;
    {
        std::lock_guard lock(s.mutex);
        // A port that refuses what it holds is held up: the caller keeps the rest, so that
        // once the port takes again it has no pile to send at once.
        if (!s.state.Takes() || message.size() > s.longest) return false;
        s.held.push_back(
            {MidiMessage(message.begin(), message.end()), dueUs, paceUs, s.nextOrdinal++, {}});
    }
    s.wake.notify_one();
    return true;
}

} // namespace rw
