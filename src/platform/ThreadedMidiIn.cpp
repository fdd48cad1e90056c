/*
 * Runs each call on the input port on the output's thread and remembers in lost_ when one was not
 * finished in time. Open and Reconnect go through Run, as does Close on a port not lost, and
 * questions go through Ask. Once lost_ is set, Gone answers true without asking, until a Reconnect
 * that finishes in time clears it.
 */
#include "platform/ThreadedMidiIn.h"

#include "platform/TimedMidiOut.h"

namespace rw {

ThreadedMidiIn::ThreadedMidiIn(IMidiIn& port, const TimedMidiOut& thread)
    : port_(port), thread_(thread) {}

bool ThreadedMidiIn::Run(std::function<void()> call) const {
    if (thread_.Call(std::move(call))) return true;
    lost_ = true;
    return false;
}

// A call not finished in time gives otherwise: DeviceCount then returns 0, and the port is lost.
template <class T, class F> T ThreadedMidiIn::Ask(F f, T otherwise) const {
    const std::optional<T> answer = AskOnThread(thread_, port_, index_, f);
    if (!answer) lost_ = true;
    return answer.value_or(otherwise);
}

int ThreadedMidiIn::DeviceCount() const {
    return Ask([](IMidiIn& p) { return p.DeviceCount(); }, 0);
}

std::string ThreadedMidiIn::DeviceName() const {
    return Ask([](IMidiIn& p) { return p.DeviceName(); }, std::string());
}

int ThreadedMidiIn::Technology() const {
    return Ask([](IMidiIn& p) { return p.Technology(); }, 0);
}

void ThreadedMidiIn::Open() {
    // A call given up on after it began may outlive this object, so it captures copies and the
    // shared flag, never this.
    IMidiIn* port = &port_;
    const int index = index_;
    const std::shared_ptr<std::atomic<bool>> open = open_;
    Run([port, index, open] {
        port->SetDeviceIndex(index);
        port->Open();
        *open = port->IsOpen();
    });
}

void ThreadedMidiIn::Close() {
    IMidiIn* port = &port_;
    // A port that counts as gone is closed as it connects afresh.
    if (!lost_ && !thread_.Stuck()) Run([port] { port->Close(); });
    *open_ = false;
}

bool ThreadedMidiIn::Gone() const {
    if (lost_ || thread_.Stuck()) return true;
    return Ask([](IMidiIn& p) { return p.Gone(); }, true);
}

PortLoss ThreadedMidiIn::WhyGone() const {
    if (lost_ || thread_.Stuck()) return PortLoss::System;
    return Ask([](IMidiIn& p) { return p.WhyGone(); }, PortLoss::System);
}

void ThreadedMidiIn::Reconnect() {
    IMidiIn* port = &port_;
    const std::shared_ptr<std::atomic<bool>> open = open_;
    // IsOpen is false after this, so Open must follow.
    if (Run([port, open] {
            port->Reconnect();
            *open = false;
        }))
        lost_ = false;
}

} // namespace rw
