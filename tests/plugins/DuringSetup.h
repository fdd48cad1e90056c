#pragma once
// Runs a function when the test plug-in's Setup emits its signal: what a user or the
// unit does while the plug-in's window is up.

#include <functional>

#include <QObject>

namespace rw::test {

class DuringSetup : public QObject {
    Q_OBJECT
  public:
    DuringSetup(const QString& plugInPath, std::function<void()> f);
  public slots:
    void Run() { f_(); }

  private:
    std::function<void()> f_;
};

} // namespace rw::test
