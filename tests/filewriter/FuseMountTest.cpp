// A save on a FUSE mount, where the kernel keeps a file's attributes for a while: a hard
// link another program made a moment ago is not in them, and a save that believed them
// would rename a new file over one name and part it from the other.

#include "savetexts/WriteErrorTexts.h"

#include "WriterFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

dev_t Device(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// A bindfs mount of from at to, keeping attributes for 30 s, while this lives; the
// bindfs process is this one's child, ended by its PID.
class FuseMount {
  public:
    FuseMount(const std::string& from, const std::string& to) : to_(to) {
        const dev_t before = Device(to);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("bindfs", "bindfs", "-f", "-o", "attr_timeout=30,entry_timeout=30",
                     from.c_str(), to.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            if (Device(to) != before) {
                mounted_ = true;
                return;
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1; // bindfs is missing, or refused to mount
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~FuseMount() {
        if (mounted_) ::umount2(to_.c_str(), MNT_DETACH);
        if (pid_ > 0) {
            if (!mounted_) ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;
    explicit operator bool() const { return mounted_; }

  private:
    std::string to_;
    pid_t pid_ = -1;
    bool mounted_ = false;
};

} // namespace

TEST(FuseMount, AHardLinkMadeAMomentAgoIsSeenAndTheNamesStayOneFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may mount a FUSE file system here";
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "no /dev/fuse here";
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const std::string back = dir.File("back"), at = dir.File("mnt");
    std::filesystem::create_directory(back);
    std::filesystem::create_directory(at);
    PutFile(back + "/set.syx", Content(5000, 1));
    const FuseMount mount(back, at);
    if (!mount) GTEST_SKIP() << "no FUSE mount can be made here (bindfs)";

    struct stat st {};
    ASSERT_EQ(::stat((at + "/set.syx").c_str(), &st), 0);
    std::filesystem::create_hard_link(back + "/set.syx", back + "/other.syx");
    ASSERT_EQ(::stat((at + "/set.syx").c_str(), &st), 0);
    if (st.st_nlink != 1) GTEST_SKIP() << "this mount keeps no attributes: nothing to show";

    const std::vector<uint8_t> saved = Content(3000, 2);
    std::string error;
    ASSERT_TRUE(WriteFileSafely(at + "/set.syx", saved, error)) << error;
    EXPECT_EQ(ReadFile(back + "/other.syx"), saved) << "the save parted the two names";
    EXPECT_EQ(ReadFile(back + "/set.syx"), saved);
    EXPECT_EQ(std::filesystem::hard_link_count(back + "/set.syx"), 2u);
}
