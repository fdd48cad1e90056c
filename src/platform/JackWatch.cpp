#include "platform/JackWatch.h"

#include <jack/jack.h>

namespace rw {

JackWatch::JackWatch(const std::string& clientName) {
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, nullptr);
    // Not activated: the shutdown call comes without taking part in the process cycle.
    if (client_) jack_on_shutdown(client_, &JackWatch::OnShutdown, this);
}

JackWatch::~JackWatch() {
    if (client_) jack_client_close(client_);
}

// On JACK's thread.
void JackWatch::OnShutdown(void* self) {
    static_cast<JackWatch*>(self)->stopped_ = true;
}

} // namespace rw
