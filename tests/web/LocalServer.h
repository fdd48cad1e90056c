#pragma once
// A local test server (HTTP or FTP, one of the scripts in servers/) over a folder,
// listening on 127.0.0.1: started by the test, stopped by its process id, and ending by
// itself when the test process ends without stopping it.

#include <string>

#include <sys/types.h>

#include <QString>

namespace rw::test {

class LocalServer {
  public:
    // script: "http_server.py" or "ftp_server.py".
    LocalServer(const QString& script, const QString& folder);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool Running() const { return port_ != 0; }
    // Why it did not start.
    const QString& Problem() const { return problem_; }
    // "http://127.0.0.1:port" (or "ftp://...") followed by path.
    std::string Url(const std::string& path) const;

  private:
    pid_t pid_ = 0;
    int lifeline_ = -1; // the server's standard input: it ends when this closes
    QString scheme_;
    int port_ = 0;
    QString problem_;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

} // namespace rw::test
