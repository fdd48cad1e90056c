#pragma once
// Notices that the JACK server went away. A JACK client whose server stopped goes on
// listing the ports of before, and its sends pile up where nothing takes them; only the
// server's shutdown call tells. RtMidi does not pass that call on, so a client of the
// program's own, without ports, takes it.

#include <atomic>
#include <string>

struct _jack_client;

namespace rw {

class JackWatch {
  public:
    // Connects to the running server; never starts one.
    explicit JackWatch(const std::string& clientName);
    ~JackWatch();
    JackWatch(const JackWatch&) = delete;
    JackWatch& operator=(const JackWatch&) = delete;

    // No server ran when the watch was made, or it has stopped since.
    bool Stopped() const { return client_ == nullptr || stopped_; }

  private:
    static void OnShutdown(void* self);

    _jack_client* client_ = nullptr;
    std::atomic<bool> stopped_{false};
};

} // namespace rw
