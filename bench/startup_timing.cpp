// Start-up time to the main window shown: starts the program's start-up ten times, each in
// a fresh process on the offscreen platform with empty user folders, and reports the time
// from starting the process to the main window showing.
//
//   startup_timing [model data folder] [runs]
//
// The model data folder defaults to the program folder (where the build writes the
// files); each run copies nothing and writes its settings into a temporary folder.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "shell/MDI.h"
#include "shell/Startup.h"

namespace {

// One start-up in this process; prints "shown" once the main window is up.
int Child(int argc, char** argv, const QString& dataFolder, const QString& userFolder) {
    QApplication app(argc, argv);
    rw::StartupOptions options;
    options.programFolder = dataFolder;
    options.dataFolder = userFolder + "/data";
    options.settingsFile = userFolder + "/config/Rigwright.conf";
    options.instanceName = userFolder + "/Rigwright|DDE";
    options.shown = [](rw::MDI&) {
        std::puts("shown");
        std::fflush(stdout);
        std::_Exit(0);
    };
    rw::Program program;
    rw::Main(options, program);
    return 1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") return Child(1, argv, argv[2], argv[3]);

    QCoreApplication app(argc, argv);
    const QString dataFolder = argc > 1 ? QString(argv[1]) : QCoreApplication::applicationDirPath();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    if (!QFileInfo::exists(dataFolder + "/DO356.sys")) {
        std::fprintf(stderr, "no model data files in %s\n", qPrintable(dataFolder));
        return 2;
    }

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir user;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", user.path());
        env.insert("XDG_RUNTIME_DIR", user.path());
        QProcess child;
        child.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {"--child", dataFolder, user.path()});
        bool shown = false;
        while (!shown && child.waitForReadyRead(10000))
            shown = child.readAllStandardOutput().contains("shown");
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        child.waitForFinished(5000);
        if (!shown) {
            std::fprintf(stderr, "run %d: the main window never showed\n", i + 1);
            return 1;
        }
        times.push_back(ms);
        std::printf("run %2d: %7.1f ms\n", i + 1, ms);
    }
    std::printf(
        "start-up to the main window shown, %d runs: median %.1f ms, min %.1f ms, max %.1f ms\n",
        runs, Median(times), *std::min_element(times.begin(), times.end()),
        *std::max_element(times.begin(), times.end()));
    return 0;
}
