// The start-up check: a plug-in whose questions stop the program or never return is
// passed over from the next launch on, said once, listed in About PlugIns, and looked at
// again once the user asks for it there. The bad launch runs in a child process: this
// test program again, running only the child launch below.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

#include "../support/FifoWait.h"
#include "HostFixture.h"
#include "plugins/PassedOver.h"

namespace rw {
namespace {

using test::HostTest;

constexpr char ChildFolder[] = "RIGWRIGHT_TEST_CHILD_PLUGINS";
constexpr char ChildLimitMs[] = "RIGWRIGHT_TEST_CHILD_LIMIT_MS";
constexpr char ChildHeldFd[] = "RIGWRIGHT_TEST_CHILD_HELD_FD";

// The child's launch: the plug-ins of the folder it is given, with the boxes it showed
// written out. It holds a descriptor that is not closed on exec, as a JACK client's
// socket is; a launch started afresh in its place tells whether it still has it.
TEST_F(HostTest, DISABLED_ChildLaunch) {
    // The held file is told by its inode: the launch's own start-up may reuse the number.
    const QByteArray heldPath = QFile::encodeName(qEnvironmentVariable(ChildFolder)) + "/held";
    if (qEnvironmentVariableIsSet(ChildHeldFd)) {
        const QList<QByteArray> fdAndInode = qgetenv(ChildHeldFd).split(':');
        struct stat st {};
        const bool same = fdAndInode.size() == 2 && fstat(fdAndInode[0].toInt(), &st) == 0 &&
                          qint64(st.st_ino) == fdAndInode[1].toLongLong();
        std::printf("held descriptor: %s\n", same ? "open" : "closed");
    } else {
        const int held = open(heldPath.constData(), O_RDONLY | O_CREAT, 0600);
        struct stat st {};
        fstat(held, &st);
        qputenv(ChildHeldFd,
                QByteArray::number(held) + ':' + QByteArray::number(qint64(st.st_ino)));
    }
    plugInHost = std::make_unique<PlugInHost>(*mdi, *transport);
    plugInHost->LoadPlugIns(qEnvironmentVariable(ChildFolder),
                            std::chrono::milliseconds(qEnvironmentVariableIntValue(ChildLimitMs)));
    for (const Message& box : boxes) std::printf("box: %s\n", qPrintable(box.text));
    std::printf("items: %d\n", int(mdi->Menus().mnuAddIn.size()) - 1);
}

struct Child {
    int exitCode = -1;
    bool crashed = false;
    QString output;
};

Child RunChildLaunch(const QString& folder, int limitMs) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(ChildFolder, folder);
    env.insert(ChildLimitMs, QString::number(limitMs));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none); // the crash is the point: no core file
    });
    p.start(QCoreApplication::applicationFilePath(),
            {"--gtest_also_run_disabled_tests", "--gtest_filter=HostTest.DISABLED_ChildLaunch"});
    if (!p.waitForFinished(60000)) p.kill();
    return {p.exitCode(), p.exitStatus() == QProcess::CrashExit,
            QString::fromLocal8Bit(p.readAllStandardOutput())};
}

qint64 InodeOf(const QString& path) {
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

// The box's line on the plug-in file at path as it is now.
QString ItsFile(const QString& path) {
    const QFileInfo info(path);
    return QString("Its file: %1 (%2 bytes, changed %3, inode %4)")
        .arg(info.canonicalFilePath(), QString::number(info.size()),
             info.lastModified().toString("yyyy-MM-dd hh:mm:ss"), QString::number(InodeOf(path)));
}

class StartupCheckTest : public HostTest {
  protected:
    QString DataFolder() const { return QFileInfo(plugIns.Path()).absolutePath(); }
    // A later launch: a new host on a main window without the earlier one's items.
    void Relaunch() {
        plugInHost.reset();
        for (QAction* item : mdi->Menus().mnuAddIn.mid(1)) delete item;
        mdi->Menus().mnuAddIn.resize(1);
        boxes.clear();
        Load();
    }
    QStringList Captions() const {
        QStringList captions;
        for (QAction* item : mdi->Menus().mnuAddIn.mid(1)) captions.append(item->text());
        return captions;
    }
};

TEST_F(StartupCheckTest, APlugInThatStopsStartUpIsPassedOverAndSaidAtTheNextLaunch) {
    plugIns.Add("patch_tool", "good.so");
    const QString bad = plugIns.Add("crashes", "bad.so");
    const Child child = RunChildLaunch(plugIns.Path(), 10000);
    ASSERT_TRUE(child.crashed) << child.output.toStdString();
    ASSERT_EQ(PassedOverList(DataFolder()).Files().size(), 0u) << "noted at the next launch";
    ASSERT_TRUE(QFile::exists(DataFolder() + "/plugin-check.mark"));

    Load();
    EXPECT_EQ(Captions(), QStringList{"Patch Tool"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The plug-in \"bad.so\" is passed over: the program stopped while "
                             "asking this plug-in whether it is compatible as it last "
                             "started.\r\n" +
                                 ItsFile(bad) +
                                 "\r\nTools > About PlugIns offers to look at it again the next "
                                 "time the program starts.");
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);

    // Said once: the launches after it pass it over without a word, and About lists it.
    Relaunch();
    EXPECT_EQ(Captions(), QStringList{"Patch Tool"});
    EXPECT_TRUE(boxes.empty());
    answers.push_back(MsgAnswer::No);
    mdi->Menus().mnuToolsAbout->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The following compatible Plug-ins are installed:\r\n"
                             "Patch tool for tests,  version 1.2\r\n\r\n"
                             "Passed over:\r\n"
                             "bad.so: the program stopped at start-up while asking it whether "
                             "it is compatible\r\n\r\n"
                             "Look at the plug-ins passed over for stopping or hanging start-up "
                             "again the next time the program starts?");
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(PassedOverList(DataFolder()).Files().size(), 1u) << "No keeps it passed over";
    answers.push_back(MsgAnswer::Yes);
    mdi->Menus().mnuToolsAbout->trigger();
    EXPECT_TRUE(PassedOverList(DataFolder()).Files().empty()) << "Yes looks at it again";
}

