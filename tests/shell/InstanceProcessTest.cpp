// Real starts of the program: the second hands over to the first, or runs on its own when
// no program answers; two starts at the same moment end as one program with both files
// open once; a file handed to a stopped program opens in exactly one.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../patchdata/SyxTestSupport.h"
#include "../platform/QtApp.h"
#include "ModelDataFiles.h"
#include "TestPrint.h"
#include "platform/LocalSocket.h"
#include "platform/SingleInstance.h"
#include "shell/LinkExecute.h"

using namespace rw;

namespace {

// How often each file in a folder is opened, by any process.
class OpenCounter {
  public:
    explicit OpenCounter(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_.Get(), QFile::encodeName(folder).constData(), IN_OPEN);
    }
    int Opens(const QString& name) {
        Read();
        return counts_[name];
    }

  private:
    void Read() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd_.Get(), buffer, sizeof buffer);
            if (got <= 0) return;
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) ++counts_[QString::fromLocal8Bit(e->name)];
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }
    Descriptor fd_;
    std::map<QString, int> counts_;
};

// How long a test waits for a state the program reaches: past what a machine busy with
// other builds needs to start a Qt program, and no longer than that when it comes sooner.
constexpr int Settle = 30000;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Peers of the same user as a hostile program makes them, in a child process: each sends
// "[ACTIVATE]", reads the answer when it comes and stays connected. First `served` of
// them, until each has its answer ('a' on report), then `queued` more as the program's
// queue takes them ('f' on report when it was full). They stay until release closes.
// Only system calls in the child: the test program has threads.
[[noreturn]] void StayingPeers(const char* path, int served, int queued, int report, int release) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, std::strlen(path));
    const char frame[] = {0, 0, 0, 10, '[', 'A', 'C', 'T', 'I', 'V', 'A', 'T', 'E', ']'};
    constexpr int Most = 256;
    int peers[Most];
    bool answered[Most] = {};
    int count = 0;
    bool toldFull = false;
    const auto tell = [&](char what) {
        if (write(report, &what, 1) != 1) _exit(1);
    };
    // A peer more when the queue takes it.
    const auto connectOne = [&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            send(fd, frame, sizeof frame, MSG_NOSIGNAL) == ssize_t(sizeof frame)) {
            peers[count++] = fd;
            return;
        }
        if (fd >= 0) close(fd);
        if (!toldFull && count >= served) {
            toldFull = true;
            tell('f');
        }
    };
    const auto readAnswers = [&] {
        int got = 0;
        for (int i = 0; i < count; ++i) {
            char answer;
            if (!answered[i] && recv(peers[i], &answer, 1, 0) == 1) answered[i] = true;
            got += answered[i];
        }
        return got;
    };
    while (count < served) connectOne();
    while (readAnswers() < served) poll(nullptr, 0, 5);
    tell('a');
    for (;;) {
        if (count < served + queued) connectOne();
        readAnswers();
        pollfd released{release, POLLIN, 0};
        if (poll(&released, 1, count < served + queued ? 1 : 10) != 0) _exit(0);
    }
}

class InstanceProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A program folder of its own, and user folders that are not the user's.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("program")));
        program = dir.filePath("program/rigwright");
        ASSERT_TRUE(QFile::copy(RIGWRIGHT_PROGRAM, program));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString& f : ModelDataFiles())
            ASSERT_TRUE(QFile::copy(f, dir.filePath("program/") + QFileInfo(f).fileName()));
        QDir().mkpath(dir.filePath("sets"));
        for (const char* name : {"a.syx", "b.syx"}) {
            cPatch patch;
            const Bytes set = test::PatchStream(patch, FormatGT6);
            QFile f(dir.filePath(QString("sets/") + name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(set.data()), qint64(set.size()));
        }
        ASSERT_TRUE(QFile::copy(Set("a.syx"), dir.filePath("marker.syx")));
        UserFolders("run");
    }
    void TearDown() override { EndAll(); }

    // Fresh user folders, as after a log-in: nothing of an earlier run is seen.
    void UserFolders(const QString& run) {
        const QString base = dir.filePath(run);
        QDir().mkpath(base + "/runtime");
        QFile::setPermissions(base + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", base + "/home");
        env.insert("XDG_CONFIG_HOME", base + "/config");
        env.insert("XDG_DATA_HOME", base + "/data");
        env.insert("XDG_RUNTIME_DIR", base + "/runtime");
        env.insert("TMPDIR", dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        socket = base + "/runtime/Rigwright|DDE";
    }
    QString Set(const char* name) const { return dir.filePath(QString("sets/") + name); }
    // Hands a file of its own over to the running program and waits until it is open:
    // a file the program was to open before it would be open again by then.
    bool AfterAMarker(OpenCounter& opens) {
        const QString marker = dir.filePath("marker.syx");
        OpenCounter markerOpens(dir.path());
        QProcess* launch = Start({marker});
        const bool opened = RunUntil([&] { return markerOpens.Opens("marker.syx") > 0; }, Settle);
        opens.Opens(""); // what came meanwhile is counted now
        // waitForFinished is false for a launch that has ended already, as one that hands
        // over does at once: ask for its state instead.
        return opened && RunUntil([&] { return launch->state() == QProcess::NotRunning; }, Settle);
    }
    QProcess* Start(const QStringList& args, const QString& workingFolder = {}) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(workingFolder);
        p->start(program, args);
        started.push_back(p);
        return p;
    }
    void EndAll() {
        for (QProcess* p : started) {
            if (p->state() != QProcess::NotRunning) kill(pid_t(p->processId()), SIGCONT);
            p->kill();
            p->waitForFinished(3000);
            delete p;
        }
        started.clear();
    }
    int Running() const {
        return int(std::count_if(started.begin(), started.end(),
                                 [](QProcess* p) { return p->state() != QProcess::NotRunning; }));
    }
    bool Listening(int timeoutMs) const {
        return RunUntil(
            [&] { return ConnectLocal(QFile::encodeName(socket).constData(), 100).Open(); },
            timeoutMs);
    }
    // Whether the program on the socket answers a request within timeoutMs.
    bool Answers(int timeoutMs) const {
        const Descriptor s = ConnectLocal(QFile::encodeName(socket).constData(), 100);
        const char frame[] = {0, 0, 0, 10, '[', 'A', 'C', 'T', 'I', 'V', 'A', 'T', 'E', ']'};
        char answer = 0;
        return s.Open() && SendAll(s.Get(), frame, sizeof frame, 100) &&
               ReceiveAll(s.Get(), &answer, 1, timeoutMs) && answer == 'Y';
    }

    QTemporaryDir dir;
    QString program, socket;
    QProcessEnvironment env;
    std::vector<QProcess*> started;
};

} // namespace

TEST_F(InstanceProcessTest, ASecondStartHandsOverAndEnds) {
    QProcess* first = Start({});
    ASSERT_TRUE(Listening(Settle)) << "the first start serves";

    QProcess* withFile = Start({dir.filePath("My Patches/set one.syx")});
    ASSERT_TRUE(withFile->waitForFinished(Settle));
    EXPECT_EQ(withFile->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(withFile->exitCode(), 0);

    QProcess* bare = Start({});
    ASSERT_TRUE(bare->waitForFinished(Settle));
    EXPECT_EQ(bare->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running) << "the first instance runs on";
}

TEST_F(InstanceProcessTest, AloneOrOverAStaleSocketAStartRunsOnItsOwn) {
    QProcess* alone = Start({});
    EXPECT_TRUE(Listening(Settle)) << "nobody answered, so it serves";
    EXPECT_FALSE(alone->waitForFinished(500)) << "it keeps running as an instance";
    // Killed outright, it leaves its socket behind with nobody listening.
    alone->kill();
    alone->waitForFinished(3000);
    ASSERT_TRUE(QFileInfo::exists(socket));
    ASSERT_FALSE(Listening(200));

    QProcess* next = Start({dir.filePath("a.syx")});
    EXPECT_TRUE(Listening(Settle)) << "the stale socket was replaced";
    EXPECT_FALSE(next->waitForFinished(500));
}

TEST_F(InstanceProcessTest, TheCommandLineTravelsWhole) {
    QStringList received;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { received << s; });
    ASSERT_EQ(server.ClaimName(socket), InstanceServer::Claim::Mine);
    server.Serve();
    const QString path = dir.filePath("My Patches/set one.syx");
    QProcess* second = Start({path});
    RunUntil([&] { return second->state() == QProcess::NotRunning; }, Settle);
    QCoreApplication::processEvents();
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(received, QStringList{"[LOAD] " + path});

    // The program has a working folder of its own: a name relative to the second start's
    // folder is handed over as the file it names there.
    received.clear();
    QProcess* relative = Start({"b.syx"}, dir.filePath("sets"));
    RunUntil([&] { return relative->state() == QProcess::NotRunning; }, Settle);
    QCoreApplication::processEvents();
    EXPECT_EQ(received, QStringList{"[LOAD] " + Set("b.syx")});
}

