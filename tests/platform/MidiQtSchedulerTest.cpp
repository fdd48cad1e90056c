// The Qt timers behave as window timers: a start while running changes nothing; the
// pump's one keeps its deadlines to the microsecond and ticks a little ahead of each.

#include "platform/MidiQtScheduler.h"
#include "QtApp.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(MidiQtScheduler, StartingARunningTimerDoesNotRestartIt) {
    TestApp();
    MidiQtScheduler s;
    std::vector<int64_t> ticks;
    std::unique_ptr<ITimer> t;
    t = s.CreateTimer(
        100, [&] { ticks.push_back(s.NowUs()); }, true);
    const int64_t start = s.NowUs();
    t->Start();
    RunUntil([&] { return s.NowUs() - start >= 50000; }, 1000);
    t->Start();         // no restart
    t->SetInterval(10); // nor does a new interval restart it
    ASSERT_TRUE(RunUntil([&] { return !ticks.empty(); }, 1000));
    t->Stop();
    EXPECT_LT(ticks[0] - start, 140000);
    EXPECT_GE(ticks[0] - start, 100000 - PumpTickLeadUs);
    EXPECT_FALSE(t->Running());
}

TEST(MidiQtScheduler, RestartAndANewIntervalTakeEffectAtTheNextStart) {
    TestApp();
    MidiQtScheduler s;
    int n = 0;
    auto t = s.CreateTimer(
        500, [&] { ++n; }, false);
    t->Start();
    t->SetInterval(20);
    t->Restart();
    const int64_t start = s.NowUs();
    ASSERT_TRUE(RunUntil([&] { return n >= 3; }, 1000)); // it repeats until stopped
    t->Stop();
    EXPECT_LT(s.NowUs() - start, 400000);
}

TEST(MidiQtScheduler, AnAheadTimerKeepsItsDeadlinesAndAStopWithdrawsItsTick) {
    TestApp();
    MidiQtScheduler s;
    std::vector<int64_t> ticks;
    std::unique_ptr<ITimer> t;
    t = s.CreateTimer(
        1, [&] { ticks.push_back(s.NowUs()); }, true);
    // Deadlines an interval apart, below a millisecond or between whole ones, each tick
    // at most the lead ahead of its own.
    for (const int64_t us : {400, 2500, 6000}) {
        ticks.clear();
        t->SetIntervalUs(us);
        const int64_t start = s.NowUs();
        t->Start();
        ASSERT_TRUE(RunUntil([&] { return ticks.size() >= 3; }, 2000)) << us;
        t->Stop();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_GE(ticks[i] - start, int64_t(i + 1) * us - PumpTickLeadUs) << us;
    }
    // A tick already on its way when the timer stops is not delivered: a later one of
    // another ahead timer comes after it would have.
    ticks.clear();
    bool later = false;
    const auto marker = s.CreateTimer(
        1, [&] { later = true; }, true);
    marker->SetIntervalUs(0);
    t->SetIntervalUs(0);
    t->Start();
    t->Stop();
    marker->Start();
    ASSERT_TRUE(RunUntil([&] { return later; }, 1000));
    marker->Stop();
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(t->Running());
}

} // namespace
} // namespace rw
