#pragma once
// A FUSE file system mounted by a daemon this test starts in the foreground, while it
// lives: the mount is waited for on the mount table's poll event and on a pidfd of the
// daemon (no fixed sleep), and the daemon, this process's child, is ended by its PID.

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rw::test {

inline dev_t Device(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

inline ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class FuseMount {
  public:
    // Runs command (the daemon, in the foreground), which mounts at mountPoint.
    FuseMount(const std::vector<std::string>& command, const std::string& mountPoint)
        : to_(mountPoint) {
        const dev_t before = Device(to_);
        // Readable with POLLPRI at each change of the mount table after this open.
        const int mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
            std::vector<char*> argv;
            for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        // Readable once the daemon is gone: missing, or it refused to mount.
        const int ended = pid_ > 0 ? int(::syscall(SYS_pidfd_open, pid_, 0)) : -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (mounts >= 0 && ended >= 0 && !mounted_) {
            mounted_ = Device(to_) != before;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd events[] = {{mounts, POLLPRI, 0}, {ended, POLLIN, 0}};
            if (mounted_ || left.count() <= 0 || ::poll(events, 2, int(left.count())) < 0) break;
            if (events[1].revents & POLLIN) {
                ::waitpid(pid_, nullptr, 0);
                pid_ = -1;
                break;
            }
        }
        for (const int fd : {mounts, ended})
            if (fd >= 0) ::close(fd);
    }
    ~FuseMount() { Unmount(); }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;
    explicit operator bool() const { return mounted_; }

    // Unmounts, and waits for the daemon to have written all it holds and ended.
    void Unmount() {
        if (mounted_ && ::umount2(to_.c_str(), 0) != 0) ::umount2(to_.c_str(), MNT_DETACH);
        if (pid_ > 0) {
            if (!mounted_) ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        mounted_ = false;
        pid_ = -1;
    }

  private:
    std::string to_;
    pid_t pid_ = -1;
    bool mounted_ = false;
};

} // namespace rw::test
