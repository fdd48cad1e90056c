// Each transition of a timed output's state, on a clock the test sets.

#include "platform/OutputState.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace rw;
using State = OutputState::State;

namespace {

// Stall time for every OutputState here, on the same scale as the times passed to Refused. No real
// clock is read, so a step can land exactly on the limit or one short of it.
constexpr int64_t StallUs = 2'000'000;

// One event and what must hold right after it. The state and the caller's view are given apart
// because they differ: a port can be Stalled while the caller still has it open, or after the
// caller closed it.
struct Step {
    const char* what;
    std::function<void(OutputState&)> act;
    State after;
    bool openToCaller;
};

// Runs all steps on one fresh object, so each row starts from what the row before left and rows
// can't be reordered on their own. The checks don't stop the walk: one wrong transition can make
// later rows fail too.
void Walk(const std::vector<Step>& steps) {
    OutputState s(StallUs);
    for (const Step& step : steps) {
        step.act(s);
        EXPECT_EQ(int(s.Now()), int(step.after)) << step.what;
        EXPECT_EQ(s.OpenToCaller(), step.openToCaller) << step.what;
        // Not a column of the table, as it follows from the other two: HeldUp with the caller's
        // side open must still take nothing.
        EXPECT_EQ(s.Takes(), step.after == State::Open && step.openToCaller) << step.what;
    }
}

// Open and Refused are called with a value and return the step, which keeps its own copy of it;
// the names below are steps themselves and go into a table without a call.
const auto Open = [](bool ok) { return [ok](OutputState& s) { s.Opened(ok); }; };
const auto Refused = [](int64_t at) { return [at](OutputState& s) { s.Refused(at); }; };
const auto Sent = [](OutputState& s) { s.Sent(); };
const auto Close = [](OutputState& s) { s.Closed(); };
const auto TimedOut = [](OutputState& s) { s.CallTimedOut(); };
const auto Back = [](OutputState& s) { s.ThreadBack(); };
const auto Reconnect = [](OutputState& s) { s.ReconnectStarted(); };
const auto Reconnected = [](OutputState& s) { s.Reconnected(); };
const auto Lost = [](OutputState& s) { s.Lost(); };

} // namespace

TEST(OutputStateTest, OpensIsHeldUpAndTakesAgainOnceASendGoes) {
    // The second refusal comes 1,999,999 after the first, one short of the stall. The one at
    // 5,000,000 is far more than StallUs after 1000, yet only holds the port up, as the send
    // between them ended the earlier count.
    Walk({{"an open that fails", Open(false), State::Closed, false},
          {"an open", Open(true), State::Open, true},
          {"a refusal", Refused(1000), State::HeldUp, true},
          {"refused again short of the stall", Refused(1000 + StallUs - 1), State::HeldUp, true},
          {"a send goes", Sent, State::Open, true},
          {"a refusal counts afresh", Refused(5'000'000), State::HeldUp, true},
          {"closed while held up", Close, State::Closed, false}});
}

TEST(OutputStateTest, RefusedForTheStallTimeItIsStalledUntilItHasConnectedAfresh) {
    // Done by hand first, as Walk drops what Refused returns and doesn't look at CountsAsGone.
    // From 10 to 10 + StallUs is exactly the stall time, and that is already enough.
    OutputState s(StallUs);
    s.Opened(true);
    EXPECT_FALSE(s.Refused(10));
    EXPECT_TRUE(s.Refused(10 + StallUs));
    EXPECT_EQ(int(s.Now()), int(State::Stalled));
    EXPECT_TRUE(s.CountsAsGone());
    // The first refusal is at time 0, so 0 has to count as a real time and can't stand for "not
    // refused yet". Connecting afresh ends in Closed, so the caller has to open once more.
    Walk({{"an open", Open(true), State::Open, true},
          {"refused", Refused(0), State::HeldUp, true},
          {"stalled", Refused(StallUs), State::Stalled, true},
          {"a send that went meanwhile changes nothing", Sent, State::Stalled, true},
          {"closed, still stalled", Close, State::Stalled, false},
          {"an open before connecting afresh", Open(true), State::Stalled, false},
          {"connecting afresh", Reconnect, State::Connecting, false},
          {"connected", Reconnected, State::Closed, false},
          {"open again", Open(true), State::Open, true}});
}

TEST(OutputStateTest, ACallPastItsWaitLeavesThePortGoneUntilItHasConnectedAfresh) {
    // Stuck is left in two ways. First the thread comes back with no reconnect done, which gives
    // Gone; later the late reconnect itself gives Closed, and the thread coming back then changes
    // nothing.
    Walk({{"an open", Open(true), State::Open, true},
          {"a call past its wait", TimedOut, State::Stuck, true},
          {"reconnecting while stuck does not begin", Reconnect, State::Stuck, true},
          {"the open it was in returns", Open(true), State::Stuck, false},
          {"the thread is back", Back, State::Gone, false},
          {"back again changes nothing", Back, State::Gone, false},
          {"closed", Close, State::Gone, false},
          {"connecting afresh", Reconnect, State::Connecting, false},
          {"a call past its wait while connecting", TimedOut, State::Stuck, false},
          {"the reconnect returns late", Reconnected, State::Closed, false},
          {"the thread is back", Back, State::Closed, false},
          {"open", Open(true), State::Open, true}});
}

// A device that went and came straight back: the port's sends were dropped, and it takes
// nothing until it has connected afresh, so that the caller hears of the loss.
TEST(OutputStateTest, APortWhoseDeviceWentTakesNoMoreUntilItHasConnectedAfresh) {
    Walk({{"an open", Open(true), State::Open, true},
          {"lost while open", Lost, State::Gone, true},
          {"an open before connecting afresh", Open(true), State::Gone, false},
          {"connecting afresh", Reconnect, State::Connecting, false},
          {"connected", Reconnected, State::Closed, false},
          {"open again", Open(true), State::Open, true},
          {"a refusal", Refused(0), State::HeldUp, true},
          {"lost while held up", Lost, State::Gone, true},
          {"closed", Close, State::Gone, false}});
    // A walk of its own, since only a fresh object is Closed without a loss behind it.
    Walk({{"lost while closed changes nothing", Lost, State::Closed, false}});
}
