#include "shell/SaveSetup.h"

#include <csignal>
#include <string>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "filewriter/SafeFileWrite.h"

namespace rw {

QString StateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.local/state";
    return base + "/" + QCoreApplication::organizationName() + "/" +
           QCoreApplication::applicationName();
}

void PrepareSaves() {
    std::signal(SIGXFSZ, SIG_IGN);
    // Where the user's own is not to be had, one beside other users' in a folder all
    // share; the writer itself knows no names of the program's.
    SetSaveStateFolder(QFile::encodeName(StateFolder()).toStdString(), "/var/tmp",
                       "rigwright-" + std::to_string(::geteuid()));
}

} // namespace rw
