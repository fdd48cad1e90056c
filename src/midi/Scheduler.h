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
    virtual void SetIntervalUs(int64_t us) = 0;
    void SetInterval(int ms) { SetIntervalUs(int64_t{ms} * 1000); }

    void Restart() {
        Stop();
        Start();
    }
};

class IScheduler {
  public:
    virtual ~IScheduler() = default;
    // precise: keep to the microsecond as closely as the machine allows (the queue
    // pump); otherwise millisecond window-timer accuracy, or coarser, is fine.
    virtual std::unique_ptr<ITimer> CreateTimer(int intervalMs, std::function<void()> onTick,
                                                bool precise = false) = 0;
    // Monotonic time in microseconds.
    virtual int64_t NowUs() const = 0;
};

} // namespace rw