// A launch naming 10,000 files (1.3 MB of names, past what one string may hold) hands
// them all over in parts, each name once and in order, and ends within 10 s.
TEST_F(InstanceProcessTest, ALaunchNamingTenThousandFilesHandsThemAllOverAndEnds) {
    QStringList names;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed,
                     [&](const QString& s) { names << ParseLinkExecute(s).fileNames; });
    ASSERT_EQ(server.ClaimName(socket), InstanceServer::Claim::Mine);
    server.Serve();
    QStringList files;
    for (int i = 0; i < 10000; ++i)
        files << Set("") + QString("patch set %1 of the long list of sets from the web.syx")
                               .arg(i, 5, 10, QChar('0'))
                               .leftJustified(110, 'x');
    QProcess* launch = Start(files);
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(RunUntil([&] { return launch->state() == QProcess::NotRunning; }, 10000));
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(launch->exitCode(), 0);
    ASSERT_TRUE(RunUntil([&] { return names.size() >= files.size(); }, Settle)) << names.size();
    EXPECT_EQ(names, files);
}

// The platform hands a start its arguments already split, a name with blanks whole as one:
// each names a file, opened once, whether the start is the first or hands over, and a
// name is never trimmed (a name ending in a blank is not the one without).
TEST_F(InstanceProcessTest, EachArgumentOpensItsOwnFileOnceInTheRunningProgram) {
    for (const char* name : {"c.syx", "c.syx ", "my set.syx"})
        ASSERT_TRUE(QFile::copy(Set("a.syx"), Set(name)));
    OpenCounter opens(dir.filePath("sets"));
    const struct {
        const char* what;
        QStringList args;
        QStringList named; // each opened once; the others of the folder never
        QString workingFolder;
    } cases[] = {
        {"two files", {Set("a.syx"), Set("b.syx")}, {"a.syx", "b.syx"}, {}},
        // Its last four characters are "syx ": a type the program does not know, so it
        // opens nothing, least of all the file without the blank.
        {"a name ending in a blank", {Set("c.syx ")}, {}, {}},
        {"a file, then a name ending in a blank", {Set("b.syx"), Set("c.syx ")}, {"b.syx"}, {}},
        {"two relative names, one with blanks",
         {"my set.syx", "c.syx"},
         {"my set.syx", "c.syx"},
         dir.filePath("sets")},
    };
    const QStringList all{"a.syx", "b.syx", "c.syx", "c.syx ", "my set.syx"};
    int run = 0;
    for (const auto& c : cases) {
        for (const bool handedOver : {false, true}) {
            SCOPED_TRACE(QString("%1, %2")
                             .arg(c.what, handedOver ? "handed over" : "first start")
                             .toStdString());
            UserFolders("run" + QString::number(++run));
            std::map<QString, int> before;
            for (const QString& name : all) before[name] = opens.Opens(name);
            QProcess* first = nullptr;
            if (handedOver) {
                first = Start({});
                ASSERT_TRUE(RunUntil([&] { return Answers(100); }, Settle));
                QProcess* second = Start(c.args, c.workingFolder);
                EXPECT_TRUE(second->waitForFinished(Settle));
                EXPECT_EQ(second->exitCode(), 0);
            } else {
                first = Start(c.args, c.workingFolder);
            }
            const auto allOpened = [&] {
                return std::all_of(c.named.begin(), c.named.end(), [&](const QString& name) {
                    return opens.Opens(name) > before[name];
                });
            };
            EXPECT_TRUE(RunUntil(allOpened, Settle));
            // A name that opens nothing leaves the program in a box that says why, where
            // it opens nothing more until the box is answered.
            if (c.named.size() == c.args.size()) {
                EXPECT_TRUE(AfterAMarker(opens));
            }
            EXPECT_TRUE(first->waitForStarted(Settle));
            for (const QString& name : all)
                EXPECT_EQ(opens.Opens(name) - before[name], c.named.contains(name) ? 1 : 0)
                    << '"' << name.toStdString() << '"';
            EXPECT_EQ(first->state(), QProcess::Running);
            EXPECT_EQ(Running(), 1);
            EndAll();
        }
    }
}

