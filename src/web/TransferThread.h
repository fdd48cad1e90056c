#pragma once
// Runs the session's transfers on a thread of their own, one at a time, and hands
// their steps, progress and result to the user-interface thread as queued signals, so
// the windows stay live and Stop is heard at once.

#include <atomic>
#include <memory>
#include <thread>

#include <QObject>

#include "web/InternetSession.h"

Q_DECLARE_METATYPE(rw::TransferResult)

namespace rw {

class TransferThread : public QObject {
    Q_OBJECT
  public:
    explicit TransferThread(QObject* parent = nullptr);
    // Stops a running transfer and waits for its thread.
    ~TransferThread() override;

    // Opens the session when none is open; False when the library gives none.
    bool Open();
    // Stops and waits for a running transfer, then closes the session. The stopped
    // transfer's Finished still follows.
    void Close();
    bool IsOpen() const { return session_ != nullptr; }

    bool Busy() const { return busy_; }
    // False (and nothing starts) while a transfer runs or without a session.
    bool Start(const std::string& address, TransferKind kind, const TransferLimits& limits);
    // Ends the running transfer at once; its Finished still follows.
    void Stop();

  signals:
    void Step(int step);
    void Progress(quint64 received, qint64 total);
    // Busy is already False when this arrives.
    void Finished(rw::TransferResult result);

  private:
    void Join();

    std::unique_ptr<InternetSession> session_;
    std::thread worker_;
    std::atomic<bool> abort_{false};
    bool busy_ = false;
};

} // namespace rw
