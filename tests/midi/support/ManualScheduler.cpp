/*
 * Runs timers on simulated time: each timer enters itself in the scheduler's list, and advancing
 * the clock picks the earliest due one, re-arms it and calls its handler until none is due by the
 * target. Timers hold a reference to the scheduler and must not outlive it.
 */
#include "ManualScheduler.h"

#include <algorithm>

namespace rw {

class ManualScheduler::Timer : public ITimer {
  public:
    Timer(ManualScheduler& s, int intervalMs, std::function<void()> onTick, bool ahead)
        : s_(s), intervalUs_(int64_t{intervalMs} * 1000), onTick_(std::move(onTick)),
          ahead_(ahead) {
        s_.timers_.push_back(this);
    }
    ~Timer() override { std::erase(s_.timers_, this); }

    void Start() override {
        // Starting a running timer keeps its deadline; after a stop, a whole interval is counted
        // from now.
        if (running_) return;
        running_ = true;
        Arm(s_.nowUs_, s_.nowUs_);
    }
    void Stop() override { running_ = false; }
    bool Running() const override { return running_; }
    void SetIntervalUs(int64_t us) override { intervalUs_ = us; }

    // Due an interval after fromUs; an ahead timer ticks before that, but not before now.
    void Arm(int64_t fromUs, int64_t nowUs) {
        deadlineUs_ = fromUs + intervalUs_;
        // With a 15000 us interval and a 2000 us lead, ticks come at 13000 and 28000: the next
        // deadline follows from the last one, so leads do not add up.
        dueUs_ = ahead_ ? std::max(nowUs, deadlineUs_ - s_.aheadUs_) : deadlineUs_;
        seq_ = s_.nextSeq_++;
    }

    ManualScheduler& s_;
    int64_t intervalUs_;
    std::function<void()> onTick_;
    bool ahead_;
    bool running_ = false;
    int64_t deadlineUs_ = 0;
    int64_t dueUs_ = 0; // when it ticks
    uint64_t seq_ = 0;
};

std::unique_ptr<ITimer> ManualScheduler::CreateTimer(int intervalMs, std::function<void()> onTick,
                                                     bool ahead) {
    return std::make_unique<Timer>(*this, intervalMs, std::move(onTick), ahead);
}

void ManualScheduler::AdvanceToUs(int64_t targetUs) {
    for (;;) {
        Timer* next = nullptr;
        // The list is searched afresh for every tick, because a handler may start, stop, create or
        // destroy timers.
        for (Timer* t : timers_) {
            if (!t->running_ || t->dueUs_ > targetUs) continue;
            if (!next || t->dueUs_ < next->dueUs_ ||
                (t->dueUs_ == next->dueUs_ && t->seq_ < next->seq_))
                next = t;
        }
        if (!next) break;
        // An overdue tick never turns the clock back.
        nowUs_ = std::max(nowUs_, next->dueUs_);
        // A window timer goes on ticking until its handler stops it, an interval after
        // each deadline.
        next->Arm(next->deadlineUs_, nowUs_);
        // Called after re-arming, so a Stop or restart in the handler holds, while a new interval
        // counts only from the following arming.
        next->onTick_();
    }
    nowUs_ = std::max(nowUs_, targetUs);
}

} // namespace rw
