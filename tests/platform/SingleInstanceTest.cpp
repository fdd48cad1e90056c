#include "platform/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rw;

namespace {

template <class Done> bool SpinUntil(Done done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The hand-over runs on its own thread, as in a second process; this thread serves.
bool HandOverServed(const QString& text, const QString& name) {
    std::atomic<int> result{-1};
    std::thread client([&] { result = HandOverToRunningInstance(text, 2000, name) ? 1 : 0; });
    SpinUntil([&] { return result != -1; });
    client.join();
    return result == 1;
}

// A socket file whose listener is gone, as a crashed instance leaves it.
void MakeStaleSocket(const QString& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = path.toLocal8Bit();
    std::memcpy(addr.sun_path, p.constData(), std::size_t(p.size()));
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString name() const { return dir.filePath("Rigwright|DDE"); }
};

} // namespace

TEST_F(SingleInstanceTest, AnswersBeforeItActs) {
    QStringList executed;
    InstanceServer server([](const QString& s) { return s.startsWith('['); });
    // Acting takes longer than the second start waits (a box the user reads).
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) {
        executed << s;
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    });
    ASSERT_TRUE(server.Listen(name()));

    std::atomic<int> accepted{-1}, refused{-1};
    std::thread client([&] {
        refused = !HandOverToRunningInstance("nothing", 2000, name());
        accepted = HandOverToRunningInstance("[LOAD] /a b/c d.syx", 2000, name());
    });
    SpinUntil([&] { return accepted != -1; }, 10000);
    client.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(executed, QStringList{"[LOAD] /a b/c d.syx"});
}

TEST_F(SingleInstanceTest, NoInstanceMeansNoHandOver) {
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(HandOverToRunningInstance("[ACTIVATE]", 2000, name()));
    MakeStaleSocket(name());
    EXPECT_FALSE(HandOverToRunningInstance("[ACTIVATE]", 2000, name()));
    EXPECT_LT(t.elapsed(), 1500) << "a missing or dead server is seen at once";
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplacedAndALiveOneKept) {
    MakeStaleSocket(name());
    InstanceServer first([](const QString&) { return true; });
    ASSERT_TRUE(first.Listen(name()));
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name()));

    InstanceServer second([](const QString&) { return true; });
    EXPECT_FALSE(second.Listen(name())) << "a live instance keeps its socket";
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name())) << "and still answers";
}

TEST_F(SingleInstanceTest, TheSocketIsTheUsersOwn) {
    InstanceServer server([](const QString&) { return true; });
    ASSERT_TRUE(server.Listen(name()));
    const QFileInfo socket(name());
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions{});
}

TEST_F(SingleInstanceTest, AnotherUserIsNotHeard) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    bool executed = false;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&] { executed = true; });
    ASSERT_TRUE(server.Listen(name()));
    // Even past the socket's permissions, the peer's user is checked.
    chmod(name().toLocal8Bit().constData(), 0777);
    chmod(dir.path().toLocal8Bit().constData(), 0777);

    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        _exit(HandOverToRunningInstance("[ACTIVATE]", 1000, name()) ? 1 : 0);
    }
    int status = -1;
    SpinUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    SpinUntil([] { return false; }, 50);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the hand-over was refused";
    EXPECT_FALSE(executed);
}
