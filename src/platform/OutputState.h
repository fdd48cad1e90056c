#pragma once
// The state of a timed output port, as its sender thread and its callers see it: one
// state, changed only by the transitions below, each at the time it is given.
//
//   Closed  --Opened(true)-->  Open  --Refused-->  HeldUp  --Sent-->  Open
//   HeldUp  --Refused, StallUs after the first refusal-->  Stalled
//   any     --CallTimedOut-->  Stuck  --ThreadBack-->  Gone
//   Open, HeldUp  --Lost-->  Gone
//   Stalled, Gone  --ReconnectStarted-->  Connecting  --Reconnected-->  Closed
//   Open, HeldUp  --Closed-->  Closed
// Stalled, Stuck, Gone and Connecting count as gone: the port takes nothing until it has
// connected afresh. Whether the caller last opened or closed it is held beside the state.

#include <cstdint>

namespace rw {

class OutputState {
  public:
    enum class State { Closed, Open, HeldUp, Stalled, Stuck, Gone, Connecting };

    explicit OutputState(int64_t stallUs) : stallUs_(stallUs) {}

    State Now() const { return state_; }
    // As the caller last left it: opened, and not closed since.
    bool OpenToCaller() const { return open_; }
    bool CountsAsGone() const;
    // A message handed over now is held and sent.
    bool Takes() const { return open_ && state_ == State::Open; }

    // An open call returned with the port open or not. One that returns after its caller
    // gave up on it leaves the port gone, and closed to the caller.
    void Opened(bool open);
    // The caller closed the port; a port that counts as gone stays so.
    void Closed();
    // The port refused the front message at nowUs; true when that makes it stalled.
    bool Refused(int64_t nowUs);
    void Sent();
    // The port refused a send and its device or MIDI system is gone: it takes no more, so
    // that the caller hears of it at its next send, not only what it sent being dropped.
    void Lost();
    // A call on the port did not finish within its wait; the thread is held up in it.
    void CallTimedOut();
    // The thread has come back from what held it up.
    void ThreadBack();
    void ReconnectStarted();
    void Reconnected();

  private:
    int64_t stallUs_;
    State state_ = State::Closed;
    bool open_ = false;
    int64_t refusedSinceUs_ = 0; // in HeldUp: when the first refusal came
};

} // namespace rw
