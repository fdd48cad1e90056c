#include "shell/SaveSetup.h"

#include <csignal>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "filewriter/StateFolder.h"

namespace rw {

QString StateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.local/state";
    return base + "/" + QCoreApplication::organizationName() + "/" +
           QCoreApplication::applicationName();
}

void PrepareSaves() {
    std::signal(SIGXFSZ, SIG_IGN);
    SetSaveStateFolder(QFile::encodeName(StateFolder()).toStdString());
}

} // namespace rw
