// Pedal edit gestures on the manual clock: CTL short and long presses, EXP values
// coalesced into one delivery per 25 ms.

#include "TransportFixture.h"

#include "SimulatedUnit.h"

namespace rw {
namespace {

// Records each call with the time it came.
class TimedTarget : public IPedalTarget {
  public:
    explicit TimedTarget(const ManualScheduler& s) : s_(s) {}
    std::vector<std::string> calls;
    void EditForwards() override { Add("forwards"); }
    void EditBackwards() override { Add("backwards"); }
    void EditValue(uint8_t v) override { Add("value " + std::to_string(v)); }

  private:
    // Puts the clock's time in front of the call, as in "125 value 30", so comparing the strings
    // checks time, kind and order at once.
    void Add(const std::string& what) { calls.push_back(std::to_string(s_.NowMs()) + " " + what); }
    const ManualScheduler& s_;
};

struct Event {
    int64_t ms;
    MidiMessage message;
};

class PedalTest : public TransportTest {
  protected:
    // SetGTEditMode takes the flag by reference and clears it when pedal edit could not start, so
    // the assertion ends the test before it can pass or fail for the wrong reason.
    void SetUp() override {
        host.target = &target;
        bool on = true;
        midi.SetGTEditMode(on, Bytes(PatchDataSize, 0), 6);
        ASSERT_TRUE(on);
    }
    // Times are absolute and the clock is left at 10000, so a second Play in one test needs later
    // times. The result holds the calls of earlier plays too, as the target is never emptied.
    std::vector<std::string> Play(const std::vector<Event>& events) {
        for (const Event& e : events) {
            clock.AdvanceToMs(e.ms);
            Deliver(e.message);
        }
        clock.AdvanceToMs(10000);
        return target.calls;
    }
    TimedTarget target{clock};
};

// The channel counts from 0, so 1 is the second channel.
MidiMessage CC(uint8_t c, uint8_t v, int channel = 0) {
    return SimulatedUnit::ControlChange(c, v, channel);
}
constexpr uint8_t CTL = 80, EXP = 7;

TEST_F(PedalTest, Gestures) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> calls;
    };
    std::vector<Event> sweep;
    // Value i comes at 100 + 5 * i ms. The tick at 125 runs while the clock advances, before value
    // 5 is delivered, so it still finds value 4; value 5 then starts the wait that ends at 150
    // with value 9.
    for (int i = 0; i < 20; ++i) sweep.push_back({100 + 5 * i, CC(EXP, static_cast<uint8_t>(i))});
    // A delivery falls 25 ms after the first event waiting for it, and later events don't postpone
    // it: values at 100, 110 and 120 arrive at 125. In the shared case the EXP value replaces the
    // waiting step.
    const std::vector<Case> cases{
        {"short CTL press steps forwards 25 ms after the release",
         {{100, CC(CTL, 127)}, {600, CC(CTL, 0)}},
         {"625 forwards"}},
        {"a CTL press held 2 s steps backwards once at 1.1 s",
         {{100, CC(CTL, 127)}, {2100, CC(CTL, 0)}},
         {"1200 backwards"}},
        {"a CTL release with no press before it steps forwards",
         {{100, CC(CTL, 0)}},
         {"125 forwards"}},
        {"EXP values within 20 ms give one delivery of the last",
         {{100, CC(EXP, 10)}, {110, CC(EXP, 20)}, {120, CC(EXP, 30)}},
         {"125 value 30"}},
        {"an EXP sweep delivers the latest value every 25 ms",
         sweep,
         {"125 value 4", "150 value 9", "175 value 14", "200 value 19"}},
        {"a forward step and an EXP value share one delivery",
         {{100, CC(CTL, 0)}, {110, CC(EXP, 50)}},
         {"125 value 50"}},
        {"the CTL controller on the second channel is ignored",
         {{100, CC(CTL, 127, 1)}, {200, CC(CTL, 0, 1)}},
         {}},
        {"other controllers are ignored", {{100, CC(81, 0)}, {200, CC(8, 5)}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A clock and transport for each case start at 0 with no gesture left over from the case
        // before.
        ManualScheduler s;
        LoopbackMidiIn i;
        i.devices = in.devices;
        RecordingHost h;
        TimedTarget t(s);
        h.target = &t;
        MidiTransport m(s, i, out, h);
        m.Settings() = midi.Settings();
        bool on = true;
        m.SetGTEditMode(on, Bytes(PatchDataSize, 0), 6);
        for (const Event& e : c.events) {
            s.AdvanceToMs(e.ms);
            i.Deliver(e.message);
            m.ProcessMidiInput();
        }
        // Runs far past the last event, so a surplus delivery would show up.
        s.AdvanceToMs(10000);
        EXPECT_EQ(t.calls, c.calls);
    }
}

TEST_F(PedalTest, NothingWithoutATargetOrWithPedalEditOff) {
    host.target = nullptr;
    EXPECT_TRUE(Play({{100, CC(CTL, 0)}, {200, CC(EXP, 3)}}).empty());
    host.target = &target;
    bool off = false;
    midi.SetGTEditMode(off, Bytes(PatchDataSize, 0), 6);
    in.Open(); // even with the input open, pedal edit off ignores the pedals
    EXPECT_TRUE(Play({{10100, CC(CTL, 0)}, {10200, CC(EXP, 3)}}).empty());
}

// The value waits for its tick when the target is cleared, so the target has to be looked up at
// delivery.
TEST_F(PedalTest, ATargetThatGoesAwayBeforeTheTickGetsNothing) {
    Deliver(CC(EXP, 3));
    host.target = nullptr;
    clock.AdvanceToMs(1000);
    EXPECT_TRUE(target.calls.empty());
}

// The numbers change after SetUp turned pedal edit on, so they must be read as messages come; 80
// then does nothing.
TEST_F(PedalTest, ControllerNumbersComeFromTheSettings) {
    midi.Settings().CTLCC = 64;
    midi.Settings().PDLCC = 11;
    EXPECT_EQ(Play({{100, CC(64, 0)}, {200, CC(11, 99)}, {300, CC(CTL, 0)}}),
              (std::vector<std::string>{"125 forwards", "225 value 99"}));
}

} // namespace
} // namespace rw
