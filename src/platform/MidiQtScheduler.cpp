#include "platform/MidiQtScheduler.h"
#include "platform/SteadyClock.h"
#include "platform/TimingThread.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rw {
namespace {

class QtTimer : public ITimer {
  public:
    QtTimer(int intervalMs, std::function<void()> onTick)
        : intervalUs_(int64_t{intervalMs} * 1000) {
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
    }
    // QTimer::start restarts a running timer; a window timer does not.
    void Start() override {
        if (!timer_.isActive()) timer_.start(static_cast<int>((intervalUs_ + 999) / 1000));
    }
    void Stop() override { timer_.stop(); }
    bool Running() const override { return timer_.isActive(); }
    // Kept for the next Start: QTimer::setInterval would restart a running timer.
    void SetIntervalUs(int64_t us) override { intervalUs_ = us; }

  private:
    QTimer timer_;
    int64_t intervalUs_;
};

// A timer counted to the microsecond that ticks a little ahead of each deadline. Qt's
// timers count whole milliseconds, so a waiter thread sleeps on the monotonic clock
// until PumpTickLeadUs before the deadline and posts the tick to the timer's own thread;
// a thread that is busy for a while still takes the tick before the deadline. The tick
// always runs on the thread that made the timer, and deadlines follow one another by
// the interval however early or late each tick ran.
class AheadTimer : public ITimer {
  public:
    AheadTimer(int intervalMs, std::function<void()> onTick)
        : intervalUs_(int64_t{intervalMs} * 1000), onTick_(std::move(onTick)),
          waiter_([this] { Wait(); }) {}
    ~AheadTimer() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        waiter_.join();
        // A tick already posted goes with context_, which Qt deletes with its events.
    }

    void Start() override {
        if (running_) return;
        running_ = true;
        Arm(SteadyUs() + intervalUs_);
    }
    void Stop() override {
        running_ = false;
        std::lock_guard lock(mutex_);
        armed_ = false;
        ++generation_;
    }
    bool Running() const override { return running_; }
    void SetIntervalUs(int64_t us) override { intervalUs_ = us; }

  private:
    void Arm(int64_t dueUs) {
        {
            std::lock_guard lock(mutex_);
            dueUs_ = dueUs;
            armed_ = true;
            ++generation_;
        }
        wake_.notify_one();
    }

    void Wait() {
        MakeTimingThread();
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            const int64_t postAt = dueUs_ - PumpTickLeadUs;
            if (SteadyUs() < postAt) {
                wake_.wait_until(
                    lock, std::chrono::steady_clock::time_point(std::chrono::microseconds(postAt)));
                continue; // stopped, re-armed or due: look again
            }
            armed_ = false;
            const uint64_t generation = generation_;
            QMetaObject::invokeMethod(
                &context_, [this, generation] { Fire(generation); }, Qt::QueuedConnection);
        }
    }

    void Fire(uint64_t generation) {
        int64_t due = 0;
        {
            std::lock_guard lock(mutex_);
            if (!running_ || generation != generation_) return; // stopped or re-armed since
            due = dueUs_;
        }
        // A window timer goes on ticking every interval until its handler stops it.
        Arm(due + intervalUs_);
        onTick_();
    }

    int64_t intervalUs_;
    std::function<void()> onTick_;
    bool running_ = false; // touched on the timer's thread only
    QObject context_;      // receives the posted ticks on the timer's thread

    std::mutex mutex_;
    std::condition_variable wake_;
    int64_t dueUs_ = 0;
    bool armed_ = false;
    bool quit_ = false;
    uint64_t generation_ = 0;
    std::thread waiter_;
};

} // namespace

std::unique_ptr<ITimer> MidiQtScheduler::CreateTimer(int intervalMs, std::function<void()> onTick,
                                                     bool ahead) {
    if (ahead) return std::make_unique<AheadTimer>(intervalMs, std::move(onTick));
    return std::make_unique<QtTimer>(intervalMs, std::move(onTick));
}

int64_t MidiQtScheduler::NowUs() const {
    return SteadyUs();
}

} // namespace rw
