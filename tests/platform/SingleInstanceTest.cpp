#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/LocalSocket.h"
#include "platform/NameBytes.h"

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
    std::thread client([&] {
        result = HandOverToRunningInstance(text, name) == HandOverResult::Accepted ? 1 : 0;
    });
    SpinUntil([&] { return result != -1; });
    client.join();
    return result == 1;
}

// Hands a marker over and waits until the server has acted on it: what came before it
// has been dealt with by then. The marker is taken off executed again.
void AfterAMarker(const QString& name, QStringList& executed) {
    const QString marker = "[LOAD] /marker.syx";
    ASSERT_TRUE(HandOverServed(marker, name));
    ASSERT_TRUE(SpinUntil([&] { return executed.contains(marker); }));
    executed.removeAll(marker);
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

// Takes the name and serves on it at once.
bool Serving(InstanceServer& server, const QString& name) {
    if (server.ClaimName(name) != InstanceServer::Claim::Mine) return false;
    server.Serve();
    return true;
}

QByteArray Path(const QString& name) {
    return QFile::encodeName(name);
}

// A name of exactly length bytes in a folder made for it under dir.
QString NameOfLength(const QTemporaryDir& dir, int length) {
    const QString file = "/Rigwright|DDE";
    const QString folder = dir.path() + '/';
    const QString padded = folder + QString(length - int(folder.size() + file.size()), 'p');
    QDir().mkpath(padded);
    QFile::setPermissions(padded, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return padded + file;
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
    ASSERT_TRUE(Serving(server, name()));

    std::atomic<int> accepted{-1}, refused{-1};
    std::thread client([&] {
        refused = HandOverToRunningInstance("nothing", name()) == HandOverResult::Refused;
        accepted =
            HandOverToRunningInstance("[LOAD] /a b/c d.syx", name()) == HandOverResult::Accepted;
    });
    SpinUntil([&] { return accepted != -1 && !executed.isEmpty(); }, 10000);
    client.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(executed, QStringList{"[LOAD] /a b/c d.syx"});
}

TEST_F(SingleInstanceTest, AFileNameThatIsNotUtf8IsHandedOverAsTheBytesItIs) {
    QStringList executed;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { executed << s; });
    ASSERT_TRUE(Serving(server, name()));
    const QString request = "[LOAD] " + NameFromBytes("/a/caf\xe9.syx");
    std::atomic<int> accepted{-1};
    std::thread client(
        [&] { accepted = HandOverToRunningInstance(request, name()) == HandOverResult::Accepted; });
    SpinUntil([&] { return accepted != -1 && !executed.isEmpty(); }, 10000);
    client.join();
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(executed.size(), 1);
    EXPECT_EQ(NameBytes(executed[0]), QByteArray("[LOAD] /a/caf\xe9.syx"));
}

// A start takes the name before its main window is up; a second start meanwhile finds it
// taken, waits in the queue and is served once the first serves.
TEST_F(SingleInstanceTest, AStartThatTookTheNameServesTheOnesThatCameMeanwhile) {
    QStringList executed;
    InstanceServer first([](const QString&) { return true; });
    QObject::connect(&first, &InstanceServer::Executed, [&](const QString& s) { executed << s; });
    ASSERT_EQ(first.ClaimName(name()), InstanceServer::Claim::Mine);
    InstanceServer second([](const QString&) { return true; });
    EXPECT_EQ(second.ClaimName(name()), InstanceServer::Claim::Taken);

    std::atomic<int> result{-1};
    std::atomic<bool> waiting{false};
    std::thread client([&] {
        const auto wait = [&](int fd, short events, int timeoutMs) {
            waiting = waiting || events == POLLIN; // its request sent, for the answer
            pollfd p{fd, events, 0};
            poll(&p, 1, timeoutMs);
            return true;
        };
        result = int(HandOverToRunningInstance("[LOAD] /b.syx", name(), wait));
    });
    ASSERT_TRUE(SpinUntil([&] { return waiting.load(); }));
    EXPECT_EQ(result, -1) << "it waits while the first is not serving yet";
    first.Serve();
    SpinUntil([&] { return result != -1 && !executed.isEmpty(); });
    client.join();
    EXPECT_EQ(result, int(HandOverResult::Accepted));
    EXPECT_EQ(executed, QStringList{"[LOAD] /b.syx"});
}

// A program that took the name and does not take a start's hand-over (still starting,
// stopped, or busy with other peers until its queue is full) keeps the start waiting, in
// the wait it is given, whatever it waits for: a place in the queue, room for a long
// request, or the answer. There the user may wait on or give up; a start that gives up
// leaves its request unanswered, so the program never acts on it.
TEST_F(SingleInstanceTest, AStartTheProgramDoesNotTakeWaitsOnOrGivesUpAsTheUserSays) {
    const struct {
        const char* what;
        bool fullQueue;
        int requestBytes;
    } holds[] = {{"the answer", false, 14},
                 {"a place in the queue", true, 14},
                 {"room for a long request", false, 600000}};
    for (const auto& h : holds) {
        for (const bool waitsOn : {true, false}) {
            SCOPED_TRACE(testing::Message() << h.what << (waitsOn ? ", waits on" : ", gives up"));
            QTemporaryDir folder;
            const QString at = folder.filePath("Rigwright|DDE");
            QStringList executed;
            InstanceServer first([](const QString&) { return true; });
            QObject::connect(&first, &InstanceServer::Executed,
                             [&](const QString& s) { executed << s; });
            ASSERT_EQ(first.ClaimName(at), InstanceServer::Claim::Mine);
            std::vector<Descriptor> queue;
            for (bool busy = false; h.fullQueue && !busy;) {
                queue.push_back(ConnectLocal(Path(at).constData(), 0, &busy));
                if (!queue.back().Open()) {
                    ASSERT_TRUE(busy);
                }
            }
            const QString request = "[LOAD] /" + QString(h.requestBytes - 8, 'b');
            std::atomic<bool> waiting{false};
            std::atomic<int> result{-1};
            std::thread client([&] {
                const auto wait = [&](int fd, short events, int timeoutMs) {
                    waiting = true;
                    if (!waitsOn) return false;
                    pollfd p{fd, events, 0};
                    poll(&p, 1, timeoutMs < 0 ? 5000 : timeoutMs);
                    return true;
                };
                result = int(HandOverToRunningInstance(request, at, wait));
            });
            EXPECT_TRUE(SpinUntil([&] { return waiting.load(); }, 3000))
                << "the start waits where the user can give up";
            queue.clear(); // those peers leave
            first.Serve();
            SpinUntil([&] { return result != -1; });
            client.join();
            AfterAMarker(at, executed);
            EXPECT_EQ(result, int(waitsOn ? HandOverResult::Accepted : HandOverResult::GaveUp));
            EXPECT_EQ(executed.size(), waitsOn ? 1 : 0);
        }
    }
}

// A peer that has its answer and stays (stopped, or keeping the connection on purpose)
// would hold one of the few connections served at once for as long as it liked: it is
// closed a moment later. It is still there with the answer delivered, which it reads
// when it runs, so its request is acted on.
TEST_F(SingleInstanceTest, APeerThatStaysAfterItsAnswerIsClosedSoonAndActedOn) {
    for (const bool reads : {true, false}) {
        SCOPED_TRACE(reads ? "reads the answer and stays" : "stays with the answer unread");
        QTemporaryDir folder;
        const QString at = folder.filePath("Rigwright|DDE");
        QStringList executed;
        InstanceServer server([](const QString&) { return true; });
        QObject::connect(&server, &InstanceServer::Executed,
                         [&](const QString& s) { executed << s; });
        ASSERT_TRUE(Serving(server, at));

        const Descriptor peer = ConnectLocal(Path(at).constData(), 1000);
        const char frame[] = {0, 0, 0, 10, '[', 'A', 'C', 'T', 'I', 'V', 'A', 'T', 'E', ']'};
        ASSERT_TRUE(SendAll(peer.Get(), frame, sizeof frame, 1000));
        ASSERT_TRUE(SpinUntil([&] {
            pollfd p{peer.Get(), POLLIN, 0};
            return poll(&p, 1, 0) == 1;
        }));
        QElapsedTimer sinceAnswer;
        sinceAnswer.start();
        char answer = 0;
        if (reads) {
            ASSERT_EQ(ReceiveWaiting(peer.Get(), &answer, 1), 1);
        }
        const auto closed = [&] {
            pollfd p{peer.Get(), POLLRDHUP, 0};
            return poll(&p, 1, 0) == 1;
        };
        EXPECT_TRUE(SpinUntil(closed, 6000)) << "the program closed its end";
        EXPECT_LT(sinceAnswer.elapsed(), 3000);
        if (!reads) {
            EXPECT_EQ(ReceiveWaiting(peer.Get(), &answer, 1), 1) << "still there to read";
        }
        EXPECT_EQ(answer, 'Y');
        EXPECT_TRUE(SpinUntil([&] { return !executed.isEmpty(); }));
        EXPECT_EQ(executed, QStringList{"[ACTIVATE]"});
    }
}

// A start that finds its runtime folder unusable runs on its own: nobody can be holding
// the name there.
TEST_F(SingleInstanceTest, ANameThatCanNotBeMadeIsNotTaken) {
    InstanceServer server([](const QString&) { return true; });
    EXPECT_EQ(server.ClaimName(dir.filePath("gone/Rigwright|DDE")), InstanceServer::Claim::Failed);
}

TEST_F(SingleInstanceTest, NoInstanceMeansNoHandOver) {
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(HandOverToRunningInstance("[ACTIVATE]", name()), HandOverResult::NoInstance);
    MakeStaleSocket(name());
    EXPECT_EQ(HandOverToRunningInstance("[ACTIVATE]", name()), HandOverResult::NoInstance);
    EXPECT_LT(t.elapsed(), 1500) << "a missing or dead server is seen at once";
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplacedAndALiveOneKept) {
    MakeStaleSocket(name());
    InstanceServer first([](const QString&) { return true; });
    ASSERT_TRUE(Serving(first, name()));
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name()));

    InstanceServer second([](const QString&) { return true; });
    EXPECT_EQ(second.ClaimName(name()), InstanceServer::Claim::Taken)
        << "a live instance keeps its socket";
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name())) << "and still answers";
}

