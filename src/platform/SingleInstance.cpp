#include "platform/SingleInstance.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include "platform/NameBytes.h"

namespace rw {

namespace {

constexpr quint32 MaxExecuteBytes = 1 << 20;
constexpr int ServeTimeoutMs = 5000;
// How long a peer may stay once it has its answer. A start reads it and leaves at once;
// one that stays would hold a place among those served.
constexpr int AnsweredStayMs = 1000;
constexpr int LengthBytes = 4;
// How often a start tries again to get into a queue that is full.
constexpr int FullQueueRetryMs = 10;
// Peers served at once; the others wait in the listener's queue.
constexpr int MaxConnections = 32;
// After the program ran out of descriptors, accepting is tried again this much later.
constexpr int AcceptRetryMs = 250;

QByteArray Frame(const QString& text) {
    const QByteArray utf8 = NameBytes(text); // file names in it stay the bytes they are
    QByteArray frame(LengthBytes, Qt::Uninitialized);
    qToBigEndian(quint32(utf8.size()), frame.data());
    return frame + utf8;
}

// A wait with nobody to tell.
bool WaitOnly(int fd, short events, int timeoutMs) {
    pollfd ready{fd, events, 0};
    poll(&ready, 1, timeoutMs);
    return true;
}

// One peer's hand-over, gathered as it arrives without holding up the event loop. The
// connection closes without an answer when the peer leaves or sends a length past the
// limit, or at the deadline, whichever comes first. Once answered 'Y', it waits a moment
// for the peer to leave, and the request is acted on unless the peer left with the
// answer unread; a peer still there then has the answer to read when it runs.
class Connection : public QObject {
  public:
    Connection(FileDescriptor socket, std::function<bool(const QString&)> answer,
               std::function<void(const QString&)> act, std::function<void()> ended,
               QObject* parent)
        : QObject(parent), answer_(std::move(answer)), act_(std::move(act)),
          ended_(std::move(ended)), socket_(std::move(socket)),
          notifier_(socket_.Get(), QSocketNotifier::Read) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Connection::Read);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, &Connection::Expired);
        deadline_.start(ServeTimeoutMs);
    }

  private:
    void Read() {
        char chunk[4096];
        while (!answered_ && socket_.Valid()) {
            const long got = ReceiveWaiting(socket_.Get(), chunk, sizeof chunk);
            if (got == 0) return;
            if (got < 0) return End();
            frame_.append(chunk, got);
            Take();
        }
        if (answered_ && socket_.Valid()) PeerMayHaveLeft();
    }

    void Take() {
        if (frame_.size() < LengthBytes) return;
        const quint32 length = qFromBigEndian<quint32>(frame_.constData());
        if (length > MaxExecuteBytes) return End();
        if (quint32(frame_.size() - LengthBytes) < length) return;
        request_ = NameFromBytes(QByteArrayView(frame_.constData() + LengthBytes, length));
        frame_.clear();
        const bool accepted = answer_(request_);
        const char reply = accepted ? 'Y' : 'N';
        // One byte into a socket nothing was sent on yet goes at once; it fails only
        // when the peer has left, having given up.
        if (!SendAll(socket_.Get(), &reply, 1, 0) || !accepted) return End();
        answered_ = true;
        deadline_.start(AnsweredStayMs);
    }

    void Expired() {
        if (answered_ && PeerEndOf(socket_.Get()) != PeerEnd::LeftUnread) act_(request_);
        End();
    }

    // A peer that gave up and left with the answer unread ended the start, which opens
    // its file nowhere, so its request is not acted on here either.
    void PeerMayHaveLeft() {
        switch (PeerEndOf(socket_.Get())) {
        case PeerEnd::Here:
            return;
        case PeerEnd::LeftHavingRead:
            act_(request_);
            break;
        case PeerEnd::LeftUnread:
            break;
        }
        End();
    }

    void End() {
        if (!socket_.Valid()) return;
        deadline_.stop();
        notifier_.setEnabled(false);
        socket_.Reset();
        ended_();
        deleteLater();
    }

    std::function<bool(const QString&)> answer_;
    std::function<void(const QString&)> act_;
    std::function<void()> ended_;
    QByteArray frame_;
    QString request_;
    bool answered_ = false;
    QTimer deadline_;
    FileDescriptor socket_;
    QSocketNotifier notifier_; // after socket_, so it goes before the socket closes
};

} // namespace

QString InstanceSocketName() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/Rigwright|DDE";
}

