// What the output has passed on to the device: its own count, since it opened, against
// what it has taken since then. It passes messages on in the order it took them, so the
// first that many taken are with the unit; the queued ones among the rest are on their
// way. And what the output's going or closing leaves of them.

#include "midi/SysExQueue.h"

#include <algorithm>

namespace rw {
namespace {

constexpr auto ForEditBuffer = [](const auto& m) { return m.editPatch != 0; };

} // namespace

void SysExQueue::OutputOpened() {
    // What the port passed on as it closed still counts; what it had not is not coming.
    ConfirmDelivered();
    onItsWay_.clear();
    taken_ = 0;
    deliveredAtOpen_ = out_.Delivered();
}

void SysExQueue::ConfirmDelivered() {
    const uint64_t passedOn = out_.Delivered() - deliveredAtOpen_;
    while (!onItsWay_.empty() && onItsWay_.front().taken < passedOn) {
        deliveredTotal_ = onItsWay_.front().ordinal + 1;
        onItsWay_.pop_front();
    }
}

bool SysExQueue::Undelivered() {
    ConfirmDelivered();
    return taken_ > out_.Delivered() - deliveredAtOpen_;
}

uint64_t SysExQueue::DeliveredTotal() {
    ConfirmDelivered();
    return deliveredTotal_;
}

bool SysExQueue::EditPatchOnItsWay() const {
    return std::any_of(onItsWay_.begin(), onItsWay_.end(), ForEditBuffer);
}

bool SysExQueue::OutputLost(PortLoss why) {
    // A patch or a set cut off, waiting or taken by the port and not passed on.
    const bool cut = Undelivered() || !queue_.empty();
    // The unit may not have had the last patch for its edit buffer whole: what the port
    // held is dropped with it, and a unit switched off forgets it; one whose connection
    // was cut keeps what reached it.
    if ((why != PortLoss::Connection && sendingEditPatch_ != 0) ||
        std::any_of(queue_.begin(), queue_.end(), ForEditBuffer) || EditPatchOnItsWay())
        SetEditBufferBehind(true);
    // What waits was meant for a unit that is no longer there: once it is back it gets
    // what is asked for then, not the rest of a patch or a set cut off half way.
    queue_.clear();
    queuedUs_ = 0;
    sentTotal_ = queuedTotal_;
    pumpTimer_->Stop();
    return cut;
}

bool SysExQueue::OutputClosedIdle() {
    // The port closes once it has passed on what it held, unless its MIDI system takes
    // nothing: then what it held is dropped, and a send that waited on it did not finish.
    if (!Undelivered()) return false;
    if (EditPatchOnItsWay()) SetEditBufferBehind(true);
    return true;
}

} // namespace rw
