#include "JackServer.h"

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace rw {
namespace {

void Quiet(const char*) {}

bool CanConnect() {
    jack_status_t status{};
    jack_client_t* c = jack_client_open("rigwright-probe", JackNoStartServer, &status);
    if (!c) return false;
    jack_client_close(c);
    return true;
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

JackServer::JackServer() {
    static std::atomic<int> serial{0};
    name_ = "rigwright-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    jack_set_error_function(&Quiet);
    jack_set_info_function(&Quiet);

    // Synchronous mode: a loaded machine makes cycles late, and late cycles must not drop
    // MIDI events between the clients.
    std::vector<std::string> args{"jackd", "--no-realtime", "-S", "-t",    "5000", "-n", name_,
                                  "-d",    "dummy",         "-r", "48000", "-p",   "256"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "jackd", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        pid_ = -1;
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (CanConnect()) {
            running_ = true;
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

JackServer::~JackServer() {
    if (pid_ < 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 60; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

} // namespace rw
