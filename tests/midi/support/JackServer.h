#pragma once
// A JACK server on the dummy driver for the duration of a test or benchmark; this
// process's JACK clients connect to it. No sound hardware and no realtime rights are
// needed.
//
// The machine-wide JACK registry has only a few server slots, and a server that dies
// without stopping keeps its slot. So the servers take their names from a small fixed
// pool: a name whose last server died is taken again, and taking it frees the dead
// server's slot. A lock file per name keeps two runs of ours apart; a name that a live
// server still answers to (another program's, or one left running) is skipped, never
// taken over. The server ends with the thread that started it, however that ends, so a
// killed run leaves no server behind, and its slot goes to the next run of that name.

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace rw {

class JackServer {
  public:
    // Whether jackd can be found on the PATH.
    static bool Installed();
    // The servers' cycle: frames a cycle at the sample rate, and so how long a cycle is.
    static constexpr int SampleRate = 48000;
    static constexpr int CycleFrames = 256;
    static constexpr int64_t CycleUs = int64_t{CycleFrames} * 1000000 / SampleRate;
    // The names servers are started under, in the order they are tried.
    static constexpr int PoolSize = 6;
    static std::string PoolName(int i);

    // Starts jackd under the first free name of the pool and waits until a client can
    // connect to it; with portMax, its table holds that many ports at most (its own
    // included). Made and destroyed on one thread, which outlives the server's use.
    explicit JackServer(int portMax = 0);
    // Stops the server and waits for it to end; call it while this process's clients
    // can still answer the server (it closes them), that is, not from a crash.
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool Running() const { return running_; }
    const std::string& Name() const { return name_; }
    // Sends the server a signal by its process id: SIGSTOP and SIGCONT stop it and let it
    // go on, as a server that hangs does; after SIGKILL only the destructor is left.
    void Signal(int signal) const;

  private:
    bool StartAs(const std::string& name, int portMax);

    std::string name_;
    int lock_ = -1; // held while the server runs under name_
    pid_t pid_ = -1;
    bool running_ = false;
};

} // namespace rw
