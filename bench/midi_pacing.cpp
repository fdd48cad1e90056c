// Pacing of the queue through real Qt timers and RtMidi over a JACK dummy server: 1 000
// messages at 15 ms and at 1 ms, and a run of whole GT-6 patches. Reports the send
// intervals (mean, p50, p99, max), the drain time against N x TxRate and against the
// wire time, and whether every message reached the unit intact.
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

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>

using namespace rw;

namespace {

// The real output, with the time of every send.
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
    int messages;
    bool patches; // whole GT-6 patches rather than one short message repeated
};

bool Measure(const Run& run, int serial) {
    JackUnit unit(FormatGT6, "unit" + std::to_string(serial));
    MidiQtScheduler clock;
    MidiRtIn in(MidiApi::Jack);
    MidiRtOut rtOut(MidiApi::Jack);
    TimedOut out(rtOut, clock);
    RecordingHost host;
    MidiTransport midi(clock, in, out, host);
    midi.Settings().TxRate = run.rate;
    midi.CheckMidiSettings();
    if (midi.Settings().MidiOutPortName != unit.InputName()) {
        std::printf("the unit's port was not found\n");
        return false;
    }

    const int64_t queuedAt = clock.NowUs();
    if (run.patches) {
        cPatch p;
        for (int i = 0; i < PatchDataSize; ++i) p.Data(i, static_cast<uint8_t>(i & 0x7F));
        while (midi.SysExQueueCount() < run.messages) midi.SendGT6Patch(p, EditBuffer(FormatGT6));
    } else {
        const std::vector<uint8_t> data{1, 2, 3, 4};
        for (int i = 0; i < run.messages; ++i) midi.QueueDT1(0x0B000100, data, 0, 3, FormatGT6);
    }
    const int n = midi.SysExQueueCount();
    QElapsedTimer limit;
    limit.start();
    while (static_cast<int>(unit.Arrivals().size()) < n && limit.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    const auto arrivals = unit.Arrivals();
    const int rejected = unit.With([](SimulatedUnit& u) { return u.Rejected(); });

    std::vector<double> gaps;
    for (std::size_t i = 1; i < out.at.size(); ++i)
        gaps.push_back((out.at[i] - out.at[i - 1]) / 1000.0);
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / gaps.size();
    int64_t wireUs = 0;
    for (std::size_t s : out.sizes) wireUs += WireTimeUs(s);
    int tooSoon = 0;
    for (std::size_t i = 1; i < out.at.size(); ++i)
        tooSoon += out.at[i] - out.at[i - 1] < WireTimeUs(out.sizes[i - 1]);
    const double drain = (out.at.back() - queuedAt) / 1e6;

    std::printf("%s, TxRate %d ms, %d messages (%.1f bytes on average)\n", run.what, run.rate, n,
                static_cast<double>(std::accumulate(out.sizes.begin(), out.sizes.end(), 0.0)) / n);
    std::printf(
        "  send interval ms: mean %.3f  p50 %.3f  p99 %.3f  max %.3f  (%.2f%% off TxRate)\n", mean,
        Percentile(gaps, 0.5), Percentile(gaps, 0.99), *std::max_element(gaps.begin(), gaps.end()),
        100.0 * (mean - run.rate) / run.rate);
    std::printf("  drain %.3f s;  N x TxRate %.3f s;  wire time %.3f s;  sends before the wire "
                "was free: %d\n",
                drain, n * run.rate / 1000.0, wireUs / 1e6, tooSoon);
    std::printf("  arrived %zu of %d, rejected %d; arrival span %.3f s\n\n", arrivals.size(), n,
                rejected, arrivals.empty() ? 0.0 : (arrivals.back() - arrivals.front()) / 1e6);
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
    const Run runs[] = {{"short messages", 15, 1000, false},
                        {"short messages", 1, 1000, false},
                        {"whole GT-6 patches", 15, 1000, true},
                        {"whole GT-6 patches", 1, 1000, true}};
    bool ok = true;
    int serial = 0;
    for (const Run& r : runs) ok = Measure(r, serial++) && ok;
    return ok ? 0 : 1;
}
