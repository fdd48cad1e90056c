#include "JackServer.h"

#include <jack/jack.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rw {
namespace {

void Quiet(const char*) {}

// Whether a live server answers to name.
bool Answers(const std::string& name) {
    jack_status_t status{};
    const auto options = static_cast<jack_options_t>(JackNoStartServer | JackServerName);
    jack_client_t* c = jack_client_open("rigwright-probe", options, &status, name.c_str());
    if (!c) return false;
    jack_client_close(c);
    return true;
}

// Starts jackd as a child that the kernel kills when the thread that started it ends.
// Not a request to stop: a server whose clients died with their process waits for them
// (seen still running seconds after such a SIGTERM), while a killed server is gone at once
// and its name, slot included, is free for the next run. Only async-signal-safe calls run
// between fork and exec.
pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid; // the parent, or -1
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1); // the parent ended before the line above
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
    execvp(argv[0], argv.data());
    _exit(127);
}

} // namespace

bool JackServer::Installed() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((std::filesystem::path(dir) / "jackd").c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

std::string JackServer::PoolName(int i) {
    return "rigwright-jack-" + std::to_string(i);
}

JackServer::JackServer(int portMax) {
    jack_set_error_function(&Quiet);
    jack_set_info_function(&Quiet);
    for (int i = 0; i < PoolSize && !running_; ++i) {
        const std::string name = PoolName(i);
        const auto lockPath = std::filesystem::temp_directory_path() / (name + ".lock");
        lock_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lock_ < 0) continue;
        // Another run of ours holds the name, or a server we did not start answers to it.
        if (flock(lock_, LOCK_EX | LOCK_NB) != 0 || Answers(name) || !StartAs(name, portMax)) {
            close(lock_);
            lock_ = -1;
        }
    }
}

bool JackServer::StartAs(const std::string& name, int portMax) {
    // Synchronous mode: a loaded machine makes cycles late, and late cycles must not drop
    // MIDI events between the clients.
    std::vector<std::string> args{"jackd", "--no-realtime", "-S", "-t", "5000", "-n", name};
    if (portMax > 0) args.insert(args.end(), {"--port-max", std::to_string(portMax)});
    args.insert(args.end(), {"-d", "dummy", "-r", std::to_string(SampleRate), "-p",
                             std::to_string(CycleFrames)});
    pid_ = Spawn(args);
    if (pid_ < 0) return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (Answers(name)) {
            name_ = name;
            setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
            running_ = true;
            return true;
        }
        // A server of that name we could not see came first: try the next name.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    return false;
}

void JackServer::Signal(int signal) const {
    if (pid_ >= 0) kill(pid_, signal);
}

JackServer::~JackServer() {
    if (pid_ >= 0) {
        // SIGTERM lets the server take leave of its clients and free its registry slot;
        // only a server that does not end in time is killed.
        kill(pid_, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (lock_ >= 0) close(lock_);
}

} // namespace rw
