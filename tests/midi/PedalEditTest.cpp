// Pedal edit on the manual clock: its gestures (CTL short and long presses, EXP values
// coalesced into one delivery per 25 ms), the input and the shared buffer it leaves to a
// receive, and GT Update holding the output open.

#include "PartFixtures.h"

#include "SimulatedUnit.h"

namespace rw {
namespace {

// Records each call with the time it came.
class TimedTarget : public IPedalTarget {
  public:
    explicit TimedTarget(const ManualScheduler& s) : s_(s) {}
    // One string per call, the clock's time in milliseconds first, so "625 forwards" is a forward
    // step that came at 625. Comparing the whole list checks order, timing and the absence of
    // extra calls at once.
    std::vector<std::string> calls;
    void EditForwards() override { Add("forwards"); }
    void EditBackwards() override { Add("backwards"); }
    void EditValue(uint8_t v) override { Add("value " + std::to_string(v)); }

  private:
    void Add(const std::string& what) { calls.push_back(std::to_string(s_.NowMs()) + " " + what); }
    const ManualScheduler& s_;
};

// One message and the absolute clock time it arrives at, not a gap after the event before. A list
// therefore has to be in ascending order of time.
struct Event {
    int64_t ms;
    MidiMessage message;
};

// Pedal edit of its own, on the given clock, ports and host.
struct PedalParts {
    PedalParts(IScheduler& s, IMidiIn& in, IMidiOut& out, IMidiHost& host, const MidiSettings& like)
        : parts(s, in, out, host, like), receive(s, host, parts.settings, parts.ports),
          pedal(s, host, parts.settings, parts.ports, receive, parts.patches) {}
    // Must stay declared first: members are built in declaration order, and the receive and the
    // pedal are constructed from the settings, ports and patches inside it.
    SendingParts parts;
    BulkReceive receive;
    PedalEdit pedal;
};

class PedalTest : public PedalEditTest {
  protected:
    // SetGTEditMode takes its flag by reference and sets it to false when the input will not open,
    // so the assertion on the flag stops a test that would otherwise see no gestures for the wrong
    // reason.
    void SetUp() override {
        host.target = &target;
        bool on = true;
        pedal.SetGTEditMode(on, Bytes(PatchDataSize, 0), 6);
        ASSERT_TRUE(on);
    }
    // Returns everything the target has recorded since the fixture was built, not only this call's
    // share. The clock ends at 10000, so a second Play in the same test needs events later than
    // that.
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

MidiMessage CC(uint8_t c, uint8_t v, int channel = 0) {
    return SimulatedUnit::ControlChange(c, v, channel);
}
// The controller numbers the fixture's settings start with. The tests that leave CTLCC and PDLCC
// alone depend on the match.
constexpr uint8_t CTL = 80, EXP = 7;

TEST_F(PedalTest, Gestures) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> calls;
    };
    // Values 0 to 19 at 100, 105 and so on up to 195. The value 5 arrives at 125, but the clock
    // reaches 125 and runs the tick before the message is delivered, so that tick still hands over
    // 4; likewise 10 misses the tick at 150.
    std::vector<Event> sweep;
    for (int i = 0; i < 20; ++i) sweep.push_back({100 + 5 * i, CC(EXP, static_cast<uint8_t>(i))});
    // The 25 ms run from the first event and later ones do not restart them: values at 100, 110
    // and 120 come out at 125. In a shared delivery the EXP value displaces the forward step. A
    // long press acts 1100 ms after it began, 100 to 1200, while still held, and its release at
    // 2100 adds nothing.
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
        // Each case gets its own clock, input, host and parts, so its times count from zero and no
        // press or pending value carries over from the case before. Only the output is shared.
        ManualScheduler s;
        LoopbackMidiIn i;
        // Gives the new input the same device list as the fixture's, since the copied settings
        // name a port chosen from it.
        i.devices = in.devices;
        RecordingHost h;
        TimedTarget t(s);
        h.target = &t;
        PedalParts m(s, i, out, h, settings);
        bool on = true;
        m.pedal.SetGTEditMode(on, Bytes(PatchDataSize, 0), 6);
        for (const Event& e : c.events) {
            s.AdvanceToMs(e.ms);
            i.Deliver(e.message);
            m.parts.ports.ProcessMidiInput();
        }
        // Runs far past the last expected call, so that a repeated backward step or a late
        // delivery would show up in the list.
        s.AdvanceToMs(10000);
        EXPECT_EQ(t.calls, c.calls);
    }
}

