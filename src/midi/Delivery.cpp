// What the output has passed on to the device: its own count, since it opened, against
// what it has taken since then. It passes messages on in the order it took them, so the
// first that many taken are with the unit; the queued ones among the rest are on their
// way.

#include "midi/MidiTransport.h"

namespace rw {

void MidiTransport::OutputOpened() {
    // What the port passed on as it closed still counts; what it had not is not coming.
    ConfirmDelivered();
    onItsWay_.clear();
    taken_ = 0;
    deliveredAtOpen_ = out_.Delivered();
}

void MidiTransport::ConfirmDelivered() {
    const uint64_t passedOn = out_.Delivered() - deliveredAtOpen_;
    while (!onItsWay_.empty() && onItsWay_.front().taken < passedOn) {
        deliveredTotal_ = onItsWay_.front().ordinal + 1;
        onItsWay_.pop_front();
    }
}

bool MidiTransport::Undelivered() {
    ConfirmDelivered();
    return taken_ > out_.Delivered() - deliveredAtOpen_;
}

uint64_t MidiTransport::DeliveredTotal() {
    ConfirmDelivered();
    return deliveredTotal_;
}

} // namespace rw
