// The bulk send through the whole program: a main window with a full GT-6 set (140
// patches, 3220 messages) in a librarian window, File > Send, Start, and the dialog left
// to paint its progress, over the program's own MIDI ports on a JACK dummy server to a
// simulated unit. Reports, per run, the time from Start to the last message's arrival against the
// wire time of the messages before it, whether every message arrived intact, and how
// many arrived before the wire could have carried the ones ahead of them (one JACK
// period of grace, since arrivals come a period at a time).
//
//   bulk_send_timing [runs] [TxRate ms] [busy loops]
//
// Defaults: 3 runs at the faster rate (1 ms), no busy loops. With busy loops, that many
// child processes spin for the whole measurement (the machine under load) and are
// stopped by their process ids at the end. The window system is the one QT_QPA_PLATFORM
// names (for instance xcb with DISPLAY set to an Xvfb server).

#include "JackServer.h"
#include "JackUnit.h"
#include "controls/SkinButton.h"
#include "librarian/SyxForm.h"
#include "librarian/SyxFormMaker.h"
#include "midi/MidiTransport.h"
#include "midi/WireTime.h"
#include "mididialogs/BulkSendForm.h"
#include "mididialogs/MidiDialogsInstall.h"
#include "patchdata/BlockTables.h"
#include "patchdata/ModelData.h"
#include "patchdata/SyxWriter.h"
#include "platform/RegistryStore.h"
#include "shell/MDI.h"
#include "shell/MainMenus.h"
#include "shell/OpenDocument.h"
#include "shell/Settings.h"
#include "shell/SyxForms.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace rw;

