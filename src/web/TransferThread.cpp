#include "web/TransferThread.h"

namespace rw {

namespace {

// Forwards the worker's reports as signals of the thread object.
class Forwarder : public TransferObserver {
  public:
    explicit Forwarder(TransferThread& owner) : owner_(owner) {}
    void Step(int step) override { emit owner_.Step(step); }
    void Progress(uint64_t received, int64_t total) override {
        emit owner_.Progress(quint64(received), qint64(total));
    }

  private:
    TransferThread& owner_;
};

} // namespace

TransferThread::TransferThread(QObject* parent) : QObject(parent) {
    qRegisterMetaType<rw::TransferResult>();
}

TransferThread::~TransferThread() {
    Stop();
    Join();
}

bool TransferThread::Open() {
    if (!session_) {
        auto session = std::make_unique<InternetSession>();
        if (session->IsOpen()) session_ = std::move(session);
    }
    return session_ != nullptr;
}

void TransferThread::Stop() {
    abort_ = true;
    if (session_) session_->Interrupt();
}

void TransferThread::Close() {
    Stop();
    Join();
    // Busy until the stopped transfer's Finished has been handed on.
    session_.reset();
}

void TransferThread::Join() {
    if (worker_.joinable()) worker_.join();
}

bool TransferThread::Start(const std::string& address, TransferKind kind,
                           const TransferLimits& limits) {
    if (busy_ || !session_) return false;
    Join();
    busy_ = true;
    abort_ = false;
    worker_ = std::thread([this, address, kind, limits] {
        Forwarder forwarder(*this);
        TransferResult result = session_->Fetch(address, kind, limits, forwarder, abort_);
        // The result is taken in on the user-interface thread, after the worker ended.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)]() mutable {
                Join();
                busy_ = false;
                emit Finished(std::move(result));
            },
            Qt::QueuedConnection);
    });
    return true;
}

} // namespace rw
