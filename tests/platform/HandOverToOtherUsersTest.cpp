// A launch and another user on the same machine: she may own a folder on the way to the
// socket, or run a listener of her own, and is never handed a file name.

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/SingleInstance.h"

using namespace rw;

namespace {

// Another user's listener, started in a child process as that user: prepare runs first
// (as that user), then it listens at path and answers 'Y' to whatever comes. Ready when
// this returns; Heard tells whether it got a byte, and ends it.
class StrangersListener {
  public:
    StrangersListener(const QByteArray& path, const std::function<void()>& prepare) {
        int ready[2], stop[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(stop), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(stop[1]);
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            prepare();
            const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
            if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                listen(listener, 8) != 0)
                _exit(4);
            (void)!write(ready[1], "r", 1);
            bool heard = false;
            for (;;) {
                pollfd waits[2] = {{listener, POLLIN, 0}, {stop[0], POLLIN, 0}};
                poll(waits, 2, -1);
                if (waits[1].revents) _exit(heard ? 1 : 0);
                const int peer = accept(listener, nullptr, nullptr);
                char byte = 0;
                pollfd in{peer, POLLIN, 0};
                while (poll(&in, 1, 2000) > 0 && read(peer, &byte, 1) == 1) {
                    heard = true;
                    (void)!send(peer, "YYYY", 4, MSG_NOSIGNAL);
                }
                close(peer);
            }
        }
        close(ready[1]);
        close(stop[0]);
        stop_ = stop[1];
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the other user's listener is there";
        close(ready[0]);
    }
    bool Heard() {
        close(stop_);
        int status = -1;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << status;
        return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }

  private:
    pid_t pid_ = -1;
    int stop_ = -1;
};

// A launch hands its names only to a program of its own user, in a folder no one else can
// change: not after the owner of the runtime folder's parent swapped the folder for hers,
// nor to her listener moved into the user's own folder.
TEST(HandOverToOtherUsers, AnotherUsersListenerIsNeverHandedAName) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const QTemporaryDir dir;
    // Hers to reach; no one's but root's to change.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()), 0755), 0);
    const QByteArray runtimeWas = qgetenv("XDG_RUNTIME_DIR"), tmpWas = qgetenv("TMPDIR");
    const QString parent = dir.filePath("hers"), runtime = parent + "/run";
    const QString own = dir.filePath("own"), elsewhere = dir.filePath("elsewhere");
    for (const QString& folder : {parent, own, elsewhere, dir.filePath("tmp")})
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chown(QFile::encodeName(parent), 65534, 65534), 0);
    ASSERT_EQ(chmod(QFile::encodeName(elsewhere), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(own), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(dir.filePath("tmp")));
    const QStringList names{"[LOAD] /home/owner/secret.syx"};
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_EQ(chmod(QFile::encodeName(runtime), 0700), 0);
        const QString socket = InstanceSocketName();
        ASSERT_FALSE(socket.isEmpty());
        const QByteArray hersAt = QFile::encodeName(runtime + "/Rigwright|DDE");
        StrangersListener swapped(hersAt, [&] {
            const QByteArray old = QFile::encodeName(parent + "/old");
            (void)!rename(QFile::encodeName(runtime), old.constData());
            (void)!mkdir(QFile::encodeName(runtime), 0700);
        });
        const HandOverResult result = HandOverToRunningInstance(names, socket);
        EXPECT_NE(result, HandOverResult::Accepted) << "round " << round;
        EXPECT_FALSE(swapped.Heard()) << "round " << round << ": the runtime folder swapped";
        QDir(parent).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(parent));
        ASSERT_EQ(chown(QFile::encodeName(parent), 65534, 65534), 0);

        const QByteArray moved = QFile::encodeName(elsewhere + "/Rigwright|DDE");
        StrangersListener inOwn(moved, [] {});
        const QString mine = own + "/Rigwright|DDE";
        ASSERT_EQ(rename(moved.constData(), QFile::encodeName(mine).constData()), 0);
        EXPECT_NE(HandOverToRunningInstance(names, mine), HandOverResult::Accepted)
            << "round " << round;
        EXPECT_FALSE(inOwn.Heard()) << "round " << round << ": her listener in the user's folder";
        unlink(QFile::encodeName(mine).constData());
    }
    for (const auto& [variable, was] :
         {std::pair{"XDG_RUNTIME_DIR", runtimeWas}, {"TMPDIR", tmpWas}})
        was.isNull() ? qunsetenv(variable) : qputenv(variable, was);
}

} // namespace
