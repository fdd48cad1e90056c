// Start-up time to the main window shown, against a bare Qt main window: starts the
// program's start-up and a plain main window with a menu bar and a status bar in turn,
// each in a fresh process with empty user folders, and reports the time from starting
// the process to its window exposed, the ratio of the two, and when each start-up step
// began.
//
//   startup_timing [model data folder] [runs]
//
// The model data folder defaults to the program folder (where the build writes the
// files); each run copies nothing and writes its settings into a temporary folder. The
// runs use the platform QT_QPA_PLATFORM names (for instance xcb with DISPLAY set to an
// Xvfb server), the offscreen platform when it names none.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

#include "editor/SyxFormOwner.h"
#include "librarian/SyxFormMaker.h"
#include "plugins/InstallPlugIns.h"
#include "shell/MDI.h"
#include "shell/Startup.h"
#include "web/WebWindow.h"

namespace {

// The monotonic clock, which the parent and its children share.
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Report(const char* what, const QString& text = {}) {
    std::printf("%s %lld %s\n", what, NowNs(), qPrintable(text));
    std::fflush(stdout);
}

// Until the window system has exposed the window: mapped and ready to be seen.
void WaitExposed(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One start-up in this process, as the program makes it; reports each step and "shown"
// once the window is up.
int Child(int argc, char** argv, const QString& dataFolder, const QString& userFolder) {
    QApplication app(argc, argv);
    rw::InstallSyxForms();
    rw::InstallWebWindow();
    rw::InstallPlugIns();
    rw::StartupOptions options;
    options.makeEditor = [](rw::MDI& mdi, const auto& status) { rw::MakeEditForm(mdi, status); };
    options.programFolder = dataFolder;
    options.dataFolder = userFolder + "/data";
    options.settingsFile = userFolder + "/config/Rigwright.ini";
    options.instanceName = userFolder + "/Rigwright|DDE";
    options.status = [](const QString& text) { Report("phase", text); };
    options.shown = [](rw::MDI& window) {
        WaitExposed(window);
        Report("shown");
        std::_Exit(0);
    };
    rw::Program program;
    rw::Main(options, program);
    return 1;
}

// The yardstick: a main window with a menu bar and a status bar, nothing else.
int Bare(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"&File", "&Edit", "&Tools", "&Window", "&Help"})
        window.menuBar()->addMenu(title)->addAction("Item");
    window.statusBar()->showMessage("Ready.");
    window.resize(723, 384);
    window.show();
    WaitExposed(window);
    Report("shown");
    std::_Exit(0);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Run {
    double shownMs = -1;
    std::vector<std::pair<QString, double>> phases;
};

// Starts this program with the arguments and reads what the child reports.
Run Start(const QStringList& arguments) {
    QTemporaryDir user;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", user.path());
    env.insert("XDG_RUNTIME_DIR", user.path());
    env.insert("XDG_CONFIG_HOME", user.path() + "/config");
    QProcess child;
    child.setProcessEnvironment(env);
    QStringList args = arguments;
    if (args.size() == 2) args << user.path();
    const long long started = NowNs();
    child.start(QCoreApplication::applicationFilePath(), args);
    Run run;
    QByteArray out;
    while (run.shownMs < 0 && child.waitForReadyRead(10000)) {
        out += child.readAllStandardOutput();
        for (const QByteArray& line : out.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() < 2) continue;
            const double ms = double(f[1].toLongLong() - started) / 1e6;
            if (f[0] == "shown") run.shownMs = ms;
        }
    }
    child.waitForFinished(5000);
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith("phase ")) continue;
        const int space = line.indexOf(' ', 6);
        run.phases.emplace_back(QString::fromUtf8(line.mid(space + 1)),
                                double(line.mid(6, space - 6).toLongLong() - started) / 1e6);
    }
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") return Child(1, argv, argv[2], argv[3]);
    if (argc == 2 && std::string(argv[1]) == "--bare") return Bare(1, argv);

    QCoreApplication app(argc, argv);
    const QString dataFolder = argc > 1 ? QString(argv[1]) : QCoreApplication::applicationDirPath();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    if (!QFileInfo::exists(dataFolder + "/DO356.sys")) {
        std::fprintf(stderr, "no model data files in %s\n", qPrintable(dataFolder));
        return 2;
    }

    std::vector<double> program, bare;
    std::vector<QString> order;
    std::map<QString, std::vector<double>> phases;
    for (int i = 0; i < runs; ++i) {
        const Run p = Start({"--child", dataFolder});
        const Run b = Start({"--bare"});
        if (p.shownMs < 0 || b.shownMs < 0) {
            std::fprintf(stderr, "run %d: a window never showed\n", i + 1);
            return 1;
        }
        program.push_back(p.shownMs);
        bare.push_back(b.shownMs);
        for (const auto& [text, ms] : p.phases) {
            if (!phases.count(text)) order.push_back(text);
            phases[text].push_back(ms);
        }
        std::printf("run %2d: program %7.1f ms, bare window %7.1f ms\n", i + 1, p.shownMs,
                    b.shownMs);
    }
    std::printf("step began (median ms after the process started):\n");
    for (const QString& text : order)
        std::printf("  %7.1f  %s\n", Median(phases[text]), qPrintable(text));
    const double p = Median(program), b = Median(bare);
    std::printf("start-up to the main window shown, %d runs: median %.1f ms (min %.1f, max "
                "%.1f); bare main window median %.1f ms; ratio %.2f\n",
                runs, p, *std::min_element(program.begin(), program.end()),
                *std::max_element(program.begin(), program.end()), b, p / b);
    return 0;
}
