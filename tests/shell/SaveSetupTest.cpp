/*
 * Checks which folder holds the program's state and what a save leaves behind when the system
 * stops the write. The first test changes XDG_STATE_HOME in the test process and puts it back. The
 * second works in a forked child, because a lowered hard limit stays for the life of an ordinary
 * process and a fatal signal would end the whole test run. The child reports through its exit
 * code, and the parent then looks at the files.
 */
#include "shell/SaveSetup.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "savetexts/WriteErrorTexts.h"

using namespace rw;

TEST(SaveSetup, TheStateFolderIsTheUsersOwnProgramFolderForState) {
    // A null array means the variable was not set, an empty one that it was set to nothing. The
    // restore at the end depends on that difference.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const QString own =
        "/" + QCoreApplication::organizationName() + "/" + QCoreApplication::applicationName();
    struct Case {
        const char* what;
        const char* value; // nullptr: not set
        QString folder;
    };
    const Case cases[] = {
        {"named", "/run/state", "/run/state" + own},
        {"not set", nullptr, QDir::homePath() + "/.local/state" + own},
        {"empty", "", QDir::homePath() + "/.local/state" + own},
        // A relative folder names no folder of the user's: the default stands.
        {"relative", "state", QDir::homePath() + "/.local/state" + own},
    };
    for (const Case& c : cases) {
        if (c.value)
            qputenv("XDG_STATE_HOME", c.value);
        else
            qunsetenv("XDG_STATE_HOME");
        EXPECT_EQ(StateFolder(), c.folder) << c.what;
    }
    if (saved.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", saved);
}

// A save past the process's file size limit fails like any full disk: the program lives
// on to say so, the old file is whole and no work file stays beside it.
TEST(SaveSetup, ASavePastTheFileSizeLimitFailsAndLeavesTheOldFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string target = QFile::encodeName(folder.filePath("lim.syx")).toStdString();
    // The sizes lie on both sides of the 50000 byte limit set below: the old file fits and the new
    // one doesn't.
    const std::vector<uint8_t> old(40000, 0x11), bigger(100000, 0x22);
    {
        std::ofstream out(target, std::ios::binary);
        out.write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
    }

    const pid_t child = ::fork();
    if (child == 0) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(folder.filePath("state")));
        PrepareSaves();
        // A write past this limit raises SIGXFSZ, which ends a process by default. Only if the
        // signal is ignored or handled does the write fail with EFBIG, whose text is "File too
        // large".
        const rlimit limit{50000, 50000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        // The child leaves through _exit, which runs no destructors: its copy of the QTemporaryDir
        // would otherwise delete the folder that the parent has yet to check.
        const bool saved = WriteFileSafely(target, bigger, error);
        ::_exit(!saved && error.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the save ended the process with signal "
                                   << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with \"File too large\"";

    std::ifstream in(target, std::ios::binary);
    const std::vector<uint8_t> now{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(now, old);
    // Only files are listed, so a state folder made by the child doesn't count here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lim.syx"});
}
