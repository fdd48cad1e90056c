// Saves where the system gives less than usual: a sandbox that refuses getrandom, a
// process without /proc, and a state folder holding files the writer did not make.

#include "filewriter/inner/WorkFiles.h"
#include "savetexts/WriteErrorTexts.h"

#include "WriterFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rw;
using namespace rw::test;

namespace {

// Makes every getrandom call of this process fail with ENOSYS, as a sandbox may.
bool RefuseGetrandom() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getrandom, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The saves every case makes: a new file, one replaced, one written in place; 0 when
// each holds what was saved, else the number of the first that did not.
int Saves(const std::string& folder) {
    const std::string path = folder + "/set.syx", linked = folder + "/linked.syx";
    std::string error;
    const std::vector<uint8_t> bytes{1, 2, 3};
    if (!WriteFileSafely(path, bytes, error) || ReadFile(path) != bytes) return 1;
    if (!WriteFileSafely(path, std::vector<uint8_t>{4}, error) ||
        ReadFile(path) != std::vector<uint8_t>{4})
        return 2;
    std::filesystem::create_hard_link(path, linked);
    if (!WriteFileSafely(linked, bytes, error) || ReadFile(path) != bytes) return 3;
    return 0;
}

} // namespace

TEST(SparseSystem, SavesGoOnWhereGetrandomIsRefused) {
    TempFolder dir;
    StateFolder state(dir.File("state"));
    const int result = InChild([&] { return RefuseGetrandom() ? Saves(dir.File("")) : 100; });
    if (result == 100) GTEST_SKIP() << "no seccomp filter can be set here";
    EXPECT_EQ(result, 0) << "-1: the save never returned; else the save that failed";
    EXPECT_EQ(state.Left(), std::vector<std::string>{}) << Joined(state.Left());
}

TEST(SparseSystem, SavesGoOnWithoutProc) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can take /proc from a process";
    struct Case {
        const char* what;
        uid_t uid; // root may name an unnamed file without /proc; a user may not
    };
    for (const Case c : {Case{"as root", 0}, Case{"as a user", 65534}}) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        ::chmod(dir.File("").c_str(), 0755);
        const std::string folder = dir.File("sets"), stateFolder = dir.File("state");
        for (const std::string& f : {folder, stateFolder}) {
            ::mkdir(f.c_str(), 0700);
            ::chown(f.c_str(), c.uid, c.uid);
        }
        const int result = InChild([&] {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::umount2("/proc", MNT_DETACH) != 0 || ::access("/proc/self", F_OK) == 0)
                return 100;
            if (::setresgid(c.uid, c.uid, c.uid) != 0 || ::setresuid(c.uid, c.uid, c.uid) != 0)
                return 101;
            SetSaveStateFolder(stateFolder);
            return Saves(folder);
        });
        if (result == 100) GTEST_SKIP() << "/proc can't be taken from a process here";
        EXPECT_EQ(result, 0) << "the save that failed";
        EXPECT_EQ(Sorted(NamesIn(folder)), (std::vector<std::string>{"linked.syx", "set.syx"}));
        EXPECT_EQ(NamesIn(stateFolder + "/work"), std::vector<std::string>{});
    }
}

TEST(SparseSystem, OnlyTheWritersOwnEntriesGoFromTheStateFolder) {
    TempFolder dir;
    StateFolder state(dir.File("state"));
    std::filesystem::create_directory(state.Path() + "/work");
    // The user's own files there, one empty and one named by the path of a file.
    PutFile(state.Path() + "/work/notes.txt", {'n'});
    PutFile(state.Path() + "/work/empty", {});
    std::string error;
    ASSERT_TRUE(WriteFileSafely(dir.File("set.syx"), std::vector<uint8_t>{1}, error)) << error;
    RemoveLeftovers();
    EXPECT_EQ(NamesIn(state.Path() + "/work"), (std::vector<std::string>{"empty", "notes.txt"}));
}
