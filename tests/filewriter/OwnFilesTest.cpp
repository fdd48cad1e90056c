// The guarded reads and writes of a program's own small files, with what another user can
// put at the name: a link, a FIFO, a device, or a file of her own.

#include "filewriter/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "../support/FifoWait.h"
#include "RealUsers.h"
#include "StoppingCalls.h"
#include "WriterFixtures.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

class OwnFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/own-files-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        top = name;
        Put(top + "/private", "secret line\n");
        ::chmod((top + "/private").c_str(), 0600);
    }
    void TearDown() override { fs::remove_all(top); }
    static void Put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string At(const char* name) const { return top + "/" + name; }

    std::string top;
};

TEST_F(OwnFilesTest, OnlyARegularFileIsReadAndAFifoNeverWaitsForAWriter) {
    Put(At("plain"), "a=1\n");
    Put(At("large"), std::string(100, 'x'));
    fs::create_symlink(At("private"), At("link"));
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    fs::create_directory(At("folder"));
    const struct {
        const char* name;
        OwnFileFault fault;
        std::string bytes;
    } cases[] = {
        {"plain", OwnFileFault::None, "a=1\n"},
        {"missing", OwnFileFault::Missing, ""},
        {"link", OwnFileFault::NotRegular, ""},
        {"fifo", OwnFileFault::NotRegular, ""},
        {"folder", OwnFileFault::NotRegular, ""},
        {"large", OwnFileFault::TooLarge, std::string(64, 'x')},
    };
    for (const auto& c : cases) {
        OwnFileRead read;
        EXPECT_TRUE(
            test::EndsWithoutAWriter([&] { read = ReadOwnFile(At(c.name), 64); }, At("fifo")))
            << c.name;
        EXPECT_EQ(read.fault, c.fault) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
    }
}

// Nothing but a regular file is written over; a link's target and a device stay as they
// were, and the name keeps what was there.
TEST_F(OwnFilesTest, AWriteRefusesALinkAFifoAndADevice) {
    fs::create_symlink(At("private"), At("link"));
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::mknod(At("device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    for (const char* name : {"link", "fifo", "device"}) {
        if (!root && std::string(name) == "device") continue;
        const fs::file_type before = fs::symlink_status(At(name)).type();
        EXPECT_EQ(WriteOwnFile(At(name), "b=2\n").fault, OwnFileFault::NotRegular) << name;
        EXPECT_EQ(fs::symlink_status(At(name)).type(), before) << name;
    }
    EXPECT_EQ(Contents(At("private")), "secret line\n");
    for (const auto& entry : fs::directory_iterator(top))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".new")) << "left over";
}

// Root writing a user's file keeps it hers: owner, group and mode as they were. A new
// file is made as the kernel makes one.
TEST_F(OwnFilesTest, AFileRewrittenKeepsItsOwnerGroupAndMode) {
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteOwnFile(At("new"), "n=1\n"));
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(At("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(Contents(At("new")), "n=1\n");

    std::string why;
    auto users = test::RealUsers::Make(why);
    if (!users) GTEST_SKIP() << why;
    Put(At("hers"), "h=1\n");
    ASSERT_EQ(::chown(At("hers").c_str(), users->owner.uid, users->band), 0);
    ASSERT_EQ(::chmod(At("hers").c_str(), 0640), 0);
    ASSERT_TRUE(WriteOwnFile(At("hers"), "h=2\n"));
    ASSERT_EQ(::stat(At("hers").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, users->owner.uid);
    EXPECT_EQ(st.st_gid, users->band);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Contents(At("hers")), "h=2\n");
}

// The bytes a process has handed to write() so far (wchar of /proc/PID/io), or -1.
long long BytesWritten(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return -1;
}

// A large settings file whose write is killed from outside part-way (SIGKILL, as the
// system ends a program): nothing is left that the next write does not remove, also
// where the file system takes no unnamed files and the work file has a name.
TEST_F(OwnFilesTest, AWriteKilledPartWayLeavesNothingTheNextWriteDoesNotRemove) {
    test::StateFolder state(At("state"));
    const std::string path = At("settings.ini"), large(256 << 20, 'x');
    Put(path, "a=1\n");
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed work files" : "named work files");
        test::StoppingCalls calls;
        calls.noUnnamedFiles = !unnamed;
        const pid_t child = ::fork();
        if (child == 0) {
            (void)WriteOwnFile(path, large);
            ::_exit(0);
        }
        const long long before = BytesWritten(child);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (BytesWritten(child) - before < (16 << 20) &&
               std::chrono::steady_clock::now() < deadline)
            ::usleep(200);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the write ended before it could be killed";
        EXPECT_EQ(Contents(path), "a=1\n");
        ASSERT_TRUE(WriteOwnFile(path, "b=2\n"));
        EXPECT_EQ(Contents(path), "b=2\n");
        EXPECT_EQ(test::NamesIn(top),
                  (std::vector<std::string>{"private", "settings.ini", "state"}));
        EXPECT_EQ(state.Left(), std::vector<std::string>{}) << test::Joined(state.Left());
        Put(path, "a=1\n");
    }
}

} // namespace
} // namespace rw
