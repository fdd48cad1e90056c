/*
 * Checks the temporary archive folders with real processes: a forked child makes a copy and dies
 * by SIGKILL, then the parent looks at what remains. Both tests get their leftover from the same
 * helper, which hands back the copy's path through a pipe. One test then expects that copy to be
 * removed while one in use stays; the other opens the base to all users first and expects the copy
 * to stay.
 */
#include "shell/TemporaryArchives.h"

#include <filesystem>
#include <fstream>

#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rw;

namespace {

namespace fs = std::filesystem;

// A program that makes its temporary copy and is then killed.
std::string CopyOfAKilledProgram(const std::string& shared, const std::string& name) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // SIGKILL runs no destructors, so this object never gets to tidy up and its folder and
        // copy stay on disk.
        TemporaryArchiveFolders folders(shared, name);
        if (folders.RunFolder().empty()) ::_exit(1);
        const std::string copy = folders.RunFolder() + "/GT3abcdef";
        std::ofstream(copy) << "PK archive";
        (void)!::write(pipeFds[1], copy.data(), copy.size());
        ::close(pipeFds[1]);
        ::raise(SIGKILL);
    }
    ::close(pipeFds[1]);
    std::string copy;
    char buffer[512];
    // Reading ends only when each write end is closed: the parent closes its own above, and the
    // child's closes at the latest with its death.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        copy.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that found no run folder leaves through _exit(1), which fails here and yields an
    // empty path.
    EXPECT_TRUE(WIFSIGNALED(status));
    return copy;
}

TEST(TemporaryArchives, TheCopyOfAKilledProgramIsRemovedAtTheNextStartAndNoneInUse) {
    QTemporaryDir dir;
    const std::string shared = dir.path().toStdString();
    const std::string base = shared + "/rigwright-test";
    const std::string leftOver = CopyOfAKilledProgram(shared, "rigwright-test");
    ASSERT_FALSE(leftOver.empty());
    ASSERT_TRUE(fs::exists(leftOver));

    // A running program's copy stays, whoever looks.
    TemporaryArchiveFolders running(shared, "rigwright-test");
    const std::string inUse = running.RunFolder() + "/GT3123456";
    std::ofstream(inUse) << "PK";
    TemporaryArchiveFolders next(shared, "rigwright-test");
    EXPECT_EQ(next.RemoveLeftovers(), 1);
    EXPECT_FALSE(fs::exists(leftOver));
    EXPECT_FALSE(fs::exists(fs::path(leftOver).parent_path())) << "its folder goes too";
    EXPECT_TRUE(fs::exists(inUse));
    struct stat st {};
    ASSERT_EQ(::stat(base.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "private to the user";
}

// A base that others may write is not the user's own: nothing is made or removed in it,
// and the copies go to another folder of the user's own beside it.
TEST(TemporaryArchives, ABaseOthersMayWriteIsNeitherUsedNorCleaned) {
    QTemporaryDir dir;
    const std::string shared = dir.path().toStdString();
    const std::string leftOver = CopyOfAKilledProgram(shared, "shared");
    ASSERT_FALSE(leftOver.empty());
    ::chmod((shared + "/shared").c_str(), 0777);
    TemporaryArchiveFolders folders(shared, "shared");
    EXPECT_EQ(folders.RemoveLeftovers(), 0);
    EXPECT_TRUE(fs::exists(leftOver));
    const fs::path run = folders.RunFolder();
    ASSERT_FALSE(run.empty());
    // The run folder lies two levels below the shared one, as in shared/shared-.../run.
    EXPECT_EQ(run.parent_path().parent_path(), fs::path(shared));
    EXPECT_TRUE(run.parent_path().filename().string().starts_with("shared-")) << run.parent_path();
}

} // namespace
