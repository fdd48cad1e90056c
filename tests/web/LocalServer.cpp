/*
 * Runs a server script as a child process and learns its port from the first line it prints. Two
 * pipes join them: the script's standard output brings the port, and its standard input stays open
 * for as long as the LocalServer lives. A port of 0 means not running.
 */
#include "LocalServer.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QTcpServer>

extern char** environ;

namespace rw::test {

namespace {

// The first line the server prints, or "" when none comes within the time.
std::string FirstLine(int fd, int timeoutMs) {
    std::string line;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

} // namespace

LocalServer::LocalServer(const QString& script, const QString& folder)
    : scheme_(script.startsWith("ftp") ? "ftp" : "http") {
    if (!QFileInfo::exists(RIGWRIGHT_SYSTEM_PYTHON)) {
        problem_ = "no " RIGWRIGHT_SYSTEM_PYTHON;
        return;
    }
    int out[2];
    int in[2];
    // Close-on-exec keeps these ends out of every child, including a server started later. A child
    // holding in[1] would keep the lifeline open after this process ended. The dup2 actions below
    // make copies that do survive the exec.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(in, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    const std::string python = RIGWRIGHT_SYSTEM_PYTHON;
    const std::string path = std::string(RIGWRIGHT_WEB_SERVERS) + "/" + script.toStdString();
    const std::string root = folder.toStdString();
    char* argv[] = {const_cast<char*>(python.c_str()), const_cast<char*>(path.c_str()),
                    const_cast<char*>(root.c_str()), nullptr};
    const int spawned = posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy closed, a script that dies early gives end of file at once, and FirstLine
    // need not wait out its time.
    close(out[1]);
    close(in[0]);
    lifeline_ = in[1];
    if (spawned != 0) {
        // After a failed spawn pid_ has no defined value, and the destructor must not signal it.
        pid_ = 0;
        problem_ = script + " could not be started";
    } else {
        port_ = std::atoi(FirstLine(out[0], 10000).c_str());
        if (port_ == 0) problem_ = script + " gave no port (a Debian package missing?)";
    }
    close(out[0]);
}

LocalServer::~LocalServer() {
    if (lifeline_ >= 0) close(lifeline_);
    // kill with 0 would signal this process's whole group.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child, so no zombie is left and the server is gone when the destructor returns.
    waitpid(pid_, &status, 0);
}

std::string LocalServer::Url(const std::string& path) const {
    return (scheme_ + "://127.0.0.1:" + QString::number(port_)).toStdString() + path;
}

int ClosedPort() {
    QTcpServer probe;
    // Port 0 lets the system choose a free port.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace rw::test