TEST_F(SingleInstanceTest, TheSocketIsTheUsersOwn) {
    InstanceServer server([](const QString&) { return true; });
    // Whatever the umask lets through.
    const mode_t umaskWas = umask(0);
    const bool listening = Serving(server, name());
    umask(umaskWas);
    ASSERT_TRUE(listening);
    struct stat socket {};
    ASSERT_EQ(stat(Path(name()).constData(), &socket), 0);
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_mode & 0777, 0600u);
}

TEST_F(SingleInstanceTest, TheSocketFileGoesWithItsServer) {
    auto first = std::make_unique<InstanceServer>([](const QString&) { return true; });
    ASSERT_TRUE(Serving(*first, name()));
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(name()));

    // A server taken over (its file replaced by a successor's) leaves the successor's.
    auto stuck = std::make_unique<InstanceServer>([](const QString&) { return true; });
    ASSERT_TRUE(Serving(*stuck, name()));
    ASSERT_EQ(unlink(Path(name()).constData()), 0);
    InstanceServer successor([](const QString&) { return true; });
    ASSERT_TRUE(Serving(successor, name()));
    stuck.reset();
    EXPECT_TRUE(QFileInfo::exists(name()));
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name()));
}

TEST_F(SingleInstanceTest, ASocketPathMustFitTheAddress) {
    // The address holds 108 bytes, the terminating zero among them.
    const struct {
        int length;
        bool fits;
    } cases[] = {{107, true}, {108, false}, {200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString longName = NameOfLength(dir, c.length);
        ASSERT_EQ(Path(longName).size(), c.length);
        InstanceServer server([](const QString&) { return true; });
        EXPECT_EQ(Serving(server, longName), c.fits);
        EXPECT_EQ(server.IsListening(), c.fits);
        EXPECT_EQ(HandOverServed("[ACTIVATE]", longName), c.fits);
    }
}

TEST_F(SingleInstanceTest, AMisbehavingPeerIsDroppedWhileOthersAreServed) {
    const auto length = [](quint32 n) {
        const char bytes[] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        return QByteArray(bytes, 4);
    };
    const struct {
        const char* what;
        QByteArray sends;
        bool leaves;    // the peer closes its end after sending
        bool cutAtOnce; // else the server's deadline ends it
    } cases[] = {
        {"silent", "", false, false},
        {"half a length", length(10).left(2), false, false},
        {"part of a frame", length(10) + "[ACT", false, false},
        {"leaves mid-frame", length(10) + "[ACT", true, true},
        {"length past the limit", length((1 << 20) + 1) + "[ACTIVATE]", false, true},
    };
    QStringList executed;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { executed << s; });
    ASSERT_TRUE(Serving(server, name()));

    QElapsedTimer sinceSent;
    sinceSent.start();
    std::vector<Descriptor> peers;
    for (const auto& c : cases) {
        peers.push_back(ConnectLocal(Path(name()).constData(), 1000));
        ASSERT_TRUE(peers.back().Open()) << c.what;
        ASSERT_TRUE(
            SendAll(peers.back().Get(), c.sends.constData(), std::size_t(c.sends.size()), 1000))
            << c.what;
        if (c.leaves) peers.back().Reset();
    }
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name())) << "nobody waits on those peers";

    // Each peer still there sees its end closed, with no answer: when it is cut off at
    // once, before the deadline, else not before.
    std::vector<long> got(peers.size(), 0);
    std::vector<qint64> closedAt(peers.size(), -1);
    SpinUntil(
        [&] {
            bool all = true;
            for (std::size_t i = 0; i < peers.size(); ++i) {
                char answer = 0;
                if (peers[i].Open() && got[i] == 0 &&
                    (got[i] = ReceiveWaiting(peers[i].Get(), &answer, 1)) != 0)
                    closedAt[i] = sinceSent.elapsed();
                all = all && (!peers[i].Open() || got[i] != 0);
            }
            return all;
        },
        10000);
    for (std::size_t i = 0; i < peers.size(); ++i) {
        if (!peers[i].Open()) continue;
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(got[i], -1) << "closed, unanswered";
        EXPECT_GE(closedAt[i], 0);
        if (cases[i].cutAtOnce)
            EXPECT_LT(closedAt[i], 4000);
        else
            EXPECT_GE(closedAt[i], 4000);
    }
    EXPECT_EQ(executed, QStringList{"[ACTIVATE]"});
}

