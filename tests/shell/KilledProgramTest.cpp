// The real program killed outright (SIGKILL, as the system or a user ends it): what it
// kept in the temporary folder while it ran goes at the next start.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../platform/QtApp.h"
#include "ModelDataFiles.h"
#include "platform/LocalSocket.h"

using namespace rw;

namespace {

constexpr int Settle = 30000;

// Every path below folder, relative to it.
std::set<std::string> Tree(const QString& folder) {
    std::set<std::string> out;
    std::error_code ec;
    const std::filesystem::path root = QFile::encodeName(folder).toStdString();
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        out.insert(it->path().lexically_relative(root).string());
    return out;
}

} // namespace

TEST(KilledProgram, WhatItKeptInTheTemporaryFolderGoesAtTheNextStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("program")));
    const QString program = dir.filePath("program/rigwright");
    ASSERT_TRUE(QFile::copy(RIGWRIGHT_PROGRAM, program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString& f : ModelDataFiles())
        ASSERT_TRUE(QFile::copy(f, dir.filePath("program/") + QFileInfo(f).fileName()));
    const QString temporary = dir.filePath("tmp"), runtime = dir.filePath("runtime");
    QDir().mkpath(temporary);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_STATE_HOME", dir.filePath("state"));
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("TMPDIR", temporary);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QByteArray socket = QFile::encodeName(runtime + "/Rigwright|DDE");
    const auto serving = [&] { return ConnectLocal(socket.constData(), 100).Open(); };
    // The settings are read and their keys made once the program has its store.
    const QString settings = dir.filePath("config/Quillmoor/Rigwright.ini");
    const auto started = [&] { return serving() && QFileInfo::exists(settings); };

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(RunUntil(started, Settle)) << "the program runs";
    first.kill();
    ASSERT_TRUE(first.waitForFinished(Settle));
    const std::set<std::string> left = Tree(temporary);
    ASSERT_FALSE(left.empty()) << "the program kept nothing there: nothing to show";

    QProcess next;
    next.setProcessEnvironment(env);
    next.start(program, {});
    // Past its clean-up once it has made the private copy of its own settings.
    const auto cleaned = [&] {
        return std::ranges::any_of(Tree(temporary), [&](const std::string& p) {
            return !left.contains(p) && p.find("/settings") != std::string::npos;
        });
    };
    ASSERT_TRUE(RunUntil(cleaned, Settle)) << "the next start runs";
    std::set<std::string> kept;
    const std::set<std::string> now = Tree(temporary);
    std::ranges::set_intersection(left, now, std::inserter(kept, kept.end()));
    // The user's own folder for every run stays; nothing of the killed program's in it.
    kept.erase("rigwright-" + std::to_string(::geteuid()));
    for (const std::string& p : kept) ADD_FAILURE() << p << " is left";
    next.kill();
    next.waitForFinished(Settle);
}