// As a file manager opens two files: two starts a few milliseconds apart, each with a file.
TEST_F(InstanceProcessTest, TwoStartsAtTheSameMomentGiveOneProgramWithBothFilesOpenOnce) {
    OpenCounter opens(dir.filePath("sets"));
    int run = 0;
    for (const int apartMs : {0, 10, 30, 70}) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            SCOPED_TRACE(testing::Message() << apartMs << " ms apart, run " << repeat);
            UserFolders("run" + QString::number(++run));
            const int aBefore = opens.Opens("a.syx"), bBefore = opens.Opens("b.syx");
            QProcess* first = Start({Set("a.syx")});
            if (apartMs > 0) Pause(apartMs);
            QProcess* second = Start({Set("b.syx")});
            const auto settled = [&] {
                return Running() == 1 && opens.Opens("a.syx") > aBefore &&
                       opens.Opens("b.syx") > bBefore;
            };
            EXPECT_TRUE(RunUntil(settled, Settle)) << Running() << " programs run";
            EXPECT_TRUE(AfterAMarker(opens));
            EXPECT_EQ(Running(), 1);
            EXPECT_EQ(opens.Opens("a.syx") - aBefore, 1);
            EXPECT_EQ(opens.Opens("b.syx") - bBefore, 1);
            for (QProcess* p : {first, second}) {
                if (p->state() == QProcess::NotRunning) {
                    EXPECT_EQ(p->exitCode(), 0);
                }
            }
            EndAll();
        }
    }
}

// A program that does not answer (stopped here) keeps a second start waiting rather than
// making it a program of its own: the file opens in the first once it goes on, or, when
// it dies instead, in the second, which then is the program.
TEST_F(InstanceProcessTest, AFileHandedToAStoppedProgramOpensInExactlyOne) {
    OpenCounter opens(dir.filePath("sets"));
    int run = 0;
    for (const bool goesOn : {true, false}) {
        SCOPED_TRACE(goesOn ? "the first goes on" : "the first dies");
        UserFolders("run" + QString::number(++run));
        const int before = opens.Opens("b.syx");
        QProcess* first = Start({});
        ASSERT_TRUE(RunUntil([&] { return Answers(100); }, Settle));
        kill(pid_t(first->processId()), SIGSTOP);
        QProcess* second = Start({Set("b.syx")});
        RunUntil([] { return false; }, 2500);
        EXPECT_EQ(second->state(), QProcess::Running) << "it waits for the first";
        EXPECT_EQ(opens.Opens("b.syx"), before);

        if (goesOn) {
            kill(pid_t(first->processId()), SIGCONT);
            EXPECT_TRUE(second->waitForFinished(Settle));
            EXPECT_EQ(second->exitCode(), 0);
        } else {
            first->kill();
            first->waitForFinished(3000);
        }
        EXPECT_TRUE(RunUntil([&] { return opens.Opens("b.syx") > before; }, Settle));
        EXPECT_TRUE(AfterAMarker(opens));
        EXPECT_EQ(opens.Opens("b.syx") - before, 1);
        EXPECT_EQ(Running(), 1);
        EXPECT_EQ((goesOn ? first : second)->state(), QProcess::Running);
        EndAll();
    }
}

