// Two real starts of the program: the second hands over to the first, or runs on its
// own when no instance answers.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ModelDataFiles.h"
#include "TestPrint.h"
#include "platform/LocalSocket.h"
#include "platform/SingleInstance.h"

using namespace rw;

namespace {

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
        QDir().mkpath(dir.filePath("runtime"));
        QFile::setPermissions(dir.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", dir.filePath("runtime"));
        env.insert("TMPDIR", dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        socket = dir.filePath("runtime/Rigwright|DDE");
    }
    void TearDown() override {
        for (QProcess* p : started) {
            p->kill();
            p->waitForFinished(3000);
            delete p;
        }
    }
    QProcess* Start(const QStringList& args) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->start(program, args);
        started.push_back(p);
        return p;
    }
    bool Listening(int timeoutMs) const {
        QElapsedTimer t;
        t.start();
        do {
            if (ConnectLocal(QFile::encodeName(socket).constData(), 100).Valid()) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        } while (t.elapsed() < timeoutMs);
        return false;
    }

    QTemporaryDir dir;
    QString program, socket;
    QProcessEnvironment env;
    std::vector<QProcess*> started;
};

} // namespace

TEST_F(InstanceProcessTest, ASecondStartHandsOverAndEnds) {
    QProcess* first = Start({});
    ASSERT_TRUE(Listening(10000)) << "the first start serves";

    QProcess* withFile = Start({dir.filePath("My Patches/set one.syx")});
    ASSERT_TRUE(withFile->waitForFinished(8000));
    EXPECT_EQ(withFile->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(withFile->exitCode(), 0);

    QProcess* bare = Start({});
    ASSERT_TRUE(bare->waitForFinished(8000));
    EXPECT_EQ(bare->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running) << "the first instance runs on";
}

TEST_F(InstanceProcessTest, AloneOrOverAStaleSocketAStartRunsOnItsOwn) {
    QProcess* alone = Start({});
    EXPECT_TRUE(Listening(10000)) << "nobody answered, so it serves";
    EXPECT_FALSE(alone->waitForFinished(500)) << "it keeps running as an instance";
    // Killed outright, it leaves its socket behind with nobody listening.
    alone->kill();
    alone->waitForFinished(3000);
    ASSERT_TRUE(QFileInfo::exists(socket));
    ASSERT_FALSE(Listening(200));

    QProcess* next = Start({dir.filePath("a.syx")});
    EXPECT_TRUE(Listening(10000)) << "the stale socket was replaced";
    EXPECT_FALSE(next->waitForFinished(500));
}

TEST_F(InstanceProcessTest, TheCommandLineTravelsWhole) {
    QStringList received;
    InstanceServer server([](const QString&) { return true; });
    QObject::connect(&server, &InstanceServer::Executed, [&](const QString& s) { received << s; });
    ASSERT_TRUE(server.Listen(socket));
    const QString path = dir.filePath("My Patches/set one.syx");
    QProcess* second = Start({path});
    QElapsedTimer t;
    t.start();
    while (second->state() != QProcess::NotRunning && t.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(received, QStringList{"[LOAD] " + path});
}