TEST_F(SingleInstanceTest, AHandOverPastTheLimitIsRefusedWithoutASignal) {
    InstanceServer server([](const QString&) { return true; });
    ASSERT_TRUE(Serving(server, name()));
    // The server cuts it off after the length while it is still being sent; a broken
    // pipe must not end this process.
    EXPECT_FALSE(HandOverServed("[LOAD] " + QString((1 << 20) + 1, 'x'), name()));
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name()));
}

TEST_F(SingleInstanceTest, AnotherUserIsNotHeard) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    QStringList executed;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { executed << s; });
    ASSERT_TRUE(Serving(server, name()));
    // Even past the socket's permissions, the peer's user is checked.
    chmod(name().toLocal8Bit().constData(), 0777);
    chmod(dir.path().toLocal8Bit().constData(), 0777);

    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        // By hand: the launch's own side would not even send to a folder not its own.
        const Descriptor s = ConnectLocal(Path(name()).constData(), 1000);
        const char frame[] = {0, 0, 0, 10, '[', 'A', 'C', 'T', 'I', 'V', 'A', 'T', 'E', ']'};
        char answer = 0;
        _exit(s.Open() && SendAll(s.Get(), frame, sizeof frame, 1000) &&
                      ReceiveAll(s.Get(), &answer, 1, 2000) && answer == 'Y'
                  ? 1
                  : 0);
    }
    int status = -1;
    SpinUntil([&] { return waitpid(child, &status, WNOHANG) == child; });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the hand-over was refused";
    chmod(dir.path().toLocal8Bit().constData(), 0700); // the user's own again, to hand over
    AfterAMarker(name(), executed);
    EXPECT_TRUE(executed.isEmpty());
}

