#include "shell/SaveSetup.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace rw;

TEST(SaveSetup, TheStateFolderIsTheUsersOwnProgramFolderForState) {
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
