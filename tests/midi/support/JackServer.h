#pragma once
// A JACK server on the dummy driver for the duration of a test or benchmark, under a
// server name of its own (so parallel runs do not meet); this process's JACK clients
// connect to it. No sound hardware and no realtime rights are needed.

#include <string>
#include <sys/types.h>

namespace rw {

class JackServer {
  public:
    // Whether jackd can be found on the PATH.
    static bool Installed();

    // Starts jackd and waits until a client can connect to it.
    JackServer();
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool Running() const { return running_; }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    pid_t pid_ = -1;
    bool running_ = false;
};

} // namespace rw