TEST_F(StartupCheckTest, APlugInThatHangsIsPassedOverAndTheProgramStartsAfresh) {
    plugIns.Add("patch_tool", "good.so");
    plugIns.Add("hangs", "slow.so");
    const Child child = RunChildLaunch(plugIns.Path(), 300);
    ASSERT_FALSE(child.crashed) << child.output.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(
        "box: The plug-in \"slow.so\" is passed over: it did not answer within 0.3 seconds when "
        "the program asked it whether it is compatible as it last started, so the program "
        "started afresh."))
        << child.output.toStdString();
    EXPECT_TRUE(child.output.contains("items: 1")) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains("held descriptor: closed")) << child.output.toStdString();

    // Checked before this process looks at the folder, which must not hang in it.
    const PassedOverList list(DataFolder());
    ASSERT_EQ(list.Files().size(), 1u);
    EXPECT_EQ(list.Files()[0].reason, PassReason::Hung);
    Load();
    EXPECT_EQ(Captions(), QStringList{"Patch Tool"});
    EXPECT_TRUE(boxes.empty());
}

// The fixed file put under the crashed one's name is another file: it is asked, and the
// box says which file was passed over.
TEST_F(StartupCheckTest, AFixedPlugInPutInPlaceOfOneThatStoppedStartUpIsLookedAt) {
    plugIns.Add("patch_tool", "good.so");
    const QString bad = plugIns.Add("crashes", "bad.so");
    const Child child = RunChildLaunch(plugIns.Path(), 10000);
    ASSERT_TRUE(child.crashed) << child.output.toStdString();
    const QString crashed = ItsFile(bad);
    const QString fixed = plugIns.Add("wide_bits", "bad.so.new");
    ASSERT_EQ(rename(QFile::encodeName(fixed).constData(), QFile::encodeName(bad).constData()), 0);

    Load();
    EXPECT_EQ(Captions(), (QStringList{"Wide Bits", "Patch Tool"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The plug-in \"bad.so\" was passed over: the program stopped while "
                             "asking this plug-in whether it is compatible as it last "
                             "started.\r\n" +
                                 crashed +
                                 "\r\nAnother file is there now, and it is looked at as a new "
                                 "plug-in.");
    Relaunch();
    EXPECT_EQ(Captions(), (QStringList{"Wide Bits", "Patch Tool"}));
    EXPECT_TRUE(boxes.empty());
}

// The mark's name in a data folder another user controls: a link to a file only root may
// read is neither shown as a plug-in's name nor written through, and a FIFO does not hold
// up start-up.
TEST_F(StartupCheckTest, AMarkThatIsALinkOrAFifoIsNeitherReadNorWrittenThrough) {
    plugIns.Add("patch_tool", "tool.so");
    const QByteArray secret = QFile::encodeName(plugIns.Outside("secret"));
    const QByteArray secretText = "root%20only%20line\nhung\n";
    const QByteArray mark = QFile::encodeName(DataFolder() + "/plugin-check.mark");
    const QByteArray fifo = QFile::encodeName(plugIns.Outside("fifo"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    for (const bool asFifo : {false, true}) {
        QFile f(QFile::decodeName(secret));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(secretText);
        f.close();
        chmod(secret.constData(), 0600);
        ASSERT_EQ(asFifo ? mkfifo(mark.constData(), 0600)
                         : symlink(secret.constData(), mark.constData()),
                  0);
        const bool ended =
            test::EndsWithoutAWriter([&] { Relaunch(); }, (asFifo ? mark : fifo).toStdString());
        const char* what = asFifo ? "a FIFO" : "a link";
        EXPECT_TRUE(ended) << what << ": start-up waited on it";
        EXPECT_TRUE(boxes.empty())
            << what << ": " << (boxes.empty() ? "" : qPrintable(boxes[0].text));
        EXPECT_TRUE(PassedOverList(DataFolder()).Files().empty()) << what;
        EXPECT_EQ(Captions(), QStringList{"Patch Tool"}) << what;
        QFile after(QFile::decodeName(secret));
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), secretText) << what << ": written through";
        unlink(mark.constData());
    }
}

TEST_F(StartupCheckTest, ANewVersionOfAPassedOverPlugInIsLookedAtAgain) {
    const QString path = plugIns.Add("patch_tool", "tool.so");
    PassedOverList(DataFolder()).Add(QFileInfo(path).canonicalFilePath(), PassReason::Stopped);
    Load();
    EXPECT_TRUE(Captions().isEmpty());
    ASSERT_TRUE(QFile::remove(path));
    plugIns.Add("wide_bits", "tool.so");
    QFile replaced(path);
    ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
    ASSERT_TRUE(replaced.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
    replaced.close();
    Relaunch();
    EXPECT_EQ(Captions(), QStringList{"Wide Bits"});
}

} // namespace
} // namespace rw