// A request is acted on only once its peer has taken the answer: a second start that gave
// up before reading it must not have its file open here.
TEST_F(SingleInstanceTest, ARequestIsActedOnOnlyWhenItsPeerTookTheAnswer) {
    const struct {
        const char* what;
        bool waitsForAnswer; // until the answer has arrived
        bool reads;          // and reads it before it leaves
        bool acted;
    } cases[] = {
        {"reads the answer, then leaves", true, true, true},
        {"leaves with the answer unread", true, false, false},
        {"leaves before the answer", false, false, false},
    };
    QStringList executed;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { executed << s; });
    ASSERT_TRUE(Serving(server, name()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        executed.clear();
        const QByteArray text = "[LOAD] /sets/b.syx";
        QByteArray frame(4, 0);
        frame[3] = char(text.size());
        frame += text;
        std::atomic<bool> done{false};
        std::thread peer([&] {
            Descriptor s = ConnectLocal(Path(name()).constData(), 1000);
            SendAll(s.Get(), frame.constData(), std::size_t(frame.size()), 1000);
            if (c.waitsForAnswer) {
                pollfd p{s.Get(), POLLIN, 0};
                poll(&p, 1, 3000);
                char answer = 0;
                if (c.reads) ReceiveAll(s.Get(), &answer, 1, 1000);
            }
            done = true;
        });
        SpinUntil([&] { return done.load(); });
        peer.join();
        AfterAMarker(name(), executed);
        EXPECT_EQ(executed.size(), c.acted ? 1 : 0);
    }
}