TEST_F(PedalTest, NothingWithoutATargetOrWithPedalEditOff) {
    host.target = nullptr;
    EXPECT_TRUE(Play({{100, CC(CTL, 0)}, {200, CC(EXP, 3)}}).empty());
    host.target = &target;
    bool off = false;
    pedal.SetGTEditMode(off, Bytes(PatchDataSize, 0), 6);
    in.Open(); // even with the input open, pedal edit off ignores the pedals
    EXPECT_TRUE(Play({{10100, CC(CTL, 0)}, {10200, CC(EXP, 3)}}).empty());
}

// The value is already waiting for its tick when the target goes, so the host's target has to be
// looked at when the delivery is made, not when the message arrives.
TEST_F(PedalTest, ATargetThatGoesAwayBeforeTheTickGetsNothing) {
    Deliver(CC(EXP, 3));
    host.target = nullptr;
    clock.AdvanceToMs(1000);
    EXPECT_TRUE(target.calls.empty());
}

// The settings change after SetUp has turned pedal edit on, so the numbers may not be fixed at
// that moment. With CTLCC at 64, the old controller 80 at 300 does nothing.
TEST_F(PedalTest, ControllerNumbersComeFromTheSettings) {
    settings.CTLCC = 64;
    settings.PDLCC = 11;
    EXPECT_EQ(Play({{100, CC(64, 0)}, {200, CC(11, 99)}, {300, CC(CTL, 0)}}),
              (std::vector<std::string>{"125 forwards", "225 value 99"}));
}

// A receive open on the chosen input when pedal edit comes.
class ReceiveUnderPedalEditTest : public PedalEditTest {
  protected:
    void SetUp() override { ASSERT_TRUE(receive.Open()); }
};

// The receive opened the input first and pedal edit joins it. Neither that nor the two calls
// further down may restart the dump: 100, 60 and 40 bytes have to add up to 200 in a single
// document.
TEST_F(ReceiveUnderPedalEditTest, SurvivesPedalEditAndReopeningTheInput) {
    Send(100);
    clock.AdvanceToMs(300);
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    pedal.SetGTEditMode(on, patch, 6);
    ASSERT_TRUE(on);
    Send(60);
    receive.MoveInput();         // the Connections dialog's OK on the same port
    ASSERT_TRUE(receive.Open()); // and File > Load while the receive runs
    Send(40);
    EXPECT_EQ(receive.BulkRxCount(), 200u);
    clock.AdvanceToMs(3000); // the watch still ends the dump; pedal edit keeps the input
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(host.documents[0], all_);
    EXPECT_TRUE(in.IsOpen());
    // Uses Deliver and not Send, so these 30 bytes stay out of all_. The input is still open for
    // pedal edit alone, which is why switching it off next closes it.
    Deliver(SysEx(30)); // after the dump was taken nothing more is kept
    bool off = false;
    pedal.SetGTEditMode(off, patch, 6);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_EQ(host.documents.size(), 1u);
}

// The reverse order of leaving: the input and the buffer stay with the receive when pedal edit
// goes, and the input closes once the receive has ended and no one needs it.
TEST_F(ReceiveUnderPedalEditTest, PedalEditOffDuringAReceiveLeavesItRunning) {
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    pedal.SetGTEditMode(on, patch, 6);
    Send(100);
    bool off = false;
    pedal.SetGTEditMode(off, patch, 6);
    EXPECT_TRUE(in.IsOpen());
    EXPECT_TRUE(host.ownedByMidi);
    clock.AdvanceToMs(3000);
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_FALSE(in.IsOpen());
}

