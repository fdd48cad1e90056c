// Pacing of the queue through real Qt timers and RtMidi over a JACK dummy server: 1 000
// short messages at 15 ms and at 1 ms, and a full GT-6 set (140 patches, each queued when
// the queue has drained, as the bulk send does) at both rates. Reports the send intervals
// (mean, p50, p99, max), the drain time against N x TxRate, against the wire time and
// against the paced ideal (each send a tick, or the wire time of the message before when
// that is longer, after the one before), the lateness of each send beyond that ideal, the
// sends that started before the wire was free, whether every message reached the
// unit intact, and the processor time the program used while it waited in its event loop.
//
//   build/bin/midi_pacing

#include "JackServer.h"
#include "JackUnit.h"
#include "RecordingHost.h"
#include "midi/MidiTransport.h"
#include "midi/WireTime.h"
#include "patchdata/AddressMap.h"
#include "platform/MidiQtScheduler.h"
#include "platform/MidiRtPorts.h"
#include "platform/TimedMidiOut.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sys/resource.h>

using namespace rw;

namespace {

// The real output, with the time of every send (on the sender thread of the port that
// holds the messages; read once the output has closed).
class TimedOut : public IMidiOut {
  public:
    explicit TimedOut(IMidiOut& out, const IScheduler& clock) : out_(out), clock_(clock) {}
    std::vector<int64_t> at;
    std::vector<std::size_t> sizes;

    int DeviceCount() const override { return out_.DeviceCount(); }
    int DeviceIndex() const override { return out_.DeviceIndex(); }
    void SetDeviceIndex(int i) override { out_.SetDeviceIndex(i); }
    std::string DeviceName() const override { return out_.DeviceName(); }
    bool IsOpen() const override { return out_.IsOpen(); }
    void Open() override { out_.Open(); }
    void Close() override { out_.Close(); }
    int Technology() const override { return out_.Technology(); }
    bool Gone() const override { return out_.Gone(); }
    void Reconnect() override { out_.Reconnect(); }
    uint64_t Delivered() const override { return out_.Delivered(); }
    bool SendSysEx(std::span<const uint8_t> m) override {
        at.push_back(clock_.NowUs());
        sizes.push_back(m.size());
        return out_.SendSysEx(m);
    }

  private:
    IMidiOut& out_;
    const IScheduler& clock_;
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5))];
}

struct Run {
    const char* what;
    int rate;
    int messages; // short messages; for a set, its patches
    bool set;     // a GT-6 set patch by patch rather than one short message repeated
};

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Waits the way the program does, in its event loop, until done() holds or the time is up.
template <class F> void WaitInEventLoop(F done, int limitMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    poll.start(20);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!done()) loop.exec();
}