// Thousands of peers of the same user that connect and stay: when the program runs out
// of descriptors it waits for some to come free, rather than trying again at once for as
// long as they stay; afterwards a hand-over is served again.
TEST_F(SingleInstanceTest, AFloodOfConnectionsDoesNotMakeTheServerSpin) {
    InstanceServer server([](const QString&) { return true; });
    ASSERT_TRUE(Serving(server, name()));
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const QByteArray path = Path(name());
    const pid_t flood = fork();
    if (flood == 0) {
        // Only system calls here: the child of a program with threads.
        close(ready[0]);
        close(release[1]);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        for (int i = 0; i < 400; ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0) break;
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) close(fd);
        }
        const char one = 1;
        if (write(ready[1], &one, 1) != 1) _exit(1);
        char end;
        while (read(release[0], &end, 1) > 0) {
        }
        _exit(0);
    }
    ASSERT_GT(flood, 0);
    close(ready[1]);
    close(release[0]);
    // Room for a few of them only.
    rlimit was{};
    getrlimit(RLIMIT_NOFILE, &was);
    int open = 0;
    for (int fd = 0; fd < 1024; ++fd) open += fcntl(fd, F_GETFD) != -1;
    rlimit few = was;
    few.rlim_cur = rlim_t(open + 8);
    setrlimit(RLIMIT_NOFILE, &few);
    char one;
    ASSERT_EQ(read(ready[0], &one, 1), 1);

    // One second of the event loop waiting for events, as the program's does.
    timespec before{}, after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    const double busy =
        double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
    close(release[1]);
    waitpid(flood, nullptr, 0);
    close(ready[0]);
    setrlimit(RLIMIT_NOFILE, &was);
    EXPECT_LT(busy, 0.25) << "seconds of processor time in one second";
    EXPECT_TRUE(HandOverServed("[ACTIVATE]", name())) << "served again once they left";
}

// Strings handed over on one connection are answered one by one and acted on in order,
// together up to past what one string may hold.
TEST_F(SingleInstanceTest, SeveralStringsOnOneConnectionAreEachActedOnOnceInOrder) {
    QStringList executed;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { executed << s; });
    ASSERT_TRUE(Serving(server, name()));
    const QStringList strings{"[LOAD] " + QString(MaxExecuteBytes - 7, 'a'),
                              "[LOAD] " + QString(MaxExecuteBytes - 7, 'b'), "[LOAD] /c.syx"};
    std::atomic<int> result{-1};
    std::thread client([&] { result = int(HandOverToRunningInstance(strings, name())); });
    SpinUntil([&] { return result != -1 && executed.size() == 3; }, 10000);
    client.join();
    EXPECT_EQ(result, int(HandOverResult::Accepted));
    EXPECT_EQ(executed, strings);
}