// Nothing a start names can end the program or stop it: a file far too large to be a set,
// a named pipe. The program says why in a box and goes on answering.
TEST_F(InstanceProcessTest, AHugeFileOrAPipeLeavesTheProgramRunningAndAnswering) {
    QFile huge(Set("huge.syx"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 40));
    huge.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(Set("x.syx")).constData(), 0600), 0);

    QProcess* first = Start({});
    ASSERT_TRUE(RunUntil([&] { return Answers(100); }, Settle));
    for (const char* name : {"huge.syx", "x.syx"}) {
        QProcess* second = Start({Set(name)});
        EXPECT_TRUE(second->waitForFinished(Settle)) << name;
        EXPECT_EQ(second->exitCode(), 0) << name;
        EXPECT_TRUE(RunUntil([&] { return Answers(100); }, Settle)) << name << " handed over";
        EXPECT_EQ(first->state(), QProcess::Running) << name;
    }
    // As the first start: its box stands until it is answered, and the program with it.
    UserFolders("alone");
    QProcess* alone = Start({Set("huge.syx")});
    EXPECT_FALSE(alone->waitForFinished(2000)) << "exit code " << alone->exitCode();
    EXPECT_EQ(alone->state(), QProcess::Running);
}

// As many peers as the program serves at once take their answer and stay, with a full
// queue more behind them: they hold the program a moment only, and a start meanwhile
// hands over a few seconds later; it never runs as a second program.
TEST_F(InstanceProcessTest, PeersThatStayAfterTheirAnswerHoldUpAStartOnlyAMoment) {
    OpenCounter opens(dir.filePath("sets"));
    QProcess* first = Start({});
    ASSERT_TRUE(RunUntil([&] { return Answers(100); }, Settle));

    int report[2], release[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
    const QByteArray path = QFile::encodeName(socket);
    const pid_t peers = fork();
    if (peers == 0) {
        close(report[0]);
        close(release[1]);
        StayingPeers(path.constData(), 32, 55, report[1], release[0]);
    }
    ASSERT_GT(peers, 0);
    close(report[1]);
    close(release[0]);
    struct Release {
        pid_t peers;
        int report, release;
        ~Release() {
            close(release);
            waitpid(peers, nullptr, 0);
            close(report);
        }
    } ending{peers, report[0], release[1]};
    const auto told = [&](char what) {
        pollfd p{report[0], POLLIN, 0};
        char got = 0;
        return poll(&p, 1, 10000) == 1 && read(report[0], &got, 1) == 1 && got == what;
    };
    ASSERT_TRUE(told('a')) << "the first peers have their answers";
    QElapsedTimer sinceAnswered;
    sinceAnswered.start();
    ASSERT_TRUE(told('f')) << "and the queue is full";

    QProcess* second = Start({Set("b.syx")});
    EXPECT_TRUE(RunUntil([&] { return opens.Opens("b.syx") > 0; }, 50000));
    const qint64 handOverMs = sinceAnswered.elapsed();
    std::printf("hand-over %lld ms after the first peers had their answers\n",
                static_cast<long long>(handOverMs));
    EXPECT_LT(handOverMs, 6000);
    // The second start ends as it hands over, and runs as no program of its own.
    EXPECT_TRUE(RunUntil([&] { return second->state() == QProcess::NotRunning; }, Settle));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(AfterAMarker(opens));
    EXPECT_EQ(opens.Opens("b.syx"), 1);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(Running(), 1);
}
