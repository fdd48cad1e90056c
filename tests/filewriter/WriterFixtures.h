#pragma once
// What the writer's tests share: the state folder a test's saves use, contents that tell
// one save from another, and the names found in a folder.

#include "filewriter/SafeFileWrite.h"

#include "../patchdata/TempFolder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rw::test {

inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += name + " ";
    return out;
}

// The writer's state folder while this lives.
class StateFolder {
  public:
    explicit StateFolder(std::string path) : path_(std::move(path)) {
        ::mkdir(path_.c_str(), 0700);
        SetSaveStateFolder(path_);
    }
    ~StateFolder() { SetSaveStateFolder(""); }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;
    // Whatever saves left there: backups, and entries of work files.
    std::vector<std::string> Left() const {
        std::vector<std::string> out = NamesIn(path_ + "/backups");
        for (const std::string& e : NamesIn(path_ + "/work")) out.push_back("work " + e);
        return out;
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// A pattern that tells every 64 KiB chunk of one content from another's.
inline std::vector<uint8_t> Content(std::size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = uint8_t(seed + i / 251 + i);
    return out;
}

inline unsigned Mode(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Every extended attribute of the file at path, by name: what getfattr -d -m - shows,
// the access control list among them.
inline std::map<std::string, std::string> Attributes(const std::string& path) {
    std::map<std::string, std::string> out;
    char names[4096];
    const ssize_t size = ::llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t n = ::lgetxattr(path.c_str(), names + at, value, sizeof value);
        out[names + at] = n < 0 ? "(unreadable)" : std::string(value, std::size_t(n));
    }
    return out;
}

// An access control list as the system keeps it: a version, then tag, rights and id.
inline std::string AccessList(std::initializer_list<std::array<uint32_t, 3>> entries) {
    std::string out;
    const auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
    };
    put(2, 4);
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return out;
}

// Runs what in a child process; its exit status, or -1 when it had not ended within a
// deadline generous for a loaded machine (it is then killed).
inline int InChild(const std::function<int()>& what) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(what());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        ::usleep(10'000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the folder at path append-only (chattr +a: names can be made there, but not
// removed or renamed), or ordinary again; false where the file system or the process
// can't.
inline bool SetAppendOnly(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                     (flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL,
                      ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) ::close(fd);
    return set;
}

constexpr uint32_t kUserObj = 1, kUser = 2, kGroupObj = 4, kMask = 0x10, kOther = 0x20;
constexpr uint32_t kNoId = 0xFFFFFFFF;

} // namespace rw::test
