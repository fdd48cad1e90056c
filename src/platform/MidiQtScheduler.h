#pragma once
// The transport's timers as Qt timers on the thread that creates them (the user-interface
// thread), with the rule of window timers: starting a running timer does not restart it.

#include "midi/Scheduler.h"

namespace rw {

class MidiQtScheduler : public IScheduler {
  public:
    std::unique_ptr<ITimer> CreateTimer(int intervalMs, std::function<void()> onTick,
                                        bool ahead) override;
    int64_t NowUs() const override;
};

} // namespace rw
