#pragma once
// Timers and a clock for the transport, so that the same logic runs on window timers
// in the program and on a manual clock in tests.

#include <cstdint>
#include <functional>
#include <memory>

namespace rw {

// A repeating timer in the manner of a window timer: once started it ticks every
// interval until stopped.
class ITimer {
  public:
    virtual ~ITimer() = default;
    // Starts counting the interval from now; a running timer goes on undisturbed.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
    // Takes effect at the next Start; a running timer keeps its current interval.
    virtual void SetInterval(int ms) = 0;

    void Restart() {
        Stop();
        Start();
    }
};

class IScheduler {
  public:
    virtual ~IScheduler() = default;
    // precise: keep millisecond accuracy (the queue pump); otherwise coarse is fine.
    virtual std::unique_ptr<ITimer> CreateTimer(int intervalMs, std::function<void()> onTick,
                                                bool precise = false) = 0;
    // Monotonic time in microseconds.
    virtual int64_t NowUs() const = 0;
};

} // namespace rw
