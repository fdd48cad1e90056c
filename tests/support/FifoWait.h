#pragma once
// Runs what may open a FIFO and wait for a writer for good, with a generous deadline
// after which the FIFO is opened for writing and closed, so that what is let go and the
// test fails rather than hangs.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace rw::test {

// True when what, run on this thread, ended by itself before the deadline.
inline bool EndsWithoutAWriter(const std::function<void()>& what, const std::string& fifo,
                               std::chrono::seconds deadline = std::chrono::seconds(30)) {
    std::atomic<bool> done{false}, released{false};
    std::thread watcher([&] {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A writer that comes and goes gives the reader its end of file.
        while (!done) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
            released = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    what();
    done = true;
    watcher.join();
    return !released;
}

} // namespace rw::test