// The socket's folder is the user's own whatever the environment says: the runtime
// folder only when nobody else may use it, else one made or checked in the temporary
// folder; where that one is not the user's own, closed to others and not a link, another
// of the user's own beside it, said.
TEST_F(SingleInstanceTest, TheSocketsFolderIsOneOnlyTheUserCanUse) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
    const QByteArray runtimeWas = qgetenv("XDG_RUNTIME_DIR"), tmpWas = qgetenv("TMPDIR");
    const QString runtime = dir.filePath("runtime"), tmp = dir.filePath("tmp");
    const QString own = tmp + "/rigwright-0";
    const QByteArray ownPath = QFile::encodeName(own);
    QDir().mkpath(runtime);
    QDir().mkpath(tmp);
    qputenv("TMPDIR", QFile::encodeName(tmp));
    enum class In { Runtime, Own, Beside };
    const struct {
        const char* what;
        std::function<void()> prepare;
        In socketIn;
        const char* elsewhere; // why own is passed over
    } cases[] = {
        {"a private runtime folder", [&] { chmod(QFile::encodeName(runtime), 0700); }, In::Runtime,
         ""},
        {"a runtime folder open to others", [&] { chmod(QFile::encodeName(runtime), 0755); },
         In::Own, ""},
        {"no runtime folder: one is made", [] { qunsetenv("XDG_RUNTIME_DIR"); }, In::Own, ""},
        {"another user's", [&] { EXPECT_EQ(chown(ownPath, 65534, 65534), 0); }, In::Beside,
         "belongs to another user"},
        {"the user's, open to others",
         [&] {
             EXPECT_EQ(chown(ownPath, 0, 0), 0);
             EXPECT_EQ(chmod(ownPath, 0750), 0);
         },
         In::Beside, "is open to other users"},
        {"a link to the user's folder",
         [&] {
             EXPECT_EQ(rmdir(ownPath), 0);
             EXPECT_EQ(symlink(QFile::encodeName(runtime), ownPath), 0);
         },
         In::Beside, "is not a folder"},
    };
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QString beside;
    for (const auto& c : cases) {
        c.prepare();
        QString why, elsewhere;
        const QString socket = InstanceSocketName(&why, &elsewhere);
        const QString folder = QFileInfo(socket).path();
        EXPECT_TRUE(why.isEmpty()) << c.what << ": " << why.toStdString();
        EXPECT_TRUE(socket.endsWith("/Rigwright|DDE")) << c.what;
        switch (c.socketIn) {
        case In::Runtime:
            EXPECT_EQ(folder, runtime) << c.what;
            break;
        case In::Own:
            EXPECT_EQ(folder, own) << c.what;
            break;
        case In::Beside:
            EXPECT_TRUE(folder.startsWith(own + "-")) << c.what << ": " << folder.toStdString();
            if (beside.isEmpty()) beside = folder;
            EXPECT_EQ(folder, beside) << c.what << ": every launch comes to the same one";
            break;
        }
        EXPECT_TRUE(elsewhere.contains(c.elsewhere) && (*c.elsewhere == 0) == elsewhere.isEmpty() &&
                    (elsewhere.isEmpty() || elsewhere.contains(folder)))
            << c.what << ": " << elsewhere.toStdString();
    }
    for (const auto& [variable, was] :
         {std::pair{"XDG_RUNTIME_DIR", runtimeWas}, {"TMPDIR", tmpWas}})
        was.isNull() ? qunsetenv(variable) : qputenv(variable, was);
}

// A tmp cleaner removes the socket file, or its whole folder: the program makes it again,
// and the next launch is handed over.
TEST_F(SingleInstanceTest, ARemovedSocketIsMadeAgainAndHandOversGoOn) {
    const QString folder = dir.filePath("own");
    ASSERT_EQ(mkdir(QFile::encodeName(folder), 0700), 0);
    const QString socket = folder + "/Rigwright|DDE";
    QStringList executed;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { executed << s; });
    ASSERT_TRUE(Serving(server, socket));
    for (const bool wholeFolder : {false, true}) {
        if (wholeFolder)
            QDir(folder).removeRecursively();
        else
            ASSERT_EQ(unlink(Path(socket).constData()), 0);
        EXPECT_TRUE(
            SpinUntil([&] { return QFileInfo::exists(socket); }, 4 * InstanceServer::SocketCheckMs))
            << (wholeFolder ? "the folder" : "the socket file");
        EXPECT_TRUE(HandOverServed("[LOAD] /x.syx", socket));
    }
    EXPECT_TRUE(SpinUntil([&] { return executed.size() == 2; }));
    struct stat made {};
    ASSERT_EQ(stat(QFile::encodeName(folder), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
}
