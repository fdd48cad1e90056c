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

// How far ahead of its deadline the queue pump's timer may tick: room for a user-interface
// thread that is busy (painting, other events) to take the tick in time. The pump hands
// its message to the port with the deadline, and the port holds it until then.
constexpr int64_t PumpTickLeadUs = 50000;

class IScheduler {
  public:
    virtual ~IScheduler() = default;
    // ahead: the queue pump's timer, counted to the microsecond from each deadline and
    // ticking up to PumpTickLeadUs before it; otherwise millisecond window-timer
    // accuracy, or coarser, is fine.
    virtual std::unique_ptr<ITimer> CreateTimer(int intervalMs, std::function<void()> onTick,
                                                bool ahead = false) = 0;
    // Monotonic time in microseconds.
    virtual int64_t NowUs() const = 0;
};

} // namespace rw