TEST_F(PedalEditTest, InputThatWillNotOpenTouchesNothing) {
    in.refuseOpen = true;
    EXPECT_FALSE(receive.Open());
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_FALSE(receive.BulkReceiving());
    EXPECT_EQ(host.panel1, "");
    // The flag goes in as true and has to come back false, which is how the caller learns that
    // pedal edit did not start.
    bool on = true;
    pedal.SetGTEditMode(on, Bytes(PatchDataSize, 0), 6);
    EXPECT_FALSE(on);
    EXPECT_FALSE(pedal.GTEditMode());
    EXPECT_TRUE(out.sent.empty()); // no switch-off went out
}

TEST_F(PedalEditTest, PedalEditNeverTakesAnotherOwnersBuffer) {
    host.bufferBusyElsewhere = true; // a download holds it
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    pedal.SetGTEditMode(on, patch, 6);
    ASSERT_TRUE(on);
    Deliver(SysEx(100));
    EXPECT_FALSE(receive.BulkReceiving());
    EXPECT_FALSE(host.ownedByMidi);
    bool off = false;
    // Set by hand so that a release would be visible: if switching pedal edit off gave up the
    // buffer, this would turn false.
    host.ownedByMidi = true; // the release below must not be for MIDI's sake
    pedal.SetGTEditMode(off, patch, 6);
    EXPECT_TRUE(host.ownedByMidi);
    EXPECT_TRUE(host.documents.empty());
}

TEST_F(PedalEditTest, PedalEditAloneHoldsNoBuffer) {
    bool on = true;
    const Bytes patch(PatchDataSize, 0);
    pedal.SetGTEditMode(on, patch, 3);
    EXPECT_FALSE(host.ownedByMidi); // the buffer follows a receive, and none runs
    Deliver(SysEx(100));
    // Long enough for a receive to have ended and handed over its document, as the same wait does
    // in the receive tests above.
    clock.AdvanceToMs(3000);
    EXPECT_TRUE(host.documents.empty());
    bool off = false;
    pedal.SetGTEditMode(off, patch, 3);
    EXPECT_FALSE(host.ownedByMidi);
    EXPECT_FALSE(in.IsOpen());
}

const Bytes kZeros4{0, 0, 0, 0};

TEST_F(PedalEditTest, GTUpdateModeHoldsTheOutputOpen) {
    queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(40); // sent, and the idle tick at 30 started the close
    // Update mode comes on while the close begun at 30 is still pending and has to call it off.
    // The output is then still open at 5000, though the queue has long been empty.
    bool on = true;
    pedal.SetGTUpdateMode(on, 6);
    EXPECT_TRUE(on);
    EXPECT_TRUE(pedal.GTUpdateMode());
    queue.QueueDT1(0x0B000000, kZeros4, 0, 3, 6);
    clock.AdvanceToMs(5000);
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(out.sent.size(), 2u);
    bool off = false;
    pedal.SetGTUpdateMode(off, 6);
    // The close comes 750 ms after update mode goes off at 5000; the checks at 5749 and 5750 pin
    // it to the millisecond.
    clock.AdvanceToMs(5749);
    EXPECT_TRUE(out.IsOpen());
    clock.AdvanceToMs(5750);
    EXPECT_FALSE(out.IsOpen());
}

TEST_F(PedalEditTest, GTUpdateModeIsFalseWhenTheOutputWillNotOpen) {
    // Update mode needs the output open from the start, so a refusal is reported through the flag,
    // as with pedal edit and the input.
    out.refuseOpen = true;
    bool on = true;
    pedal.SetGTUpdateMode(on, 6);
    EXPECT_FALSE(on);
    EXPECT_FALSE(pedal.GTUpdateMode());
}

} // namespace
} // namespace rw
