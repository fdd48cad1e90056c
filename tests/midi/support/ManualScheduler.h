#pragma once
// A clock that moves only when a test says so. Due timers fire in due-time order, ties
// in the order they were started, with the clock set to each one's due time (or left
// where it is, when the window was busy past it). The pump's
// timer (ahead) fires on its deadline too, unless a test sets how far ahead it ticks.

#include <cstdint>
#include <vector>

#include "midi/Scheduler.h"

namespace rw {

class ManualScheduler : public IScheduler {
  public:
    std::unique_ptr<ITimer> CreateTimer(int intervalMs, std::function<void()> onTick,
                                        bool ahead) override;
    int64_t NowUs() const override { return nowUs_; }
    int64_t NowMs() const { return nowUs_ / 1000; }

    void AdvanceToUs(int64_t us);
    void AdvanceToMs(int64_t ms) { AdvanceToUs(ms * 1000); }
    void AdvanceByMs(int64_t ms) { AdvanceToMs(NowMs() + ms); }
    // From now on the ahead timers tick this long before each deadline, as a real one may.
    void TickAheadUs(int64_t us) { aheadUs_ = us; }
    // The window is busy for this long: the clock moves on and no timer ticks; those that
    // fell due meanwhile tick late, once the clock is next advanced.
    void BusyForUs(int64_t us) { nowUs_ += us; }

  private:
    class Timer;
    friend class Timer;
    int64_t nowUs_ = 0;
    int64_t aheadUs_ = 0;
    uint64_t nextSeq_ = 0;
    std::vector<Timer*> timers_;
};

} // namespace rw