bool Measure(const Run& run, int serial) {
    // The unit outlives the program's ports, and the server outlives both.
    JackUnit unit(FormatGT6, "unit" + std::to_string(serial));
    MidiQtScheduler clock;
    MidiRtIn in(MidiApi::Jack);
    MidiRtOut rtOut(MidiApi::Jack);
    TimedOut out(rtOut, clock);
    // As in the program: the port holds each message until it is due.
    TimedMidiOut held(out);
    RecordingHost host;
    MidiTransport midi(clock, in, held, host);
    midi.Settings().TxRate = run.rate;
    midi.CheckMidiSettings();
    if (midi.Settings().MidiOutPortName != unit.InputName()) {
        std::printf("the unit's port was not found\n");
        return false;
    }

    const double cpuBefore = CpuSeconds();
    const int64_t queuedAt = clock.NowUs();
    int n = 0;
    // A set goes patch by patch: the next one when the queue has drained.
    cPatch p;
    for (int i = 0; i < PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>(i & 0x7F));
    int queued = 0;
    const auto next = [&] {
        midi.SendGT6Patch(p, UserPatchBase(FormatGT6, queued / 4, queued % 4));
        ++queued;
    };
    if (run.set) {
        host.onQueueEmpty = [&] {
            if (queued < run.messages) next();
        };
        next();
        n = run.messages * 23;
    } else {
        const std::vector<uint8_t> data{1, 2, 3, 4};
        for (int i = 0; i < run.messages; ++i) midi.QueueDT1(0x0B000100, data, 0, 3, FormatGT6);
        n = midi.SysExQueueCount();
    }
    WaitInEventLoop([&] { return static_cast<int>(unit.Arrivals().size()) >= n; }, 180000);
    const double cpu = CpuSeconds() - cpuBefore;
    // The output closes by the program's own timer before the ports go.
    WaitInEventLoop([&] { return !rtOut.IsOpen(); }, 5000);
    const auto arrivals = unit.Arrivals();
    const int rejected = unit.With([](SimulatedUnit& u) { return u.Rejected(); });
    if (out.at.size() < 2) {
        std::printf("%s, TxRate %d ms: only %zu sent\n", run.what, run.rate, out.at.size());
        return false;
    }

    std::vector<double> gaps;
    for (std::size_t i = 1; i < out.at.size(); ++i)
        gaps.push_back((out.at[i] - out.at[i - 1]) / 1000.0);
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / gaps.size();
    int64_t wireUs = 0;
    for (std::size_t s : out.sizes) wireUs += WireTimeUs(s);
    int tooSoon = 0;
    // The least gap each send may follow the one before by: a tick, or the wire time of
    // the message before when that is longer. What the sends took beyond it is lateness.
    int64_t pacedUs = 0;
    std::vector<double> late;
    for (std::size_t i = 1; i < out.at.size(); ++i) {
        const int64_t gap = out.at[i] - out.at[i - 1];
        const int64_t least = std::max<int64_t>(run.rate * 1000, WireTimeUs(out.sizes[i - 1]));
        tooSoon += gap < WireTimeUs(out.sizes[i - 1]);
        pacedUs += least;
        late.push_back(static_cast<double>(gap - least));
    }
    const double lateMean = std::accumulate(late.begin(), late.end(), 0.0) / late.size();
    const double drain = (out.at.back() - queuedAt) / 1e6;
    // The wire time of every message but the last, which has no successor to wait for.
    const double wireBefore = (wireUs - WireTimeUs(out.sizes.back())) / 1e6;

    std::printf("%s, TxRate %d ms, %zu messages (%.1f bytes on average)\n", run.what, run.rate,
                out.at.size(),
                std::accumulate(out.sizes.begin(), out.sizes.end(), 0.0) / out.sizes.size());
    std::printf(
        "  send interval ms: mean %.3f  p50 %.3f  p99 %.3f  max %.3f  (%.2f%% off TxRate)\n", mean,
        Percentile(gaps, 0.5), Percentile(gaps, 0.99), *std::max_element(gaps.begin(), gaps.end()),
        100.0 * (mean - run.rate) / run.rate);
    std::printf("  drain %.3f s;  N x TxRate %.3f s;  wire time %.3f s (%.3f s before the last "
                "message; drain %.2f%% over it);  sends before the wire was free: %d\n",
                drain, n * run.rate / 1000.0, wireUs / 1e6, wireBefore,
                100.0 * (drain - wireBefore) / wireBefore, tooSoon);
    std::printf("  paced ideal %.3f s (drain %.2f%% over it);  lateness per send us: mean %.0f  "
                "p50 %.0f  p99 %.0f\n",
                pacedUs / 1e6, 100.0 * (drain - pacedUs / 1e6) / (pacedUs / 1e6), lateMean,
                Percentile(late, 0.5), Percentile(late, 0.99));
    std::printf("  arrived %zu of %d, rejected %d, dropped %d; arrival span %.3f s\n",
                arrivals.size(), n, rejected, n - static_cast<int>(arrivals.size()),
                arrivals.empty() ? 0.0 : (arrivals.back() - arrivals.front()) / 1e6);
    std::printf("  processor time while waiting %.3f s (%.1f%% of the drain)\n\n", cpu,
                100.0 * cpu / drain);
    std::fflush(stdout); // a crash later must not take this block with it
    return static_cast<int>(arrivals.size()) == n && rejected == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!JackServer::Installed()) {
        std::printf("jackd is not installed\n");
        return 1;
    }
    JackServer server;
    if (!server.Running()) {
        std::printf("jackd did not come up\n");
        return 1;
    }
    std::printf("JACK server %s\n\n", server.Name().c_str());
    std::fflush(stdout);
    const Run runs[] = {{"short messages", 15, 1000, false},
                        {"short messages", 1, 1000, false},
                        {"a full GT-6 set of 140 patches", 15, 140, true},
                        {"a full GT-6 set of 140 patches", 1, 140, true}};
    bool ok = true;
    int serial = 0;
    for (const Run& r : runs) ok = Measure(r, serial++) && ok;
    return ok ? 0 : 1;
}
