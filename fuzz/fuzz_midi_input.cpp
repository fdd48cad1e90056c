// The MIDI input path on arbitrary messages and timing, with pedal edit on and a bulk
// receive open: no read outside a message, no crash, and whatever ends the receive gives
// exactly the bytes of the System Exclusive messages taken, less the real-time bytes
// among them.
#include "midi/MidiTransport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <vector>

namespace {

using namespace rw;

// A clock moved by the input; due timers fire in due order.
class Clock : public IScheduler {
  public:
    // The clock keeps a plain pointer to each timer it hands out and never drops one, while the
    // caller owns the object, so a timer has to live until the last Advance.
    struct Timer : ITimer {
        Clock& c;
        int64_t intervalUs;
        std::function<void()> tick;
        bool running = false;
        int64_t due = 0;
        Timer(Clock& cl, int i, std::function<void()> t)
            : c(cl), intervalUs(int64_t{i} * 1000), tick(std::move(t)) {}
        void Start() override {
            // Starting a running timer leaves its due time alone; only a stopped one gets a full
            // interval counted from now.
            if (!running) due = c.now + intervalUs, running = true;
        }
        void Stop() override { running = false; }
        bool Running() const override { return running; }
        // A due time already set stays; the new interval counts from the next firing or start.
        void SetIntervalUs(int64_t us) override { intervalUs = us; }
    };
    std::unique_ptr<ITimer> CreateTimer(int ms, std::function<void()> tick, bool) override {
        auto t = std::make_unique<Timer>(*this, ms, std::move(tick));
        timers.push_back(t.get());
        return t;
    }
    int64_t NowUs() const override { return now; }
    // Time jumps from one due timer to the next. With timers of 10 and 25 ms started at 0,
    // Advance(30000) fires at 10000, 20000, 25000 and 30000, the end included. The search starts
    // afresh after each tick, since a tick may start, stop or create timers.
    void Advance(int64_t us) {
        const int64_t until = now + us;
        for (;;) {
            Timer* next = nullptr;
            // The strict comparison gives a tie to the timer created first.
            for (Timer* t : timers)
                if (t->running && t->due <= until && (!next || t->due < next->due)) next = t;
            if (!next) break;
            now = next->due;
            // Set before the tick, so that a Stop or Start inside it has the last word. A
            // repeating interval must be above zero, or this loop would not end.
            next->due = now + next->intervalUs;
            next->tick();
        }
        now = until;
    }
    int64_t now = 0;
    std::vector<Timer*> timers;
};

struct Port : IMidiIn, IMidiOut {
    bool open = false;
    std::deque<MidiMessage> waiting;
    int DeviceCount() const override { return 1; }
    int DeviceIndex() const override { return 0; }
    void SetDeviceIndex(int) override {}
    std::string DeviceName() const override { return "unit"; }
    bool IsOpen() const override { return open; }
    void Open() override { open = true; }
    void Close() override {
        open = false;
        waiting.clear();
    }
    bool Gone() const override { return false; }
    void Reconnect() override { Close(); }
    int Technology() const override { return MidiPortTechnology; }
    uint64_t sent = 0;
    bool SendSysEx(std::span<const uint8_t>) override {
        // Counts a message only while the port is open; Delivered returns the same count, so an
        // accepted message is reported as delivered at once.
        sent += open;
        return open;
    }
    uint64_t Delivered() const override { return sent; }
    bool PopMessage(MidiMessage& m) override {
        if (waiting.empty()) return false;
        m = std::move(waiting.front());
        waiting.pop_front();
        return true;
    }
};

struct Target : IPedalTarget {
    void EditForwards() override {}
    void EditBackwards() override {}
    void EditValue(uint8_t) override {}
};

struct Host : IMidiHost {
    Target target;
    // Must be set before a dump can arrive, as OpenReceivedDump reads through it unchecked.
    std::vector<uint8_t>* taken = nullptr;
    void StatusPanel(int, std::string_view) override {}
    void MidiPortOpened(bool) override {}
    void BulkRxStatus(uint32_t) override {}
    void CloseBulkDumpDialog() override {}
    void BulkRxOverflow(std::size_t) override {}
    void QueueEmpty() override {}
    void MidiPortLost(bool, std::string_view, PortLoss) override {}
    void MidiPortBack(bool) override {}
    void MidiOutputStalled(std::string_view) override {}
    void MidiPortWontOpen(bool, std::string_view) override {}
    void MidiPortsMissing(std::string_view, std::string_view) override {}
    void NoMidiPorts() override {}
    void MidiMessageTooLong(std::size_t, std::size_t) override {}
    void EditBufferBehind(bool) override {}
    IPedalTarget* PedalTarget() override { return &target; }
    bool TakeFileBuffer() override { return true; }
    void ReleaseFileBuffer() override {}
    void OpenReceivedDump(std::vector<uint8_t> bytes) override {
        // Any byte lost, added or reordered ends the process, which the fuzzer records as a crash.
        // Clearing afterwards lets the next receive be compared on its own.
        if (bytes != *taken) std::abort();
        taken->clear();
    }
};

} // namespace

// All state is built anew for each input, so a failure depends on its bytes alone. The transport
// is declared last and so destroyed first, while the clock, ports and host it was given still
// exist.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Clock clock;
    Port in, out;
    Host host;
    std::vector<uint8_t> taken;
    host.taken = &taken;
    MidiTransport midi(clock, in, out, host);
    midi.Settings().MidiInPortID = 0;
    midi.Settings().MidiOutPortID = 0;
    midi.OpenMidiIn();
    // Each record: a length byte, then that many message bytes, then a wait in 10 ms steps.
    std::size_t i = 0;
    while (i < size) {
        const std::size_t length = data[i++];
        // A length beyond the input is cut to what is left: 200 with 5 bytes remaining gives 5.
        // Zero gives an empty message, which is still queued.
        const std::size_t n = std::min(length, size - i);
        MidiMessage m(data + i, data + i + n);
        i += n;
        if (in.IsOpen()) {
            // Must be asked before ProcessMidiInput, which may change the receiving state, and
            // copied before the move below empties m. F0 01 F8 F7 adds F0 01 F7 to the expected
            // bytes.
            if (!m.empty() && m[0] == 0xF0 && midi.BulkReceiving())
                std::copy_if(m.begin(), m.end(), std::back_inserter(taken),
                             [](uint8_t b) { return b < 0xF8; });
            in.waiting.push_back(std::move(m));
        }
        midi.ProcessMidiInput();
        if (i < size) {
            const uint8_t wait = data[i++];
            // 0xFF toggles pedal edit instead of waiting; the other values wait 0 to 2540 ms.
            if (wait == 0xFF) {
                bool on = !midi.GTEditMode();
                // The last argument runs from 3 to 6, picked by the position in the input.
                midi.SetGTEditMode(on, std::vector<uint8_t>(PatchDataSize, 0), 3 + (i % 4));
            } else {
                clock.Advance(int64_t{wait} * 10000);
            }
        }
    }
    return 0;
}
