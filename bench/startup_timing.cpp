// Start-up time and idle memory of the program against a yardstick: a separate bare Qt
// Widgets executable with a main window, a menu bar and a status bar (bare_window),
// built with the same flags. Both are timed the same way, from outside: each run starts
// the executable in a fresh process and waits on the X server for its main window (a
// top-level window of that process that is not a splash) to be mapped; 3 s after the
// start it reads the process's resident memory, then ends it by its process id. The two
// executables take turns, each leading every other pair.
//
// Two series: the first start (empty user folders, so the program makes its settings
// file) and the usual start (the user folders an earlier, untimed start left; a fresh
// runtime folder each time, as after a log-in).
//
//   startup_timing [runs] [program] [yardstick]
//
// DISPLAY must name an X server (an Xvfb one); the program and the yardstick default
// to rigwright and bare_window beside this tool.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <xcb/xcb.h>

namespace {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// The first 32-bit value of a window's property, 0 when it has none.
uint32_t Property(xcb_connection_t* x, xcb_window_t w, xcb_atom_t property) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        x, xcb_get_property(x, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    uint32_t value = 0;
    if (r && xcb_get_property_value_length(r) >= 4)
        std::memcpy(&value, xcb_get_property_value(r), 4);
    std::free(r);
    return value;
}

// Resident memory of a process in MB.
double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

class Observer {
  public:
    Observer() : x_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(x_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
        pid_ = Atom(x_, "_NET_WM_PID");
        type_ = Atom(x_, "_NET_WM_WINDOW_TYPE");
        splash_ = Atom(x_, "_NET_WM_WINDOW_TYPE_SPLASH");
        xcb_flush(x_);
    }
    ~Observer() { xcb_disconnect(x_); }
    bool Ok() const { return !xcb_connection_has_error(x_); }

    struct Run {
        double mappedMs = -1;
        double residentMb = -1;
    };

    // Starts the executable with home as its user folders (empty: new, empty ones).
    Run Start(const QString& executable, const QString& home = {}) {
        QTemporaryDir fresh;
        QTemporaryDir runtime;
        const std::string path = executable.toStdString();
        const double started = NowMs();
        const pid_t child = fork();
        if (child == 0) {
            const std::string h = (home.isEmpty() ? fresh.path() : home).toStdString();
            setenv("HOME", h.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.path().toStdString().c_str(), 1);
            setenv("XDG_CONFIG_HOME", (h + "/config").c_str(), 1);
            setenv("XDG_DATA_HOME", (h + "/data").c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        Run run;
        pollfd fd{xcb_get_file_descriptor(x_), POLLIN, 0};
        while (run.mappedMs < 0 && NowMs() - started < 10000) {
            xcb_generic_event_t* e = xcb_poll_for_event(x_);
            if (!e) {
                poll(&fd, 1, 5);
                continue;
            }
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                const double at = NowMs();
                if (Property(x_, map->window, pid_) == uint32_t(child) &&
                    Property(x_, map->window, type_) != splash_)
                    run.mappedMs = at - started;
            }
            std::free(e);
        }
        while (NowMs() - started < 3000) usleep(10000);
        run.residentMb = ResidentMb(child);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // Events of the window going away belong to this run.
        while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) std::free(e);
        return run;
    }

  private:
    xcb_connection_t* x_;
    xcb_window_t root_ = 0;
    xcb_atom_t pid_ = 0, type_ = 0, splash_ = 0;
};

struct Series {
    std::vector<double> ms, mb;
    void Add(const Observer::Run& r) {
        ms.push_back(r.mappedMs);
        mb.push_back(r.residentMb);
    }
};

// runs pairs of starts, in turns; false when a main window never showed.
bool Measure(Observer& x, int runs, const QString& program, const QString& bare,
             const QString& programHome, const QString& bareHome, const char* title) {
    Series p, b;
    for (int i = 0; i < runs; ++i) {
        Observer::Run pr, br;
        if (i % 2 == 0) {
            pr = x.Start(program, programHome);
            br = x.Start(bare, bareHome);
        } else {
            br = x.Start(bare, bareHome);
            pr = x.Start(program, programHome);
        }
        if (pr.mappedMs < 0 || br.mappedMs < 0) {
            std::fprintf(stderr, "%s, run %d: a main window never showed\n", title, i + 1);
            return false;
        }
        p.Add(pr);
        b.Add(br);
        std::printf("%s, run %2d: program %6.1f ms %5.1f MB, yardstick %6.1f ms %5.1f MB\n", title,
                    i + 1, pr.mappedMs, pr.residentMb, br.mappedMs, br.residentMb);
        std::fflush(stdout);
    }
    std::printf("%s: process start to the main window mapped, median of %d: program %.1f ms "
                "(min %.1f), yardstick %.1f ms (min %.1f); ratio %.2f\n",
                title, runs, Median(p.ms), *std::min_element(p.ms.begin(), p.ms.end()),
                Median(b.ms), *std::min_element(b.ms.begin(), b.ms.end()),
                Median(p.ms) / Median(b.ms));
    std::printf("%s: resident memory 3 s after the start, median: program %.1f MB, yardstick "
                "%.1f MB\n",
                title, Median(p.mb), Median(b.mb));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString program = argc > 2 ? QString(argv[2]) : here + "/rigwright";
    const QString bare = argc > 3 ? QString(argv[3]) : here + "/bare_window";
    Observer x;
    if (!x.Ok()) {
        std::fprintf(stderr, "no X server (DISPLAY)\n");
        return 2;
    }
    if (!Measure(x, runs, program, bare, {}, {}, "first start")) return 1;

    // The user folders of one earlier start each, which made the program's settings.
    const QTemporaryDir programHome, bareHome;
    if (x.Start(program, programHome.path()).mappedMs < 0 ||
        x.Start(bare, bareHome.path()).mappedMs < 0) {
        std::fprintf(stderr, "usual start: a main window never showed\n");
        return 1;
    }
    return Measure(x, runs, program, bare, programHome.path(), bareHome.path(), "usual start") ? 0
                                                                                               : 1;
}