namespace {

// A JACK period of the test server: 256 frames at 48 kHz.
constexpr int64_t JackPeriodUs = 256 * 1000000LL / 48000;

int64_t NowUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

template <class F> bool RunUntil(F done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Every user slot filled with a patch of its own, as a file.
QString WriteFullSet(const QTemporaryDir& dir) {
    Bytes file;
    for (int slot = 0; slot < 140; ++slot) {
        cPatch p;
        p.Bank(int16_t(slot / 4));
        p.Num(int16_t(slot % 4));
        p.PatchFormat(FormatGT6);
        for (int i = 0; i < PatchDataSize; ++i)
            p.Data(i, static_cast<uint8_t>((i * 7 + slot) & 0x7F));
        WritePatchMessages(p, FormatGT6, 0x10, file);
    }
    const QString path = dir.filePath("full-GT-6.syx");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    return path;
}

// The sizes of the messages of one GT-6 patch, in sending order.
std::vector<std::size_t> PatchMessageSizes() {
    std::vector<std::size_t> sizes;
    for (const PatchBlock& b : MessageBlocks(FormatGT6))
        sizes.push_back(static_cast<std::size_t>(b.length) + 12);
    return sizes;
}

std::vector<pid_t> StartBusyLoops(int n) {
    std::vector<pid_t> pids;
    for (int i = 0; i < n; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            volatile unsigned long x = 0;
            for (;;) x = x + 1;
        }
        if (pid > 0) pids.push_back(pid);
    }
    return pids;
}

void StopBusyLoops(const std::vector<pid_t>& pids) {
    for (pid_t pid : pids) kill(pid, SIGKILL);
    for (pid_t pid : pids) waitpid(pid, nullptr, 0);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Result {
    bool ok = false;
    double ratio = 0;
};

Result OneRun(MDI& mdi, const QString& setPath, int txRate, int serial) {
    JackUnit unit(FormatGT6, "unit" + std::to_string(serial));
    MidiSettings& s = mdi.Midi().Settings();
    s.MidiInPortID = 0;
    s.MidiInPortName = unit.OutputName();
    s.MidiOutPortID = 0;
    s.MidiOutPortName = unit.InputName();
    s.TxRate = txRate;
    mdi.Midi().CheckMidiSettings();
    Result result;
    if (s.MidiOutPortName != unit.InputName()) {
        std::printf("the unit's port was not found\n");
        return result;
    }
    OpenDocument(setPath, setPath, false, DocumentByName, false);
    auto* set = qobject_cast<SyxForm*>(SyxForms.Windows().back());
    mdi.Area()->setActiveSubWindow(mdi.Area()->subWindowList().back());
    mdi.Menus().mnuSendToGT->trigger();
    const auto dialogs = mdi.findChildren<BulkSendForm*>();
    if (!set || dialogs.size() != 1) {
        std::printf("no bulk send dialog\n");
        return result;
    }
    BulkSendForm* dialog = dialogs.front();
    // The set's own current patch goes to the edit buffer first; then the output closes.
    RunUntil([&] { return !mdi.Midi().OutputPort().IsOpen(); }, 5000);
    const std::size_t before = unit.Arrivals().size();

    const std::vector<std::size_t> sizes = PatchMessageSizes();
    const std::size_t all = 140 * sizes.size();
    const int64_t startedUs = NowUs();
    emit dialog->StartButton()->Click();
    RunUntil(
        [&] { return dialog->StateText() == "Done" && unit.Arrivals().size() >= before + all; },
        120000);
    RunUntil([] { return false; }, 200); // anything more that was going to come
    const std::vector<int64_t> arrivals = unit.Arrivals();
    const std::size_t arrived = arrivals.size() - before;
    const int rejected = unit.With([](SimulatedUnit& u) { return u.Rejected(); });

    // The wire time of every message before the last, and the arrivals that came before
    // the wire could have carried what went ahead of them.
    int64_t wireBeforeUs = 0;
    int early = 0;
    for (std::size_t i = 0; i < std::min(arrived, all); ++i) {
        if (arrivals[before + i] + JackPeriodUs < startedUs + wireBeforeUs) ++early;
        if (i + 1 < all) wireBeforeUs += WireTimeUs(sizes[i % sizes.size()]);
    }
    const double drain = arrived ? (arrivals.back() - startedUs) / 1e6 : 0;
    result.ratio = drain / (wireBeforeUs / 1e6);
    std::printf("run %d, TxRate %d ms: Start to the last arrival %.3f s; wire time before the "
                "last %.3f s; ratio %.4f (%.2f%% over); arrived %zu of %zu, rejected %d, "
                "early %d\n",
                serial + 1, txRate, drain, wireBeforeUs / 1e6, result.ratio,
                100.0 * (result.ratio - 1), arrived, all, rejected, early);
    std::fflush(stdout);
    result.ok = arrived == all && rejected == 0 && early == 0;
    dialog->close();
    set->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunUntil([&] { return !mdi.Midi().OutputPort().IsOpen(); }, 5000);
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int txRate = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const int busy = argc > 3 ? std::max(0, std::atoi(argv[3])) : 0;
    qputenv("RIGWRIGHT_MIDI_API", "jack");
    QApplication app(argc, argv);
    if (!LoadSysFiles(QCoreApplication::applicationDirPath().toStdString())) {
        std::fprintf(stderr, "no model data files beside the program\n");
        return 2;
    }
    if (!JackServer::Installed()) {
        std::printf("jackd is not installed\n");
        return 1;
    }
    JackServer server;
    if (!server.Running()) {
        std::printf("jackd did not come up\n");
        return 1;
    }
    QTemporaryDir dir;
    RegistryStore store(dir.filePath("Rigwright.conf"));
    MidiSettings midi;
    ReadSettings(store, Settings, midi);
    MDI mdi(store);
    mdi.Midi().Settings() = midi;
    mdi.resize(1000, 700);
    mdi.show();
    InstallSyxForms();
    InstallMidiDialogs();
    const QString setPath = WriteFullSet(dir);

    const std::vector<pid_t> loops = StartBusyLoops(busy);
    std::printf("%d busy loops; load average at the start: ", busy);
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    std::vector<double> ratios;
    bool ok = true;
    for (int i = 0; i < runs; ++i) {
        const Result r = OneRun(mdi, setPath, txRate, i);
        ok = ok && r.ok;
        ratios.push_back(r.ratio);
    }
    StopBusyLoops(loops);
    std::printf("median ratio of %d runs: %.4f (%.2f%% over the wire time)\n", runs, Median(ratios),
                100.0 * (Median(ratios) - 1));
    return ok ? 0 : 1;
}
