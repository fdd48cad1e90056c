#include "platform/MidiQtScheduler.h"

#include <QTimer>
#include <chrono>

namespace rw {
namespace {

class QtTimer : public ITimer {
  public:
    QtTimer(int intervalMs, std::function<void()> onTick, bool precise) : intervalMs_(intervalMs) {
        timer_.setTimerType(precise ? Qt::PreciseTimer : Qt::CoarseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
    }
    // QTimer::start restarts a running timer; a window timer does not.
    void Start() override {
        if (!timer_.isActive()) timer_.start(intervalMs_);
    }
    void Stop() override { timer_.stop(); }
    bool Running() const override { return timer_.isActive(); }
    // Kept for the next Start: QTimer::setInterval would restart a running timer.
    void SetInterval(int ms) override { intervalMs_ = ms; }

  private:
    QTimer timer_;
    int intervalMs_;
};

} // namespace

std::unique_ptr<ITimer> MidiQtScheduler::CreateTimer(int intervalMs, std::function<void()> onTick,
                                                     bool precise) {
    return std::make_unique<QtTimer>(intervalMs, std::move(onTick), precise);
}

int64_t MidiQtScheduler::NowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace rw
