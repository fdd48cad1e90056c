// The launch's socket, the temporary archives and the state folder judge a folder of the
// user's own alike: one open to others is passed over by all three and left as it is.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "filewriter/inner/StateFolder.h"
#include "platform/SingleInstance.h"
#include "shell/TemporaryArchives.h"

using namespace rw;

namespace {

TEST(OwnFoldersAgree, AFolderOpenToOthersIsPassedOverByAllAndLeftAsItIs) {
    const QTemporaryDir dir;
    // Both variables are put back at the end. A null QByteArray means that the variable was not
    // set, which differs from one set to nothing.
    const QByteArray runtimeWas = qgetenv("XDG_RUNTIME_DIR"), tmpWas = qgetenv("TMPDIR");
    // Without a runtime folder the socket's place has to be found under TMPDIR, where the folder
    // made below stands in the way.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString own = dir.filePath("rigwright-" + QString::number(geteuid()));
    const QByteArray ownPath = QFile::encodeName(own);
    ASSERT_EQ(mkdir(ownPath.constData(), 0700), 0);
    // mkdir applies the umask, so the mode is set again to be exact. 0750 lets the group read and
    // enter.
    ASSERT_EQ(chmod(ownPath.constData(), 0750), 0);

    QString why;
    const QString socket = InstanceSocketName(&why);
    const QString archives = QFileInfo(TemporaryArchiveTemplate()).path();
    SetSaveStateFolder(ownPath.toStdString());
    const std::string state = OpenStateFolder("backups").path.string();
    // The state folder is a setting of the whole process, so it is emptied again before the
    // checks.
    SetSaveStateFolder("");

    EXPECT_FALSE(socket.isEmpty()) << "the launch runs: " << why.toStdString();
    // The replacement has the same name with a dash and more after it, beside the folder passed
    // over.
    EXPECT_TRUE(QFileInfo(socket).path().startsWith(own + "-")) << socket.toStdString();
    EXPECT_TRUE(archives.startsWith(QFileInfo(socket).path() + "/"))
        << "the same folder beside it: " << archives.toStdString();
    EXPECT_FALSE(QString::fromStdString(state).startsWith(own + "/")) << state;
    struct stat st {};
    ASSERT_EQ(lstat(ownPath.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u) << "left as it is";
    for (const auto& [variable, was] :
         {std::pair{"XDG_RUNTIME_DIR", runtimeWas}, {"TMPDIR", tmpWas}})
        was.isNull() ? qunsetenv(variable) : qputenv(variable, was);
}

} // namespace
