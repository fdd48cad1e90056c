#pragma once
// Notices that the JACK server went away. A JACK client whose server stopped goes on
// listing the ports of before, and its sends pile up where nothing takes them; only the
// server's shutdown call tells. RtMidi does not pass that call on, so a client of the
// program's own, without ports, takes it.
//
// And the JACK clients of this process that can outlive their server. libjack keeps one
// set of globals for all the clients of a process: a client whose server stopped, closed
// once a new one is open, takes the new one down. So before a client is made, every other
// client whose server stopped is dropped.

#include <atomic>
#include <functional>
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
    void CloseClient();

    std::atomic<_jack_client*> client_{nullptr};
    std::atomic<bool> stopped_{false};
};

// owner's dropIfStopped drops its client when that client's server has stopped. Owners
// are added and removed while no client is being made; the drops run on the thread that
// makes the new client, the one thread of the MIDI ports.
void AddJackClientOwner(const void* owner, std::function<void()> dropIfStopped);
void RemoveJackClientOwner(const void* owner);
// Before a client of maker's is made.
void DropStoppedJackClients(const void* maker);

} // namespace rw
