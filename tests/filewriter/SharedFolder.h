#pragma once
// The fixture of the tests of saves in folders other local users share: real users (see
// RealUsers.h), a sticky folder everyone may write, the saver's home with the writer's
// state folder in it, and a watcher that opens every file made in a folder.

#include "filewriter/Backups.h"
#include "savetexts/WriteErrorTexts.h"

#include "RealUsers.h"
#include "WriterFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>

namespace rw::test {

class SharedFolder : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { users = RealUsers::Make(why).release(); }
    static void TearDownTestSuite() {
        delete users;
        users = nullptr;
    }
    void SetUp() override {
        if (!users) GTEST_SKIP() << why;
        ::chmod(dir.File("").c_str(), 0755);
        shared = dir.File("shared");
        ::mkdir(shared.c_str(), 01777);
        ::chmod(shared.c_str(), 01777);
        // The saver's home, with the state folder in it.
        home = dir.File("home");
        ::mkdir(home.c_str(), 0700);
        ::chown(home.c_str(), users->saver.uid, users->saver.gid);
    }
    const RealUser& Saver() const { return users->saver; }
    const RealUser& Stranger() const { return users->stranger; }
    // A file of the saver's, mode 0600, at path.
    void SaversFile(const std::string& path, const std::vector<uint8_t>& bytes) const {
        PutFile(path, bytes);
        ::chown(path.c_str(), Saver().uid, Saver().gid);
        ::chmod(path.c_str(), 0600);
    }
    bool SaveAsSaver(const std::string& path, const std::vector<uint8_t>& bytes) const {
        bool saved = false;
        Saver().Run([&] {
            std::string error;
            saved = WriteFileSafely(path, bytes, error);
        });
        return saved;
    }
    // The state folder of user, theirs, below their own folder in the test's folder.
    std::string StateOf(const RealUser& user) const {
        const std::string own = dir.File(user.name), state = own + "/state";
        ::mkdir(own.c_str(), 0700);
        ::mkdir(state.c_str(), 0700);
        ::chown(own.c_str(), user.uid, user.gid);
        ::chown(state.c_str(), user.uid, user.gid);
        return state;
    }
    // A folder of the band's, owned by the owner, that the owner and the saver may write:
    // setgid (02770) unless mode says otherwise.
    std::string BandFolder(const std::string& name = "band", mode_t mode = 02770) const {
        const std::string folder = dir.File(name);
        ::mkdir(folder.c_str(), 0);
        ::chown(folder.c_str(), users->owner.uid, users->band);
        ::chmod(folder.c_str(), mode);
        return folder;
    }
    // A file of the owner's that the band may write.
    void BandFile(const std::string& path, const std::vector<uint8_t>& bytes) const {
        PutFile(path, bytes);
        ::chown(path.c_str(), users->owner.uid, users->band);
        ::chmod(path.c_str(), 0660);
    }
    std::optional<Backup> BackupAsSaver(const std::string& path) const {
        std::optional<Backup> backup;
        Saver().Run([&] { backup = BackupOf(path); });
        return backup;
    }

    static inline RealUsers* users = nullptr;
    static inline std::string why;
    TempFolder dir;
    std::string shared, home;
    StateFolder state{dir.File("home/state")};
};

// Watches folder as user while it lives, opening (as how says) every file made in it
// under a name other than skip, and doing with each what it is given.
class Watcher {
  public:
    Watcher(const RealUser& user, const std::string& folder, const std::string& skip, int how,
            std::function<void(int fd)> with)
        : side_([=, this, &user] {
              if (!user.Become()) return;
              const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
              ::inotify_add_watch(in, folder.c_str(), IN_CREATE | IN_MOVED_TO);
              ready_ = true;
              alignas(inotify_event) char events[8192];
              while (!done_) {
                  pollfd p{in, POLLIN, 0};
                  ::poll(&p, 1, 10);
                  const ssize_t n = ::read(in, events, sizeof events);
                  for (ssize_t at = 0; at < n;) {
                      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                      at += ssize_t(sizeof(inotify_event) + e->len);
                      if (!e->len || skip == e->name) continue;
                      const int fd = ::open((folder + "/" + e->name).c_str(), how | O_NONBLOCK);
                      if (fd < 0) continue;
                      ++opened_;
                      with(fd);
                      fds_.push_back(fd);
                  }
              }
              for (int fd : fds_) with(fd); // after the renames too
              ::close(in);
          }) {
        while (!ready_) std::this_thread::yield();
    }
    ~Watcher() { Stop(); }
    int Stop() {
        done_ = true;
        if (side_.joinable()) side_.join();
        return opened_;
    }

  private:
    std::atomic<bool> ready_{false}, done_{false};
    std::atomic<int> opened_{0};
    std::vector<int> fds_;
    std::thread side_;
};

} // namespace rw::test
