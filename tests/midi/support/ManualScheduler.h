#pragma once
// A clock that moves only when a test says so. Due timers fire in due-time order, ties
// in the order they were started, with the clock set to each one's due time.

#include <cstdint>
#include <vector>

#include "midi/Scheduler.h"

namespace rw {

class ManualScheduler : public IScheduler {
  public:
    std::unique_ptr<ITimer> CreateTimer(int intervalMs, std::function<void()> onTick,
                                        bool precise) override;
    int64_t NowUs() const override { return nowUs_; }
    int64_t NowMs() const { return nowUs_ / 1000; }

    void AdvanceToUs(int64_t us);
    void AdvanceToMs(int64_t ms) { AdvanceToUs(ms * 1000); }
    void AdvanceByMs(int64_t ms) { AdvanceToMs(NowMs() + ms); }

  private:
    class Timer;
    friend class Timer;
    int64_t nowUs_ = 0;
    uint64_t nextSeq_ = 0;
    std::vector<Timer*> timers_;
};

} // namespace rw
