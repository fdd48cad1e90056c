/*
 * Turns each event on a timed output port into a state change, keeping the caller's open flag
 * beside it. Nothing here locks, so calls from several threads must be serialised outside.
 */
#include "platform/OutputState.h"

namespace rw {

bool OutputState::CountsAsGone() const {
    return state_ == State::Stalled || state_ == State::Stuck || state_ == State::Gone ||
           state_ == State::Connecting;
}

void OutputState::Opened(bool open) {
    if (CountsAsGone()) {
        open_ = false;
        return;
    }
    open_ = open;
    state_ = open ? State::Open : State::Closed;
}

void OutputState::Closed() {
    open_ = false;
    if (!CountsAsGone()) state_ = State::Closed;
}

bool OutputState::Refused(int64_t nowUs) {
    // Only the first refusal sets the clock. With stallUs_ 500, refusals at 100, 400 and 600
    // return false, false, true; later ones return false, as the state is then Stalled.
    if (state_ == State::Open) {
        state_ = State::HeldUp;
        refusedSinceUs_ = nowUs;
    }
    if (state_ != State::HeldUp || nowUs - refusedSinceUs_ < stallUs_) return false;
    state_ = State::Stalled;
    return true;
}

void OutputState::Sent() {
    // The next refusal then starts a new stall period.
    if (state_ == State::HeldUp) state_ = State::Open;
}

void OutputState::Lost() {
    if (state_ == State::Open || state_ == State::HeldUp) state_ = State::Gone;
}

void OutputState::CallTimedOut() {
    state_ = State::Stuck;
}

void OutputState::ThreadBack() {
    if (state_ == State::Stuck) state_ = State::Gone;
}

void OutputState::ReconnectStarted() {
    if (state_ != State::Stuck) state_ = State::Connecting;
}

void OutputState::Reconnected() {
    state_ = State::Closed;
    open_ = false;
}

} // namespace rw