HandOverResult HandOverToRunningInstance(const QString& executeString, const QString& name,
                                         const HolderWait& wait) {
    const HolderWait& waitOn = wait ? wait : HolderWait(WaitOnly);
    const QByteArray path = QFile::encodeName(name);
    FileDescriptor socket;
    for (;;) {
        bool busy = false;
        socket = ConnectLocal(path.constData(), 0, &busy);
        if (socket.Valid()) break;
        // A queue that is full has its program there, serving others.
        if (!busy) return HandOverResult::NoInstance;
        if (!waitOn(-1, 0, FullQueueRetryMs)) return HandOverResult::GaveUp;
    }
    // A long request waits for the program to read it when it does not.
    const QByteArray frame = Frame(executeString);
    for (qsizetype sent = 0; sent < frame.size();) {
        const long now =
            SendWhatFits(socket.Get(), frame.constData() + sent, std::size_t(frame.size() - sent));
        if (now < 0) return HandOverResult::Lost;
        sent += now;
        if (sent < frame.size() && !waitOn(socket.Get(), POLLOUT, NoTimeLimit))
            return HandOverResult::GaveUp;
    }
    // A program that ended leaves the connection readable too.
    if (!waitOn(socket.Get(), POLLIN, NoTimeLimit)) return HandOverResult::GaveUp;
    char answer = 0;
    if (!ReceiveAll(socket.Get(), &answer, 1, NoTimeLimit)) return HandOverResult::Lost;
    // Leaving now, with the answer read, is what lets the program act on it.
    return answer == 'Y' ? HandOverResult::Accepted : HandOverResult::Refused;
}

InstanceServer::InstanceServer(std::function<bool(const QString&)> accepts, QObject* parent)
    : QObject(parent), accepts_(std::move(accepts)) {}

InstanceServer::~InstanceServer() {
    if (!IsListening()) return;
    notifier_.reset();
    listener_.Reset();
    // A stuck instance may have been taken over since; its successor's file stays.
    struct stat file {};
    if (stat(path_.constData(), &file) == 0 && file.st_dev == device_ && file.st_ino == inode_)
        unlink(path_.constData());
}

InstanceServer::Claim InstanceServer::ClaimName(const QString& name) {
    if (IsListening()) return Claim::Taken;
    const QByteArray path = QFile::encodeName(name);
    QLockFile lock(name + ".lock");
    // Another start is claiming it this moment; a lock that can't be made at all leaves
    // nobody to hand over to.
    if (!lock.tryLock(2000))
        return lock.error() == QLockFile::LockFailedError ? Claim::Taken : Claim::Failed;
    // Listening would replace the socket file whoever serves it, so a live instance is
    // asked first; a file nobody answers on is left over and removed.
    bool busy = false;
    if (ConnectLocal(path.constData(), 500, &busy).Valid() || busy) return Claim::Taken;
    unlink(path.constData());
    FileDescriptor listener = ListenLocal(path.constData());
    struct stat file {};
    if (!listener.Valid() || stat(path.constData(), &file) != 0) return Claim::Failed;

    listener_ = std::move(listener);
    path_ = path;
    device_ = file.st_dev;
    inode_ = file.st_ino;
    return Claim::Mine;
}

void InstanceServer::Serve() {
    if (!IsListening() || notifier_) return;
    notifier_ = std::make_unique<QSocketNotifier>(listener_.Get(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InstanceServer::AcceptWaiting);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(AcceptRetryMs);
    connect(retry_, &QTimer::timeout, this, [this] {
        notifier_->setEnabled(true);
        AcceptWaiting();
    });
}

void InstanceServer::AcceptWaiting() {
    // The peers beyond those served wait in the queue; so they do while the program has
    // no descriptor left, rather than the listener being tried again at once for as
    // long as that lasts.
    while (connections_ < MaxConnections) {
        bool exhausted = false;
        FileDescriptor socket = AcceptLocal(listener_.Get(), exhausted);
        if (!socket.Valid()) {
            if (!exhausted) return;
            notifier_->setEnabled(false);
            retry_->start();
            return;
        }
        if (!PeerIsSameUser(socket.Get())) continue;
        ++connections_;
        new Connection(
            std::move(socket), [this](const QString& s) { return Answer(s); },
            [this](const QString& s) { Act(s); }, [this] { ConnectionEnded(); }, this);
    }
    notifier_->setEnabled(false);
}

void InstanceServer::ConnectionEnded() {
    --connections_;
    if (!retry_->isActive() && !notifier_->isEnabled()) notifier_->setEnabled(true);
}

bool InstanceServer::Answer(const QString& executeString) {
    return accepts_ && accepts_(executeString);
}

void InstanceServer::Act(const QString& executeString) {
    QTimer::singleShot(0, this, [this, executeString] { emit Executed(executeString); });
}

} // namespace rw
